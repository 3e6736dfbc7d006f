/*
 * Checks the numeric edit's rules as plain functions: reading a value from text, formatting it,
 * filtering one key, placing the painted text and testing a range. Each _data() slot fills a table
 * that the slot of the same name fetches row by row, so column names and types must agree between
 * the two. No widget is involved, so a failure here lies in a rule and not in focus or painting.
 */
#include "framework/NumEditRules.h"

#include <QTest>

using numedit::EditState;

// Lets an EditState travel in a QVariant, which the test table's columns and QFETCH need. The
// macro has to stand at global scope.
Q_DECLARE_METATYPE(EditState)

// The numeric edit's text rules, case by case.
class TestNumEditRules : public QObject
{
    Q_OBJECT

private slots:
    void textToValue_data();
    void textToValue();
    void formats_data();
    void formats();
    void keyFilter_data();
    void keyFilter();
    void paintedTextX_data();
    void paintedTextX();
    void range_data();
    void range();
};

void TestNumEditRules::textToValue_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<double>("expected");
    const QChar comma(QLatin1Char(','));
    QTest::newRow("thousands and decimals") << "-1.234,5" << comma << -1234.5;
    // Only the first separator counts: the digits after the second one join the decimals, so
    // "12,3,4" reads as 12.34.
    QTest::newRow("later separators dropped") << "12,3,4" << comma << 12.34;
    QTest::newRow("no digits") << "abc" << comma << 0.0;
    QTest::newRow("empty") << "" << comma << 0.0;
    QTest::newRow("minus alone") << "-" << comma << 0.0;
    // A minus counts only as the very first character. Here it comes last, and in the next row a
    // blank stands before it, so both read as positive.
    QTest::newRow("minus not first") << "5-" << comma << 5.0;
    QTest::newRow("minus after blank") << " -5" << comma << 5.0;
    // The whole part is zero and cannot carry the sign, so the sign has to be applied to the
    // complete number.
    QTest::newRow("negative fraction") << "-0,5" << comma << -0.5;
    // With the full stop as separator the comma is just another character to skip, so the same
    // kind of text that gave 1234.5 now gives 1.2345.
    QTest::newRow("full stop separator") << "1.234,5" << QChar(QLatin1Char('.')) << 1.2345;
    QTest::newRow("pasted text") << "R$ 12,50 reais" << comma << 12.5;
}

void TestNumEditRules::textToValue()
{
    QFETCH(QString, text);
    QFETCH(QChar, separator);
    QFETCH(double, expected);
    // The cast gives QCOMPARE the same type on both sides, and its comparison of doubles allows a
    // tiny relative difference.
    QCOMPARE(double(numedit::textToValue(text, separator)), expected);
}

// "fixed" is the plain form without thousands separators, "number" the grouped one; both must
// round alike.
void TestNumEditRules::formats_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("fixed");
    QTest::addColumn<QString>("number");
    QTest::newRow("zero") << 0.0 << 2 << "0,00"
                          << "0,00";
    QTest::newRow("thousands") << 1234.5 << 2 << "1234,50"
                               << "1.234,50";
    QTest::newRow("millions") << 1234567.891 << 2 << "1234567,89"
                              << "1.234.567,89";
    // The sign must not count as a digit when grouping.
    QTest::newRow("negative whole") << -1000.0 << 0 << "-1000"
                                    << "-1.000";
    QTest::newRow("under a thousand") << 999.0 << 2 << "999,00"
                                      << "999,00";
    // The sign goes when the rounded digits are all zero, so "-0,00" must not appear.
    QTest::newRow("negative rounding to zero") << -0.001 << 2 << "0,00"
                                               << "0,00";
    QTest::newRow("page number") << 1.0 << 0 << "1"
                                 << "1";
    // Halves round away from zero, as the enterprise system's number formatting does.
    QTest::newRow("half up, no decimals") << 2.5 << 0 << "3"
                                          << "3";
    // Rounding halves to even would give 0 here, and 2 for the 2.5 above.
    QTest::newRow("half of even, no decimals") << 0.5 << 0 << "1"
                                               << "1";
    QTest::newRow("negative half") << -2.5 << 0 << "-3"
                                   << "-3";
    // 0.125 is exact in binary, so this is a true half; rounding to even would give 0,12.
    QTest::newRow("exact half at two decimals") << 0.125 << 2 << "0,13"
                                                << "0,13";
    QTest::newRow("negative exact half at two decimals") << -0.125 << 2 << "-0,13"
                                                         << "-0,13";
    // Rounding adds a fourth whole digit, so grouping has to come after it.
    QTest::newRow("carry into a new digit") << 999.995 << 2 << "1000,00"
                                            << "1.000,00";
    // Rounding must happen once: going place by place, 1.00499 would become 1.005 and then 1.01.
    QTest::newRow("just under a half stays") << 1.00499 << 2 << "1,00"
                                             << "1,00";
    QTest::newRow("tiny rounds to zero") << 0.0004 << 2 << "0,00"
                                         << "0,00";
    QTest::newRow("half of the last place") << 0.005 << 2 << "0,01"
                                            << "0,01";
}

