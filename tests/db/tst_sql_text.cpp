// Values and names written into SQL text, and the clause-marker rewriting: a value never
// changes a statement beyond its own literal.
#include "db/SqlText.h"

#include <QtTest>

using namespace kdb::sqltext;

// Checks the functions of db/SqlText.h with tables of input and expected output, without a
// database. Each slot runs once per row of the slot of the same name ending in _data. The first
// tests cover text, numbers, dates and lists, where input is either written in a fixed form or
// refused. The last two cover withSort() and withConditions(), which edit a statement held as
// lines, with whereMarker and orderByMarker showing where the filter and the sort begin. Their
// results are compared line by line, so blanks and line splits count.
class TestSqlText : public QObject
{
    Q_OBJECT

private slots:
    void literals_data();
    void literals();
    void numberLiterals_data();
    void numberLiterals();
    void textLiteralShape_data();
    void textLiteralShape();
    void shortDates_data();
    void shortDates();
    void lists_data();
    void lists();
    void sortRewrite_data();
    void sortRewrite();
    void conditionRewrite_data();
    void conditionRewrite();
};

void TestSqlText::literals_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("literal");
    QTest::addColumn<QString>("identifier");
    QTest::newRow("plain") << "ABC1234"
                           << "'ABC1234'"
                           << "\"ABC1234\"";
    // Only the quote character that encloses the text is doubled: the apostrophe becomes two in
    // the literal and stays single in the identifier.
    QTest::newRow("apostrophe") << "D'ÁVILA"
                                << "'D''ÁVILA'"
                                << "\"D'ÁVILA\"";
    // With its apostrophe doubled, the rest of the value, including the comment dashes, stays
    // inside the literal.
    QTest::newRow("injection") << "x' OR 1=1 --"
                               << "'x'' OR 1=1 --'"
                               << "\"x' OR 1=1 --\"";
    // The mirror of the apostrophe row: the double quote is doubled in the identifier and left
    // alone in the literal.
    QTest::newRow("double quote") << "A\"B"
                                  << "'A\"B'"
                                  << "\"A\"\"B\"";
    QTest::newRow("empty") << ""
                           << "''"
                           << "\"\"";
}

void TestSqlText::literals()
{
    QFETCH(QString, value);
    QFETCH(QString, literal);
    QFETCH(QString, identifier);
    QCOMPARE(textLiteral(value), literal);
    // The writer and the checker must agree: whatever textLiteral() produces has to be accepted by
    // isTextLiteral(), including the two apostrophes of an empty value.
    QVERIFY(isTextLiteral(textLiteral(value)));
    QCOMPARE(quotedIdentifier(value), identifier);
}

void TestSqlText::numberLiterals_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("literal"); // empty: refused
    QTest::newRow("integer") << "12"
                             << "12";
    // Outer blanks are trimmed before the check, so they do not reach the SQL text.
    QTest::newRow("blanks around") << "  12.5 "
                                   << "12.5";
    QTest::newRow("signed") << "-3"
                            << "-3";
    // The sign and the trailing zero survive: the typed text is kept rather than converted to a
    // number and printed again.
    QTest::newRow("plus") << "+3.0"
                          << "+3.0";
    QTest::newRow("exponent") << "1e3"
                              << "";
    QTest::newRow("expression") << "1+1"
                                << "";
    // The point is the one decimal separator accepted; a comma would split the value in two inside
    // an SQL list.
    QTest::newRow("comma decimal") << "1,5"
                                   << "";
    // A point needs digits on both sides, so "1." and ".5" are both refused while "12.5" is
    // accepted.
    QTest::newRow("trailing point") << "1."
                                    << "";
    QTest::newRow("leading point") << ".5"
                                   << "";
    QTest::newRow("injection") << "1 OR 1=1"
                               << "";
    QTest::newRow("comment") << "1--"
                             << "";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("percent") << "12%"
                             << "";
}

void TestSqlText::numberLiterals()
{
    QFETCH(QString, typed);
    QFETCH(QString, literal);
    const std::optional<QString> got = numberLiteral(typed);
    // A refused value arrives as an empty optional and becomes a null QString, which compares
    // equal to the empty text in the table.
    QCOMPARE(got.value_or(QString()), literal);
}

