#pragma once

#include <QString>

// Numbers as Oracle shows, reads and rounds them. Oracle's numbers are decimal, so
// rounding works on the 15 significant digits a double holds, not on its binary value.
// Failures throw kdb::Error with the Oracle message (ORA-01722 …).
namespace kdb::OracleNumbers {

// TO_CHAR(n) without a mask: 0.5 gives ".5", -0.5 "-.5", 2.0 "2".
QString text(double value);
QString text(qint64 value);

// ROUND(n, places) (half away from zero) and TRUNC(n, places).
double round(double value, int places);
double trunc(double value, int places);

// Whether a TO_CHAR mask is a number mask (holds 9 or 0) rather than a date mask.
bool isNumberMask(const QString &mask);
// TO_CHAR(n, mask): elements 9 0 , . G D FM S MI.
QString format(double value, const QString &mask);

// TO_NUMBER(text); group separators are dropped when the mask has any.
double parse(const QString &text, const QString &mask = QString());

} // namespace kdb::OracleNumbers
