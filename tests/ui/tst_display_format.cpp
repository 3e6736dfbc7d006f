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
};

void TestDisplayFormat::numbers_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("expected");
    QTest::newRow("odometer") << 1234567.89 << "##,###,##0.0" << "1.234.567,9";
    QTest::newRow("odometer small") << 12.0 << "##,###,##0.0" << "12,0";
    QTest::newRow("odometer zero") << 0.0 << "##,###,##0.0" << "0,0";
    QTest::newRow("odometer negative") << -1500.04 << "##,###,##0.0" << "-1.500,0";
    QTest::newRow("rounds half up") << 2.25 << "0.0" << "2,3";
    QTest::newRow("fixed decimals") << 3.1 << "0.00" << "3,10";
    QTest::newRow("optional decimals") << 3.1 << "0.##" << "3,1";
    QTest::newRow("optional decimals whole") << 3.0 << "0.##" << "3";
    QTest::newRow("no integer digit") << 0.5 << "#.##" << ",5";
    QTest::newRow("padded") << 7.0 << "000" << "007";
    QTest::newRow("thousands without decimals") << 1000000.0 << "#,##0" << "1.000.000";
    QTest::newRow("quoted text") << 5.0 << "\"R$ \"0.00" << "R$ 5,00";
    QTest::newRow("suffix") << 42.0 << "0 km" << "42 km";
    QTest::newRow("negative section") << -3.0 << "0;(0)" << "(3)";
    QTest::newRow("zero section") << 0.0 << "0;(0);-" << "-";
    QTest::newRow("negative rounding to zero") << -0.04 << "0.0" << "0,0";
    QTest::newRow("half away from zero") << 2.5 << "#,0;-#,0" << "3";
    QTest::newRow("negative half away from zero") << -2.5 << "#,0;-#,0" << "-3";
    QTest::newRow("exact half, two places") << 0.125 << "0.00" << "0,13";
    QTest::newRow("half with thousands") << 1234.5 << "#,0;-#,0" << "1.235";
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
    QTest::newRow("list column") << t << "dd/mm/yyyy hh:mm" << "05/03/2024 07:09";
    QTest::newRow("date only") << t << "dd/mm/yyyy" << "05/03/2024";
    QTest::newRow("short parts") << t << "d/m/yy h:n:s" << "5/3/24 7:9:4";
    QTest::newRow("minutes after hour") << t << "hh:mm:ss" << "07:09:04";
    QTest::newRow("month names") << t << "d 'de' mmmm 'de' yyyy" << "5 de março de 2024";
    QTest::newRow("twelve hour") << QDateTime(QDate(2024, 3, 5), QTime(15, 30)) << "hh:nn am/pm" << "03:30 pm";
    QTest::newRow("invalid") << QDateTime() << "dd/mm/yyyy" << "";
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
    QCOMPARE(kui::displayText(kdb::Value(1234.5)), QStringLiteral("1234,5"));
    QCOMPARE(kui::displayText(kdb::Value(1234.5), QStringLiteral("#,##0.00")), QStringLiteral("1.234,50"));
    const kdb::Value when(QDateTime(QDate(2024, 12, 31), QTime(23, 59)));
    QCOMPARE(kui::displayText(when, QStringLiteral("dd/mm/yyyy hh:mm")), QStringLiteral("31/12/2024 23:59"));
    QCOMPARE(kui::displayText(kdb::Value(QDate(2024, 12, 31))), QStringLiteral("31/12/2024"));
    QCOMPARE(kui::displayText(kdb::Value(QStringLiteral("ABC")), QStringLiteral("0.0")), QStringLiteral("ABC"));
}

void TestDisplayFormat::otherSeparators()
{
    kui::FormatSettings english;
    english.decimalSeparator = QLatin1Char('.');
    english.thousandSeparator = QLatin1Char(',');
    english.dateSeparator = QLatin1Char('-');
    QCOMPARE(kui::formatFloat(1234567.89, QStringLiteral("##,###,##0.0"), english), QStringLiteral("1,234,567.9"));
    QCOMPARE(kui::formatDateTime(QDateTime(QDate(2024, 3, 5), QTime()), QStringLiteral("dd/mm/yyyy"), english),
             QStringLiteral("05-03-2024"));
}

QTEST_APPLESS_MAIN(TestDisplayFormat)
#include "tst_display_format.moc"