void TestSqlText::textLiteralShape_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("wellFormed");
    QTest::newRow("simple") << "'abc'" << true;
    QTest::newRow("doubled inside") << "'a''b'" << true;
    QTest::newRow("empty literal") << "''" << true;
    // The middle apostrophe is followed by b rather than by a second apostrophe, so the literal
    // would end there.
    QTest::newRow("lone apostrophe inside") << "'a'b'" << false;
    // It begins and ends with an apostrophe, so looking at the two ends is not enough: the one
    // after a is unpaired.
    QTest::newRow("breaks out") << "'a') OR ('1'='1'" << false;
    QTest::newRow("unquoted") << "abc" << false;
    // One character is both first and last here, so a literal needs at least two apostrophes.
    QTest::newRow("one apostrophe") << "'" << false;
    QTest::newRow("open end") << "'abc" << false;
}

void TestSqlText::textLiteralShape()
{
    QFETCH(QString, text);
    QFETCH(bool, wellFormed);
    QCOMPARE(isTextLiteral(text), wellFormed);
}

void TestSqlText::shortDates_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QDate>("date"); // invalid: refused
    // The day comes first: 05/03 is 5 March, not 3 May.
    QTest::newRow("full") << "05/03/2024" << QDate(2024, 3, 5);
    QTest::newRow("short parts") << "5/3/2024" << QDate(2024, 3, 5);
    // A two-digit year is placed in this century: 24 becomes 2024.
    QTest::newRow("two-digit year") << "05/03/24" << QDate(2024, 3, 5);
    QTest::newRow("blanks") << " 31/12/2025 " << QDate(2025, 12, 31);
    QTest::newRow("leap day") << "29/02/2024" << QDate(2024, 2, 29);
    // The shape is right but the day does not exist in 2023, so the calendar is checked as well as
    // the pattern.
    QTest::newRow("no leap day") << "29/02/2023" << QDate();
    QTest::newRow("month 13") << "01/13/2024" << QDate();
    // One character left over after a good date refuses the whole text; nothing is cut off to make
    // it fit.
    QTest::newRow("percent") << "05/03/2024%" << QDate();
    QTest::newRow("dashes") << "05-03-2024" << QDate();
    QTest::newRow("injection") << "01/01/2024') OR 1=1 --" << QDate();
    QTest::newRow("empty") << "" << QDate();
}

void TestSqlText::shortDates()
{
    QFETCH(QString, typed);
    QFETCH(QDate, date);
    // A refused text becomes the invalid QDate, which equals the QDate() of the refused rows.
    QCOMPARE(parseShortDate(typed).value_or(QDate()), date);
    if (date.isValid()) {
        // For 5 March 2024 this expects TO_DATE('05/03/2024','DD-MM-YYYY'). The slashes against a
        // mask with dashes are intended, as Oracle lets punctuation differ between the two.
        QCOMPARE(dateLiteral(date),
                 QStringLiteral("TO_DATE('%1','DD-MM-YYYY')").arg(date.toString(QStringLiteral("dd/MM/yyyy"))));
        // The last second of the day, so that an upper bound written with it takes in the times
        // during that day.
        QVERIFY(endOfDayLiteral(date).contains(QStringLiteral(" 23:59:59'")));
    }
}

void TestSqlText::lists_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("items");
    QTest::newRow("numbers") << "1, 2,3" << QStringList{"1", "2", "3"};
    // A comma between apostrophes belongs to the value, and the item keeps its apostrophes.
    QTest::newRow("comma inside a literal") << "'a,b', c" << QStringList{"'a,b'", "c"};
    QTest::newRow("doubled apostrophe") << "'d''avila', x" << QStringList{"'d''avila'", "x"};
    QTest::newRow("single") << "abc" << QStringList{"abc"};
    // The empty place between two commas is kept as an item, so later items do not move up.
    QTest::newRow("empty element") << "1,,2" << QStringList{"1", "", "2"};
}

void TestSqlText::lists()
{
    QFETCH(QString, text);
    QFETCH(QStringList, items);
    QCOMPARE(splitList(text), items);
}