void TestNumEditRules::formats()
{
    QFETCH(double, value);
    QFETCH(int, decimals);
    QFETCH(QString, fixed);
    QFETCH(QString, number);
    QCOMPARE(numedit::formatFixed(value, decimals, QLatin1Char(',')), fixed);
    QCOMPARE(numedit::formatNumber(value, decimals, QLatin1Char(','), QLatin1Char('.')), number);
}

// A state is the text, the selection start and the selection length; length 0 is a bare caret.
// Refused keys and keys passed on to the edit both leave the state as it was, and only the flags
// tell them apart.
void TestNumEditRules::keyFilter_data()
{
    QTest::addColumn<EditState>("before");
    QTest::addColumn<QChar>("key");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<EditState>("after");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<bool>("passed");
    const QChar comma(QLatin1Char(','));
    const QChar stop(QLatin1Char('.'));
    const auto k = [](char c) { return QChar(QLatin1Char(c)); };
    const QChar bs(numedit::backspace);
    const QChar ctrlV(numedit::ctrlV);
    // The flags default to false, so just the rows with a refused or passed key spell them out.
    auto row = [&](const char *name, const EditState &b, QChar key, int dec, QChar sep, const EditState &a,
                   bool refused = false,
                   bool passed = false) { QTest::newRow(name) << b << key << dec << sep << a << refused << passed; };
    row("digit typed", {"12", 2, 0}, k('3'), 2, comma, {"123", 3, 0});
    row("digit replaces selection", {"12", 0, 2}, k('7'), 2, comma, {"7", 1, 0});
    row("full stop is the separator", {"12", 2, 0}, stop, 2, comma, {"12,", 3, 0});
    row("comma typed", {"12", 2, 0}, comma, 2, comma, {"12,", 3, 0});
    row("letter refused", {"12", 1, 0}, k('a'), 2, comma, {"12", 1, 0}, true);
    row("blank refused", {"12", 2, 0}, k(' '), 2, comma, {"12", 2, 0}, true);
    row("minus makes negative keeping caret", {"5", 1, 0}, k('-'), 2, comma, {"-5", 2, 0});
    // The minus goes to the front wherever the caret is, and the caret moves with its digit, from
    // 1 to 2.
    row("minus in the middle", {"123", 1, 0}, k('-'), 2, comma, {"-123", 2, 0});
    row("minus again makes positive", {"-5", 2, 0}, k('-'), 2, comma, {"5", 1, 0});
    // Neither refused nor applied: the key is accepted and nothing changes.
    row("minus on zero changes nothing", {"0,00", 2, 0}, k('-'), 2, comma, {"0,00", 2, 0});
    row("minus typed over whole selection", {"12", 0, 2}, k('-'), 2, comma, {"-", 1, 0});
    row("minus on empty text", {"", 0, 0}, k('-'), 2, comma, {"-", 1, 0});
    // A digit here would give "7-5", with the minus no longer first.
    row("nothing before the minus", {"-5", 0, 0}, k('7'), 2, comma, {"-5", 0, 0}, true);
    // Removing the minus would move the caret from 0 to -1, so it is held at 0.
    row("minus at front of negative", {"-5", 0, 0}, k('-'), 2, comma, {"5", 0, 0});
    // Backspace is normally passed on, as a later row shows; directly before the minus it is
    // refused.
    row("backspace before the minus refused", {"-5", 0, 0}, bs, 2, comma, {"-5", 0, 0}, true);
    row("no separator without decimals", {"12", 2, 0}, comma, 0, comma, {"12", 2, 0}, true);
    row("no full stop without decimals", {"12", 2, 0}, stop, 0, comma, {"12", 2, 0}, true);
    // No second separator is inserted; the caret moves behind the one already there.
    row("separator jumps to the existing one", {"1,23", 0, 0}, comma, 2, comma, {"1,23", 2, 0});
    // "1" and the separator are followed by "2345", of which two decimals allow "23"; the rest is
    // cut.
    row("separator cuts the digits after it", {"12345", 1, 0}, comma, 2, comma, {"1,23", 2, 0});
    row("separator typed over whole selection", {"12", 0, 2}, comma, 2, comma, {",", 1, 0});
    // The decimal limit refuses a digit at the end, but in the middle, as in the next row, the
    // digit overwrites the one after the caret.
    row("decimals full at the end", {"1,23", 4, 0}, k('5'), 2, comma, {"1,23", 4, 0}, true);
    row("decimals full in the middle", {"1,23", 3, 0}, k('9'), 2, comma, {"1,29", 4, 0});
    row("decimals full with selection", {"1,23", 3, 1}, k('9'), 2, comma, {"1,29", 4, 0});
    // Digits before the separator are not bound by the decimal limit, so this one is inserted.
    row("integer digit with decimals full", {"1,23", 1, 0}, k('4'), 2, comma, {"14,23", 2, 0});
    row("backspace passes", {"12", 2, 0}, bs, 2, comma, {"12", 2, 0}, false, true);
    row("paste passes", {"12", 2, 0}, ctrlV, 2, comma, {"12", 2, 0}, false, true);
    // Comma and full stop both stand for the separator in force, so here the typed comma turns
    // into a full stop.
    row("comma becomes the full stop", {"12", 2, 0}, comma, 2, stop, {"12.", 3, 0});
    row("full stop separator jump", {"1.23", 0, 0}, stop, 2, stop, {"1.23", 2, 0});
}

