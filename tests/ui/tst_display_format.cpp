/*
 * Checks how numbers and dates turn into display text and how typed text turns back into numbers.
 * Each data function fills a table, and Qt Test runs the function of the same name without "_data"
 * once for each row of it. Formatting uses the default separators unless a FormatSettings is
 * passed, while the typed numbers take their settings from the row's language. Nothing here keeps
 * state between tests, so rows can be added or moved freely.
 */
#include "format/DisplayFormat.h"
#include "format/FormatSettings.h"

#include <QTest>

// The display formats of grids and labels, with the Brazilian separators.
class TestDisplayFormat : public QObject
{
    Q_OBJECT

private slots:
    void numbers_data();
    void numbers();
    void dateTimes_data();
    void dateTimes();
    void valuesByKind();
    void otherSeparators();
    void typedNumbers_data();
    void typedNumbers();
};

void TestDisplayFormat::numbers_data()
{
    // The names and types given here must match the QFETCH lines in numbers(), because Qt Test
    // looks the columns up by name and checks their type.
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("expected");
    // Comma and point in the pattern are placeholders for the thousand and decimal separators of
    // the settings. One decimal place turns 1234567.89 into 1234567.9, which is then grouped as
    // 1.234.567,9.
    QTest::newRow("odometer") << 1234567.89 << "##,###,##0.0"
                              << "1.234.567,9";
    QTest::newRow("odometer small") << 12.0 << "##,###,##0.0"
                                    << "12,0";
    QTest::newRow("odometer zero") << 0.0 << "##,###,##0.0"
                                   << "0,0";
    QTest::newRow("odometer negative") << -1500.04 << "##,###,##0.0"
                                       << "-1.500,0";
    // 2.25 has an exact binary form, so this is a true half: it must give 2,3, where rounding to
    // the even digit would give 2,2.
    QTest::newRow("rounds half up") << 2.25 << "0.0"
                                    << "2,3";
    QTest::newRow("fixed decimals") << 3.1 << "0.00"
                                    << "3,10";
    QTest::newRow("optional decimals") << 3.1 << "0.##"
                                       << "3,1";
    QTest::newRow("optional decimals whole") << 3.0 << "0.##"
                                             << "3";
    // With # before the point a zero integer part is left out, so the text starts with the
    // separator.
    QTest::newRow("no integer digit") << 0.5 << "#.##"
                                      << ",5";
    QTest::newRow("padded") << 7.0 << "000"
                            << "007";
    QTest::newRow("thousands without decimals") << 1000000.0 << "#,##0"
                                                << "1.000.000";
    // Quoted text is copied without its quotes, so its letters and the blank are not read as part
    // of the pattern.
    QTest::newRow("quoted text") << 5.0 << "\"R$ \"0.00"
                                 << "R$ 5,00";
    QTest::newRow("suffix") << 42.0 << "0 km"
                            << "42 km";
    // The second section takes over the sign: -3 is written as its magnitude between the brackets,
    // with no minus added.
    QTest::newRow("negative section") << -3.0 << "0;(0)"
                                      << "(3)";
    QTest::newRow("zero section") << 0.0 << "0;(0);-"
                                  << "-";
    // -0.04 rounds to zero at one place, and the minus must go with it: the result is 0,0 and not
    // -0,0.
    QTest::newRow("negative rounding to zero") << -0.04 << "0.0"
                                               << "0,0";
    QTest::newRow("half away from zero") << 2.5 << "#,0;-#,0"
                                         << "3";
    QTest::newRow("negative half away from zero") << -2.5 << "#,0;-#,0"
                                                  << "-3";
    QTest::newRow("exact half, two places") << 0.125 << "0.00"
                                            << "0,13";
    // Rounding comes before grouping: 1234.5 becomes 1235 and then 1.235. A single comma in the
    // pattern is enough to turn grouping on.
    QTest::newRow("half with thousands") << 1234.5 << "#,0;-#,0"
                                         << "1.235";
}

