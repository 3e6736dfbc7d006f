// The lookup dialogs' statements, apart from any widget: what a typed word and a column
// name can do to a statement, and how the condition and the sort replace each other.
#include "search/SearchStatement.h"

#include "db/SqlText.h"

#include <QTest>

// Calls the functions in search directly and compares whole strings, including the blank that
// closes a predicate or condition, so a change in spacing alone fails a row.
class TestSearchStatement : public QObject
{
    Q_OBJECT

private slots:
    void predicado_data();
    void predicado();
    void conditionConvertsEveryLetterOnBothSides_data();
    void conditionConvertsEveryLetterOnBothSides();
    void columnNameStaysOneQuotedName();
    void searchReplacesTheConditionAndKeepsTheSort();
    void titleSortReplacesTheSortAndKeepsTheCondition();
    void firstSortColumnIsQuotedAndTrimmed();
    void toggledSort_data();
    void toggledSort();
    void wordSearchParam_data();
    void wordSearchParam();
};

void TestSearchStatement::predicado_data()
{
    QTest::addColumn<QString>("operador");
    QTest::addColumn<QString>("valor");
    QTest::addColumn<QString>("expected");
    QTest::newRow("contendo") << "Contendo"
                              << "ABC"
                              << "LIKE '%ABC%' ";
    QTest::newRow("iniciado") << "Iniciado"
                              << "ABC"
                              << "LIKE 'ABC%' ";
    QTest::newRow("finalizado") << "Finalizado"
                                << "ABC"
                                << "LIKE '%ABC' ";
    QTest::newRow("igual") << "="
                           << "12"
                           << "= '12' ";
    QTest::newRow("diferente") << "<>"
                               << "12"
                               << "<> '12' ";
    QTest::newRow("trimmed") << "Contendo"
                             << "  ABC  "
                             << "LIKE '%ABC%' ";
    QTest::newRow("apostrophe doubled") << "Contendo"
                                        << "D'AVILA"
                                        << "LIKE '%D''AVILA%' ";
    // All four typed apostrophes are doubled, which leaves the OR inside the literal as plain
    // text.
    QTest::newRow("quote breaking out") << "="
                                        << "x' OR '1'='1"
                                        << "= 'x'' OR ''1''=''1' ";
    // Line feeds and carriage returns go, but the two hyphens stay: inside the literal they begin
    // no comment.
    QTest::newRow("line breaks dropped") << "Iniciado"
                                         << "AB\nC\r\n--"
                                         << "LIKE 'ABC--%' ";
    // A typed % or _ still works as a LIKE wildcard, beside the two the operator adds.
    QTest::newRow("wildcards kept") << "Contendo"
                                    << "A_B%"
                                    << "LIKE '%A_B%%' ";
}

void TestSearchStatement::predicado()
{
    QFETCH(QString, operador);
    QFETCH(QString, valor);
    QFETCH(QString, expected);
    const QString predicate = search::predicado(operador, valor);
    QCOMPARE(predicate, expected);
    // Whatever was typed, the literal is one well-formed literal.
    const QString literal = predicate.mid(predicate.indexOf(QLatin1Char('\''))).trimmed();
    // The literal starts at the first apostrophe, after LIKE or the comparison sign; trimming
    // takes off the closing blank.
    QVERIFY2(kdb::sqltext::isTextLiteral(literal), qPrintable(literal));
}

// The column and the word go through the same conversion: Upper("Nome") is compared with JOÃO
// D''ÁVILA, accented letters included. Exact converts neither.
void TestSearchStatement::conditionConvertsEveryLetterOnBothSides_data()
{
    QTest::addColumn<int>("option");
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("expected");
    QTest::newRow("upper") << int(search::CaseOption::Upper) << "joão d'ávila"
                           << "WHERE Upper(\"Nome\") LIKE '%JOÃO D''ÁVILA%' ";
    QTest::newRow("lower") << int(search::CaseOption::Lower) << "JOÃO ÇÉ"
                           << "WHERE Lower(\"Nome\") LIKE '%joão çé%' ";
    QTest::newRow("exact") << int(search::CaseOption::Exact) << "JoÃo"
                           << "WHERE \"Nome\" LIKE '%JoÃo%' ";
}

void TestSearchStatement::conditionConvertsEveryLetterOnBothSides()
{
    QFETCH(int, option);
    QFETCH(QString, word);
    QFETCH(QString, expected);
    QCOMPARE(
        search::conditionLine(QStringLiteral("Nome"), QStringLiteral("Contendo"), word, search::CaseOption(option)),
        expected);
}

void TestSearchStatement::columnNameStaysOneQuotedName()
{
    // The name tries to close its own quote and open another; doubling both inner quotes keeps A")
    // OR ("B one identifier, so the OR does not become part of the condition.
    QCOMPARE(search::conditionLine(QStringLiteral("A\") OR (\"B"), QStringLiteral("="), QStringLiteral("1"),
                                   search::CaseOption::Exact),
             QStringLiteral("WHERE \"A\"\") OR (\"\"B\" = '1' "));
}