// Compares field by field, so a failure names the part that differs.
void TestNumEditRules::keyFilter()
{
    QFETCH(EditState, before);
    QFETCH(QChar, key);
    QFETCH(int, decimals);
    QFETCH(QChar, separator);
    QFETCH(EditState, after);
    QFETCH(bool, refused);
    QFETCH(bool, passed);
    const numedit::KeyResult r = numedit::applyKey(before, key, decimals, separator);
    QCOMPARE(r.refused, refused);
    QCOMPARE(r.passToEdit, passed);
    QCOMPARE(r.state.text, after.text);
    QCOMPARE(r.state.selStart, after.selStart);
    QCOMPARE(r.state.selLength, after.selLength);
}

void TestNumEditRules::paintedTextX_data()
{
    QTest::addColumn<int>("alignment");
    QTest::addColumn<int>("expected");
    QTest::newRow("left") << int(Qt::AlignLeft) << 3;
    // The right bound is one past the area, hence the further 1 beside text width and margin: 66.
    // Centring ignores the margin: (100 - 30) / 2 = 35.
    QTest::newRow("right") << int(Qt::AlignRight) << 100 - 30 - 3 - 1;
    QTest::newRow("centre") << int(Qt::AlignHCenter) << 35;
}

void TestNumEditRules::paintedTextX()
{
    QFETCH(int, alignment);
    QFETCH(int, expected);
    QCOMPARE(numedit::paintedTextX(Qt::Alignment(alignment), 0, 100, 30, 3), expected);
}

// Limits are inclusive, and a minimum and maximum of zero mean no range at all.
void TestNumEditRules::range_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("min");
    QTest::addColumn<double>("max");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("no range") << 1e9 << 0.0 << 0.0 << true;
    QTest::newRow("above") << 11.0 << 1.0 << 10.0 << false;
    QTest::newRow("lower limit") << 1.0 << 1.0 << 10.0 << true;
    QTest::newRow("upper limit") << 10.0 << 1.0 << 10.0 << true;
    QTest::newRow("below") << 0.5 << 1.0 << 10.0 << false;
    // Zero gets no exemption, so an empty text, which reads as 0, fails a range of 1 to 10.
    QTest::newRow("zero outside") << 0.0 << 1.0 << 10.0 << false;
}

void TestNumEditRules::range()
{
    QFETCH(double, value);
    QFETCH(double, min);
    QFETCH(double, max);
    QFETCH(bool, accepted);
    QCOMPARE(numedit::inRange(value, min, max), accepted);
}

// These functions need no application object, so the main made here creates none.
QTEST_APPLESS_MAIN(TestNumEditRules)
#include "tst_numedit_rules.moc"