void TestDisplayFormat::numbers()
{
    QFETCH(double, value);
    QFETCH(QString, format);
    QFETCH(QString, expected);
    QCOMPARE(kui::formatFloat(value, format), expected);
}

void TestDisplayFormat::dateTimes_data()
{
    QTest::addColumn<QDateTime>("value");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("expected");
    const QDateTime t(QDate(2024, 3, 5), QTime(7, 9, 4));
    // The same mm stands for two things: the month after dd/, here 03, and the minutes after hh:,
    // here 09.
    QTest::newRow("list column") << t << "dd/mm/yyyy hh:mm"
                                 << "05/03/2024 07:09";
    QTest::newRow("date only") << t << "dd/mm/yyyy"
                               << "05/03/2024";
    // Single letters drop the leading zero, and n means minutes wherever it stands, so it needs no
    // hour before it.
    QTest::newRow("short parts") << t << "d/m/yy h:n:s"
                                 << "5/3/24 7:9:4";
    QTest::newRow("minutes after hour") << t << "hh:mm:ss"
                                        << "07:09:04";
    // The quotes keep the d and e of "de" from being read as date parts. The month name comes out
    // in Portuguese.
    QTest::newRow("month names") << t << "d 'de' mmmm 'de' yyyy"
                                 << "5 de março de 2024";
    QTest::newRow("twelve hour") << QDateTime(QDate(2024, 3, 5), QTime(15, 30)) << "hh:nn am/pm"
                                 << "03:30 pm";
    // An invalid date gives an empty text, so an unset value shows as a blank.
    QTest::newRow("invalid") << QDateTime() << "dd/mm/yyyy"
                             << "";
}

void TestDisplayFormat::dateTimes()
{
    QFETCH(QDateTime, value);
    QFETCH(QString, format);
    QFETCH(QString, expected);
    QCOMPARE(kui::formatDateTime(value, format), expected);
}

void TestDisplayFormat::valuesByKind()
{
    QCOMPARE(kui::displayText(kdb::Value()), QString());
    // Without a format the number gets the decimal comma but no grouping: 1234,5 and not 1.234,5.
    QCOMPARE(kui::displayText(kdb::Value(1234.5)), QStringLiteral("1234,5"));
    QCOMPARE(kui::displayText(kdb::Value(1234.5), QStringLiteral("#,##0.00")), QStringLiteral("1.234,50"));
    const kdb::Value when(QDateTime(QDate(2024, 12, 31), QTime(23, 59)));
    QCOMPARE(kui::displayText(when, QStringLiteral("dd/mm/yyyy hh:mm")), QStringLiteral("31/12/2024 23:59"));
    QCOMPARE(kui::displayText(kdb::Value(QDate(2024, 12, 31))), QStringLiteral("31/12/2024"));
    // A number format does not touch a text value, which is shown as it is.
    QCOMPARE(kui::displayText(kdb::Value(QStringLiteral("ABC")), QStringLiteral("0.0")), QStringLiteral("ABC"));
}

void TestDisplayFormat::otherSeparators()
{
    kui::FormatSettings english;
    english.decimalSeparator = QLatin1Char('.');
    english.thousandSeparator = QLatin1Char(',');
    // The pattern below still says dd/mm/yyyy; the slash is a placeholder too and comes out as
    // this separator.
    english.dateSeparator = QLatin1Char('-');
    QCOMPARE(kui::formatFloat(1234567.89, QStringLiteral("##,###,##0.0"), english), QStringLiteral("1,234,567.9"));
    QCOMPARE(kui::formatDateTime(QDateTime(QDate(2024, 3, 5), QTime()), QStringLiteral("dd/mm/yyyy"), english),
             QStringLiteral("05-03-2024"));
}

