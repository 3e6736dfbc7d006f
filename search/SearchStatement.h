#pragma once

#include <QString>
#include <QStringList>

// Style of a lookup dialog: the grid alone, or the grid with the search panel.
enum pgStyle { pgSingle = 0, pgWordSearch = 1 };

// The statements of the lookup dialogs, apart from any widget. The caller's statement is
// wrapped in an outer select, so its column aliases can be named in the condition and sort
// lines the dialogs add; a typed word reaches a statement only as a text literal and a
// column only as a quoted name.
namespace search {

// The longest text a column can hold: a search or filter word beyond it can match nothing,
// and is refused rather than sent.
inline constexpr int maxSearchTextLength = 4000;

// The case options of the search panel.
enum class CaseOption { Upper, Lower, Exact };

// "SELECT * FROM (", the caller's statement as one entry, ")", the WHERE and ORDER BY
// markers and, with a sort column, ORDER BY "column" (blanks around the name removed).
QStringList wrappedStatement(const QString &callerSql, const QString &orderField = {});

// The predicate that follows the column expression: LIKE with the word's literal and its
// percent signs for "Contendo", "Iniciado" and "Finalizado"; any other operator text, a
// blank and the literal. The word is trimmed and its line breaks dropped; the predicate ends
// with a blank.
QString predicado(const QString &operador, const QString &valor);

// Upper("column") / Lower("column") / "column".
QString columnExpression(const QString &column, CaseOption option);
// The word in the case of the option: every letter converted, accented ones included, as
// the database's UPPER and LOWER convert the column.
QString caseConverted(const QString &word, CaseOption option);
// WHERE, the column expression and the predicate of the operator and word. Without
// separators, blanks and hyphens are left out of both the column's value and the word.
QString conditionLine(const QString &column, const QString &operador, const QString &word, CaseOption option,
                      bool withoutSeparators = false);

// The statement with the lines from the WHERE marker up to the ORDER BY marker replaced by
// the WHERE marker and the condition line; the sort stays as it was.
QStringList withSearchCondition(const QStringList &lines, const QString &condition);
// The statement with everything from the ORDER BY marker on replaced by the marker and
// ORDER BY "field" (ascending); the condition stays as it was.
QStringList withTitleSort(const QStringList &lines, const QString &fieldName);

// The statement of the oldest dialog re-sorted by a clicked column: the text cut at its
// first "where" and "order by" (compared in lower case), the condition kept, and the sort
// on the quoted column turned to descending when it was that column ascending, else to
// ascending. A sort clause that is exactly the quoted column is dropped instead.
QString toggledSortText(const QString &text, const QString &fieldName);

// How the oldest dialog's word is matched.
enum class WordMode { Contains, StartsWith, EndsWith };
// The WordSearch parameter: the trimmed word in upper case with its percent signs.
QString wordSearchParam(const QString &word, WordMode mode);

} // namespace search
