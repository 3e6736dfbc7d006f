// The plate grammar: what a read text makes of a plate in either format, with the look-alike
// characters put right by position.
#include "vision/PlateGrammar.h"

#include <QtTest>

// Table-driven checks of the plate parser, first with the format left for the text to decide, then
// with the format given by the caller. The rows describe seven characters: three letters, a digit,
// a fifth character that is a digit in the old format and a letter in the mercosul one, and two
// digits. Each function ending in _data fills the table for the test of the same name, which runs
// once a row.
class TestPlateGrammar : public QObject
{
    Q_OBJECT

private slots:
    void correctsByPosition_data()
    {
        QTest::addColumn<QString>("read");
        QTest::addColumn<QString>("plate");  // empty: no plate
        QTest::addColumn<QString>("format"); // "old" or "mercosul"
        // Counts only characters swapped for a look-alike. Changing case or dropping blanks, a
        // hyphen or a dot does not count, as the rows expecting 0 show.
        QTest::addColumn<int>("corrections");
        QTest::newRow("old as it is") << "ABC1234"
                                      << "ABC1234"
                                      << "old" << 0;
        QTest::newRow("mercosul as it is") << "ABC1D23"
                                           << "ABC1D23"
                                           << "mercosul" << 0;
        // Ten characters come in and seven remain, so the length has to be judged after the blanks
        // and the hyphen are gone.
        QTest::newRow("lower case, hyphen, blanks") << " abc-1234 "
                                                    << "ABC1234"
                                                    << "old" << 0;
        QTest::newRow("dot between") << "BRA.2E19"
                                     << "BRA2E19"
                                     << "mercosul" << 0;
        // Each look-alike both ways: a digit where a letter belongs, a letter where a digit does.
        QTest::newRow("0 as O") << "0PQ1234"
                                << "OPQ1234"
                                << "old" << 1;
        QTest::newRow("O as 0") << "ABCO234"
                                << "ABC0234"
                                << "old" << 1;
        QTest::newRow("1 as I") << "K1M5678"
                                << "KIM5678"
                                << "old" << 1;
        QTest::newRow("I as 1") << "KIMI678"
                                << "KIM1678"
                                << "old" << 1;
        QTest::newRow("8 as B") << "8RA4567"
                                << "BRA4567"
                                << "old" << 1;
        QTest::newRow("B as 8") << "BRA45B7"
                                << "BRA4587"
                                << "old" << 1;
        QTest::newRow("5 as S") << "P5X1234"
                                << "PSX1234"
                                << "old" << 1;
        QTest::newRow("S as 5") << "PSXS234"
                                << "PSX5234"
                                << "old" << 1;
        // Positions are counted without the hyphen: the 2 is the third character and becomes Z,
        // while the 9 after the hyphen is the fourth and stays a digit.
        QTest::newRow("2 as Z") << "AZ2-9876"
                                << "AZZ9876"
                                << "old" << 1;
        QTest::newRow("Z as 2") << "AZZ987Z"
                                << "AZZ9872"
                                << "old" << 1;
        QTest::newRow("6 as G") << "6HJ1234"
                                << "GHJ1234"
                                << "old" << 1;
        // K at the fifth has no digit look-alike, so only mercosul fits; the G at the seventh then
        // stands where a digit belongs and becomes 6.
        QTest::newRow("G as 6 in a mercosul digit") << "GHJ1K3G"
                                                    << "GHJ1K36"
                                                    << "mercosul" << 1;
        QTest::newRow("several at once") << "5O8I2G4"
                                         << "SOB1264"
                                         << "old" << 4;
        QTest::newRow("mercosul digits read as letters") << "RIOIA2O"
                                                         << "RIO1A20"
                                                         << "mercosul" << 2;
        // The fifth character decides the format; a look-alike there stays what it shows
        // when the rest fits as well.
        QTest::newRow("fifth a letter") << "ABC1O23"
                                        << "ABC1O23"
                                        << "mercosul" << 0;
        // Differs from the row above only in the fifth character, 0 for O, and the format changes
        // with it. Neither row counts a correction.
        QTest::newRow("fifth a digit") << "ABC1023"
                                       << "ABC1023"
                                       << "old" << 0;
        // What fits neither format.
        QTest::newRow("too short") << "ABC123"
                                   << ""
                                   << "" << 0;
        // The text is refused whole and not cut to length, since its first seven characters would
        // make the valid plate ABC1234.
        QTest::newRow("too long") << "ABC12345"
                                  << ""
                                  << "" << 0;
        QTest::newRow("digit with no look-alike where a letter belongs") << "A4C1234"
                                                                         << ""
                                                                         << "" << 0;
        // K stands in sixth place, a digit in both formats, so no choice of format can save the
        // text.
        QTest::newRow("letter with no look-alike where a digit belongs") << "ABC12K4"
                                                                         << ""
                                                                         << "" << 0;
        // The D in fifth place would suit mercosul, but the fourth place wants a digit in both
        // formats and K has no look-alike.
        QTest::newRow("mercosul fourth a letter") << "ABCKD23"
                                                  << ""
                                                  << "" << 0;
        // No plate comes out however the asterisk is treated: kept, it is not a digit; dropped, it
        // leaves six characters.
        QTest::newRow("other signs") << "ABC*234"
                                     << ""
                                     << "" << 0;
        // The accent is not stripped, for then the text would pass as ABC1234.
        QTest::newRow("accented") << "ÁBC1234"
                                  << ""
                                  << "" << 0;
        QTest::newRow("empty") << ""
                               << ""
                               << "" << 0;
    }