// The markers divide the lines into a condition part and a sort part, each replaced by itself. The
// sort goes in first, then two conditions; the second condition takes the place of the first and
// still lands before the sort.
void TestSearchStatement::searchReplacesTheConditionAndKeepsTheSort()
{
    QStringList lines = search::wrappedStatement(QStringLiteral("select 1 \"Um\" from dual"));
    lines = search::withTitleSort(lines, QStringLiteral("Um"));
    lines = search::withSearchCondition(lines, QStringLiteral("WHERE \"Um\" = '1' "));
    lines = search::withSearchCondition(lines, QStringLiteral("WHERE \"Um\" = '2' "));
    QCOMPARE(lines, (QStringList{QStringLiteral("SELECT * FROM ("), QStringLiteral("select 1 \"Um\" from dual"),
                                 QStringLiteral(")"), kdb::sqltext::whereMarker, QStringLiteral("WHERE \"Um\" = '2' "),
                                 kdb::sqltext::orderByMarker, QStringLiteral("ORDER BY \"Um\"")}));
}

// The reverse case: a sort on A is there from the start and a condition follows, then the sort on
// B"x replaces the one on A and nothing else. mid(3) skips the three lines that wrap the caller's
// statement.
void TestSearchStatement::titleSortReplacesTheSortAndKeepsTheCondition()
{
    QStringList lines =
        search::wrappedStatement(QStringLiteral("select 1 \"A\", 2 \"B\" from dual"), QStringLiteral("A"));
    lines = search::withSearchCondition(lines, QStringLiteral("WHERE \"A\" = '1' "));
    lines = search::withTitleSort(lines, QStringLiteral("B\"x"));
    QCOMPARE(lines.mid(3), (QStringList{kdb::sqltext::whereMarker, QStringLiteral("WHERE \"A\" = '1' "),
                                        kdb::sqltext::orderByMarker, QStringLiteral("ORDER BY \"B\"\"x\"")}));
}

void TestSearchStatement::firstSortColumnIsQuotedAndTrimmed()
{
    // The caller's text ends in a comment. As the closing parenthesis is an entry of its own,
    // joining the entries with line breaks keeps it out of that comment.
    const QString caller = QStringLiteral("select 1 \"Código\"\nfrom dual\n-- fim");
    const QStringList lines = search::wrappedStatement(caller, QStringLiteral("  Código "));
    // Three wrapping lines, two markers and the sort make six; without a sort column the last is
    // missing, which gives five.
    QCOMPARE(lines.size(), 6);
    QCOMPARE(lines[1], caller); // one entry whatever line breaks it holds
    QCOMPARE(lines[5], QStringLiteral("ORDER BY \"Código\""));
    QCOMPARE(search::wrappedStatement(caller).size(), 5);
}

// The direction is kept in the statement itself: the closing ORDER ASC or ORDER DESC comment tells
// the next click which way to turn. A sort on the column without such a comment is removed instead
// of turned.
void TestSearchStatement::toggledSort_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("expected");
    QTest::newRow("no clauses") << "select NOME from T\n"
                                << "NOME"
                                << "select NOME from T\n order by \"NOME\" ASC /* ORDER ASC */";
    // The condition and its :W parameter survive while the sort on CODIGO gives way. The double
    // blank before where is part of the expected text, and the final line break is gone.
    QTest::newRow("condition kept") << "select NOME from T where NOME like :W order by CODIGO\n"
                                    << "NOME"
                                    << "select NOME from T  where NOME like :W order by \"NOME\" ASC /* ORDER ASC */";
    QTest::newRow("second click descends") << "select NOME from T order by \"NOME\" ASC /* ORDER ASC */\n"
                                           << "NOME"
                                           << "select NOME from T  order by \"NOME\" DESC /* ORDER DESC */";
    QTest::newRow("third click ascends") << "select NOME from T order by \"NOME\" DESC /* ORDER DESC */\n"
                                         << "NOME"
                                         << "select NOME from T  order by \"NOME\" ASC /* ORDER ASC */";
    QTest::newRow("bare own sort dropped") << "select NOME from T order by \"NOME\"\n"
                                           << "NOME"
                                           << "select NOME from T ";
}

void TestSearchStatement::toggledSort()
{
    QFETCH(QString, text);
    QFETCH(QString, field);
    QFETCH(QString, expected);
    QCOMPARE(search::toggledSortText(text, field), expected);
}

// The word is trimmed and put in capitals, and the mode decides which ends get a %. An empty word
// gives %%, which matches whatever is not null.
void TestSearchStatement::wordSearchParam_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("expected");
    QTest::newRow("contains") << int(search::WordMode::Contains) << " joão "
                              << "%JOÃO%";
    QTest::newRow("starts") << int(search::WordMode::StartsWith) << "ab"
                            << "AB%";
    QTest::newRow("ends") << int(search::WordMode::EndsWith) << "ab"
                          << "%AB";
    QTest::newRow("empty") << int(search::WordMode::Contains) << ""
                           << "%%";
}

void TestSearchStatement::wordSearchParam()
{
    QFETCH(int, mode);
    QFETCH(QString, word);
    QFETCH(QString, expected);
    QCOMPARE(search::wordSearchParam(word, search::WordMode(mode)), expected);
}

// No widgets are used, so the test runs on a core application and needs no display.
QTEST_GUILESS_MAIN(TestSearchStatement)
#include "tst_search_statement.moc"