// Numbers typed back in each language's separators; a malformed text is no number, never a
// number read another way.
void TestDisplayFormat::typedNumbers_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<double>("expected");
    // The language travels through the table as a plain int and is cast back to QLocale::Language
    // in typedNumbers().
    const int pt = QLocale::Portuguese, es = QLocale::Spanish, en = QLocale::English;
    QTest::newRow("pt thousands") << pt << "513.970" << true << 513970.0;
    QTest::newRow("pt thousands and decimals") << pt << "513.970,5" << true << 513970.5;
    QTest::newRow("pt plain decimals") << pt << "513970,5" << true << 513970.5;
    QTest::newRow("pt as displayed") << pt << "1.234.567,9" << true << 1234567.9;
    QTest::newRow("pt negative") << pt << "-1.500,25" << true << -1500.25;
    QTest::newRow("pt blanks around") << pt << " 42 " << true << 42.0;
    QTest::newRow("pt decimals only") << pt << ",5" << true << 0.5;
    // A group after a thousand separator needs exactly three digits. Reading 1.23 as 123 or as
    // 1,23 would change what was typed, so it is refused.
    QTest::newRow("pt short group") << pt << "1.23" << false << 0.0;
    QTest::newRow("pt long group") << pt << "1.2345" << false << 0.0;
    // The first group may have at most three digits once a separator is used; 1234567 would need
    // to be typed as 1.234.567 or without separators.
    QTest::newRow("pt long first group") << pt << "1234.567" << false << 0.0;
    QTest::newRow("pt two short groups") << pt << "1.2.3" << false << 0.0;
    QTest::newRow("pt two decimal separators") << pt << "12,3,4" << false << 0.0;
    QTest::newRow("pt thousands after decimals") << pt << "1,234.5" << false << 0.0;
    QTest::newRow("pt trailing separator") << pt << "513." << false << 0.0;
    // A separator at the end is refused, although one at the start is accepted: ",5" above is 0.5.
    QTest::newRow("pt no decimals after separator") << pt << "5," << false << 0.0;
    QTest::newRow("pt letters") << pt << "12a" << false << 0.0;
    QTest::newRow("pt minus only") << pt << "-" << false << 0.0;
    QTest::newRow("pt inner blank") << pt << "513 970" << false << 0.0;
    QTest::newRow("es thousands") << es << "513.970" << true << 513970.0;
    QTest::newRow("es thousands and decimals") << es << "513.970,5" << true << 513970.5;
    QTest::newRow("es short group") << es << "1.23" << false << 0.0;
    QTest::newRow("es two decimal separators") << es << "12,3,4" << false << 0.0;
    QTest::newRow("en thousands") << en << "513,970" << true << 513970.0;
    QTest::newRow("en thousands and decimals") << en << "513,970.5" << true << 513970.5;
    // The same text is 513970 in the Portuguese row and 513.97 here, which is why the settings
    // must match the language of the typist.
    QTest::newRow("en point is decimal") << en << "513.970" << true << 513.97;
    QTest::newRow("en short group") << en << "1,23" << false << 0.0;
    QTest::newRow("en two decimal separators") << en << "1.2.3" << false << 0.0;
    QTest::newRow("en comma after decimals") << en << "513.970,5" << false << 0.0;
    QTest::newRow("en letters") << en << "km" << false << 0.0;
}

void TestDisplayFormat::typedNumbers()
{
    QFETCH(int, language);
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(double, expected);
    const kui::FormatSettings settings = kui::formatSettingsFor(QLocale::Language(language));
    const std::optional<double> number = kui::readFloat(text, settings);
    // QCOMPARE leaves the function when it fails, so the dereference below is reached only with a
    // value present.
    QCOMPARE(number.has_value(), valid);
    if (valid) {
        // The way back uses a pattern with two decimals. A valid row with three decimals would be
        // rounded by it and fail the second comparison.
        QCOMPARE(*number, expected);
        // What the field shows reads back as the same number.
        QCOMPARE(kui::readFloat(kui::formatFloat(*number, QStringLiteral("#,##0.##"), settings), settings), number);
    }
}

// The functions under test need no widgets or event loop, so no application object is created.
QTEST_APPLESS_MAIN(TestDisplayFormat)
#include "tst_display_format.moc"
