#pragma once

#include <QDateTime>
#include <QString>

// Dates as the enterprise database keeps them: days since 30/12/1899 00:00, the fraction
// being the time, in whole seconds. Format masks follow Oracle (DD, MM, YYYY, YY, RR,
// HH24, HH, MI, SS, MON, MONTH, DY, DAY, D, AM, FM …) with English names. Failures throw
// kdb::Error with the Oracle message (ORA-01843 …).
namespace kdb::OracleDates {

double fromDateTime(const QDateTime &dt);
QDateTime toDateTime(double days);
double now();

QString format(double days, const QString &mask);
// Whether a mask is made of numbers and ASCII literals alone, without fill mode (the lists'
// 'DD/MM/YYYY HH24:MI'): formatDigits() writes it.
bool isDigitMask(const QString &mask);
// format()'s text for such a mask, written as UTF-8 bytes into out; its length, or -1 when
// the mask is no digit mask, the year is before year 0 or the text does not fit.
int formatDigits(double days, const QString &mask, char *out, int capacity);
// TO_DATE: separators in the text need not match those of the mask, and fields the mask
// leaves out take Oracle's defaults (day 1 of the current month and year, midnight).
double parse(const QString &text, const QString &mask);

// TRUNC(date, fmt) and ROUND(date, fmt): fmt 'DD', 'MM', 'YYYY', 'Q', 'HH24', 'MI', 'D' …
double trunc(double days, const QString &fmt);
double round(double days, const QString &fmt);

} // namespace kdb::OracleDates
