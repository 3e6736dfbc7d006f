#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

// Writing values and names into SQL text, and the clause markers of a statement. Nothing
// typed by a user reaches a statement except through here, so a value can never change a
// statement beyond its own literal.
namespace kdb::sqltext {

// 'text' with every apostrophe doubled. Line breaks and other characters stay as they are
// inside the literal.
QString textLiteral(const QString &text);
// "name" with every double quote doubled.
QString quotedIdentifier(const QString &name);

// Whether text is a well-formed string literal: between apostrophes, every apostrophe
// inside doubled.
bool isTextLiteral(const QString &text);
// Whether text is a plain numeric literal: an optional sign, digits, and optionally a
// decimal point followed by digits. No exponent, no blanks, no expression.
bool isNumberLiteral(const QString &text);
// The numeric literal of a typed value (blanks around it removed), or nothing when it is
// not one.
std::optional<QString> numberLiteral(const QString &typed);

// A date read as the library's short date format (dd/mm/yyyy, one-digit day and month and
// two-digit years accepted); nothing when it is not a real date.
std::optional<QDate> parseShortDate(const QString &typed);
// TO_DATE('dd/mm/yyyy','DD-MM-YYYY'): midnight of the date.
QString dateLiteral(const QDate &date);
// TO_DATE('dd/mm/yyyy hh:mm:ss','DD-MM-YYYY HH24:MI:SS'): the last second of the date.
QString endOfDayLiteral(const QDate &date);

// Splits a comma-separated list at the commas outside apostrophes; each element trimmed.
QStringList splitList(const QString &text);

// The clause markers near the end of a statement. Constants, not QString objects: forms
// built while a library loads use them before any dynamic initialiser may have run.
inline constexpr QLatin1String whereMarker{"/* Clausula WHERE */"};
inline constexpr QLatin1String orderByMarker{"/* Clausula ORDER BY */"};

// The last line containing the marker, or -1. A marker on the first line counts as found.
// The last line holding the marker as a comment of the statement; -1 when none does.
int findMarker(const QStringList &lines, const QString &marker);

// The statement with its sort replaced: everything from the ORDER BY marker line on goes,
// the WHERE marker is added when the statement has none, then the ORDER BY marker and
// `orderBy` (a whole line such as ORDER BY "PLACA" DESC).
QStringList withSort(const QStringList &lines, const QString &orderBy);

// The statement with its condition region replaced: the lines from the WHERE marker up to
// the ORDER BY marker go (the sort region stays last, as it was); with conditions, the
// WHERE marker, a "WHERE " line and the condition lines take their place.
QStringList withConditions(const QStringList &lines, const QStringList &conditions);

} // namespace kdb::sqltext