void TestSqlText::sortRewrite_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("expected");
    // sortRewrite() passes this same clause as its own literal; change both together.
    const QString order = QStringLiteral("ORDER BY \"PLACA\"");
    // Both markers are added, even though no filter was given, with the where marker first.
    QTest::newRow("no marker at all") << QStringList{"select * from t"}
                                      << QStringList{"select * from t", whereMarker, orderByMarker, order};
    // What follows the sort marker is replaced, so repeated sorting does not pile up clauses.
    QTest::newRow("second click replaces the sort")
        << QStringList{"select * from t", whereMarker, orderByMarker, "ORDER BY \"NOME\" DESC"}
        << QStringList{"select * from t", whereMarker, orderByMarker, order};
    QTest::newRow("text before the marker on its line goes with it")
        << QStringList{"select * from t", whereMarker, "where 1=1 " + orderByMarker, "ORDER BY 1"}
        << QStringList{"select * from t", whereMarker, orderByMarker, order};
    // The marker is found at index 0 too. The text sharing its line is dropped with it, leaving
    // the two markers and the sort.
    QTest::newRow("marker on the first line counts")
        << QStringList{orderByMarker + " select * from t"} << QStringList{whereMarker, orderByMarker, order};
    QTest::newRow("where marker kept, only one added")
        << QStringList{"select * from t", whereMarker, "WHERE ", "  \"A\" = 1"}
        << QStringList{"select * from t", whereMarker, "WHERE ", "  \"A\" = 1", orderByMarker, order};
}

void TestSqlText::sortRewrite()
{
    QFETCH(QStringList, lines);
    QFETCH(QStringList, expected);
    QCOMPARE(withSort(lines, QStringLiteral("ORDER BY \"PLACA\"")), expected);
}

void TestSqlText::conditionRewrite_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("conditions");
    QTest::addColumn<QStringList>("expected");
    const QString sort = QStringLiteral("ORDER BY \"NOME\"");
    const QString cond = QStringLiteral("  \"NOME\" = 'A'");
    // The filter region has to stand before the sort marker, since SQL wants WHERE ahead of ORDER
    // BY. The rewrite adds the "WHERE " line itself, with its trailing blank; callers pass
    // conditions alone.
    QTest::newRow("first filter goes before the sort")
        << QStringList{"select * from t", orderByMarker, sort} << QStringList{cond}
        << QStringList{"select * from t", whereMarker, "WHERE ", cond, orderByMarker, sort};
    QTest::newRow("second filter replaces the first")
        << QStringList{"select * from t", whereMarker, "WHERE ", "  \"X\" = 1", orderByMarker, sort}
        << QStringList{cond} << QStringList{"select * from t", whereMarker, "WHERE ", cond, orderByMarker, sort};
    // An empty condition list removes the where marker as well as its lines, while the sort stays.
    QTest::newRow("no criteria clears the region")
        << QStringList{"select * from t", whereMarker, "WHERE ", "  \"X\" = 1", orderByMarker, sort} << QStringList{}
        << QStringList{"select * from t", orderByMarker, sort};
    // Unlike withSort(), this adds no sort marker when there was none.
    QTest::newRow("no markers") << QStringList{"select * from t"} << QStringList{cond}
                                << QStringList{"select * from t", whereMarker, "WHERE ", cond};
    // A value typed into a filter may hold the markers' text: it is a value, not a marker,
    // and the next filter still replaces the region.
    QTest::newRow("a value holding the markers' text")
        << QStringList{"select * from t", whereMarker,
                       "WHERE ",          "  \"X\" = 'it''s " + whereMarker + " " + orderByMarker + "'",
                       orderByMarker,     sort}
        << QStringList{cond} << QStringList{"select * from t", whereMarker, "WHERE ", cond, orderByMarker, sort};
    // The literal opens on one line and closes on the next, where the marker's text comes first.
    // Telling it from a real marker requires carrying the open apostrophe over the line break.
    QTest::newRow("a literal across lines")
        << QStringList{"select * from t", whereMarker, "WHERE ", "  \"X\" = 'a", whereMarker + "'", orderByMarker, sort}
        << QStringList{cond} << QStringList{"select * from t", whereMarker, "WHERE ", cond, orderByMarker, sort};
    // With no sort marker to stop at, the old region runs to the end of the statement.
    QTest::newRow("where marker without a sort")
        << QStringList{"select * from t", whereMarker, "WHERE ", "  \"X\" = 1"} << QStringList{cond}
        << QStringList{"select * from t", whereMarker, "WHERE ", cond};
}

void TestSqlText::conditionRewrite()
{
    QFETCH(QStringList, lines);
    QFETCH(QStringList, conditions);
    QFETCH(QStringList, expected);
    QCOMPARE(withConditions(lines, conditions), expected);
}

QTEST_GUILESS_MAIN(TestSqlText)
#include "tst_sql_text.moc"