    void correctsByPosition()
    {
        QFETCH(QString, read);
        QFETCH(QString, plate);
        QFETCH(QString, format);
        QFETCH(int, corrections);
        const auto pattern = kvis::parsePlate(read);
        // Both functions must agree on each row. A missing result becomes an empty string here,
        // which is how the table writes "no plate".
        QCOMPARE(kvis::correctPlate(read).value_or(QString()), plate);
        // Compared before the early return, so that rows without a plate still prove the parser
        // found none; past that return the pattern can be dereferenced.
        QCOMPARE(pattern.has_value(), !plate.isEmpty());
        if (!pattern)
            return;
        QCOMPARE(pattern->plate, plate);
        QCOMPARE(pattern->format == kvis::PlateFormat::Old ? QStringLiteral("old") : QStringLiteral("mercosul"),
                 format);
        QCOMPARE(pattern->corrections, corrections);
    }

    // The format told by the plate's look (its layout and colours) settles the fifth character.
    void theFormatSeenDecides_data()
    {
        QTest::addColumn<QString>("read");
        QTest::addColumn<bool>("mercosul");
        QTest::addColumn<QString>("plate"); // empty: no plate
        // With no format given, this same text stays ABC1O23 and counts as mercosul in the table
        // further up. Told that the plate is old, the parser has to turn the O into 0.
        QTest::newRow("old: O at the fifth a zero") << "ABC1O23" << false << "ABC1023";
        QTest::newRow("mercosul: 0 at the fifth an O") << "ABC1023" << true << "ABC1O23";
        // Only the 8 in fifth place becomes B. Those in sixth and seventh place are digits in
        // either format and stay.
        QTest::newRow("mercosul: 8 at the fifth a B") << "KPQ3888" << true << "KPQ3B88";
        // The text is a good mercosul plate, yet the answer is none: the format given is binding
        // and the parser must not fall back to the other.
        QTest::newRow("old: a letter without look-alike") << "ABC1D23" << false << "";
        QTest::newRow("mercosul: a digit without look-alike") << "ABC1723" << true << "";
    }

    void theFormatSeenDecides()
    {
        QFETCH(QString, read);
        QFETCH(bool, mercosul);
        QFETCH(QString, plate);
        const auto pattern = kvis::parsePlate(read, mercosul ? kvis::PlateFormat::Mercosul : kvis::PlateFormat::Old);
        // A missing pattern compares as an empty string, matching the table. Only the text is
        // checked here, not the format or the number of corrections.
        QCOMPARE(pattern ? pattern->plate : QString(), plate);
    }
};

// Runs without creating an application object, which is enough for tests that only handle text.
QTEST_APPLESS_MAIN(TestPlateGrammar)
#include "tst_plate_grammar.moc"
