// How the yard board reads time: the thresholds the installation settings give, the colour
// class of a time inside, the minutes between two day numbers and how a time is written.
#include "gatehouse/YardTime.h"

#include "db/DayNumber.h"

#include <QtTest>

// Needed for yard::Level to be stored in a QTest data column and fetched back.
Q_DECLARE_METATYPE(yard::Level)

class TestYardTime : public QObject
{
    Q_OBJECT

private slots:
    void thresholdsFromTheSettings_data()
    {
        QTest::addColumn<QStringList>("settings");
        QTest::addColumn<int>("amber");
        QTest::addColumn<int>("red");
        // With no settings the thresholds are 120 and 240 minutes, the defaults the other rows
        // fall back to.
        QTest::newRow("missing") << QStringList{} << 120 << 240;
        QTest::newRow("both set") << QStringList{"PATIO AMARELO MINUTOS=60", "PATIO VERMELHO MINUTOS=90"} << 60 << 90;
        QTest::newRow("blanks around, any case")
            << QStringList{"patio amarelo minutos= 30 ", "PATIO VERMELHO MINUTOS=45"} << 30 << 45;
        // Each threshold falls back on its own: 200 is kept because it is still below the default
        // red of 240.
        QTest::newRow("amber alone") << QStringList{"PATIO AMARELO MINUTOS=200"} << 200 << 240;
        QTest::newRow("red alone") << QStringList{"PATIO VERMELHO MINUTOS=500"} << 120 << 500;
        QTest::newRow("not a number") << QStringList{"PATIO AMARELO MINUTOS=duas horas", "PATIO VERMELHO MINUTOS=4h"}
                                      << 120 << 240;
        // A fraction is refused whole, not cut to 90, so the default applies.
        QTest::newRow("fraction") << QStringList{"PATIO AMARELO MINUTOS=90.5"} << 120 << 240;
        QTest::newRow("zero and negative")
            << QStringList{"PATIO AMARELO MINUTOS=0", "PATIO VERMELHO MINUTOS=-10"} << 120 << 240;
        QTest::newRow("empty") << QStringList{"PATIO AMARELO MINUTOS=", "PATIO VERMELHO MINUTOS="} << 120 << 240;
        // 99999999999 is past what a 32-bit int holds (2147483647). It must count as missing and
        // not wrap round to some other number.
        QTest::newRow("beyond a whole number") << QStringList{"PATIO VERMELHO MINUTOS=99999999999"} << 120 << 240;
        // Red has to be strictly above amber; at equal values there would be no amber range left,
        // so red gives way and amber keeps its setting.
        QTest::newRow("red equal to amber takes its default")
            << QStringList{"PATIO AMARELO MINUTOS=100", "PATIO VERMELHO MINUTOS=100"} << 100 << 240;
        QTest::newRow("red below amber takes its default")
            << QStringList{"PATIO AMARELO MINUTOS=180", "PATIO VERMELHO MINUTOS=60"} << 180 << 240;
        // Red at 200 is below amber and is replaced by 240, but that is still below 300. No valid
        // pair can be made with this amber, so it falls back as well.
        QTest::newRow("amber past the default red: both defaults")
            << QStringList{"PATIO AMARELO MINUTOS=300", "PATIO VERMELHO MINUTOS=200"} << 120 << 240;
        QTest::newRow("amber past the default red, red above it")
            << QStringList{"PATIO AMARELO MINUTOS=300", "PATIO VERMELHO MINUTOS=600"} << 300 << 600;
    }

    void thresholdsFromTheSettings()
    {
        QFETCH(QStringList, settings);
        QFETCH(int, amber);
        QFETCH(int, red);
        kdb::ConnectionParameters params{settings};
        QCOMPARE(yard::thresholdsFrom(params), (yard::Thresholds{amber, red}));
    }

    // Both thresholds belong to the level they open: 119 is normal and 120 amber, 239 is amber and
    // 240 red.
    void levelByTheThresholds_data()
    {
        QTest::addColumn<int>("minutes");
        QTest::addColumn<int>("amber");
        QTest::addColumn<int>("red");
        QTest::addColumn<yard::Level>("level");
        QTest::newRow("just in") << 0 << 120 << 240 << yard::Level::Normal;
        QTest::newRow("a minute before amber") << 119 << 120 << 240 << yard::Level::Normal;
        QTest::newRow("at amber") << 120 << 120 << 240 << yard::Level::Amber;
        QTest::newRow("a minute before red") << 239 << 120 << 240 << yard::Level::Amber;
        QTest::newRow("at red") << 240 << 120 << 240 << yard::Level::Red;
        QTest::newRow("days inside") << 10000 << 120 << 240 << yard::Level::Red;
        // 30 has reached both 15 and 30, and the higher level wins.
        QTest::newRow("short thresholds") << 30 << 15 << 30 << yard::Level::Red;
        QTest::newRow("between short thresholds") << 20 << 15 << 30 << yard::Level::Amber;
    }

    void levelByTheThresholds()
    {
        QFETCH(int, minutes);
        QFETCH(int, amber);
        QFETCH(int, red);
        QFETCH(yard::Level, level);
        QCOMPARE(yard::levelOf(minutes, yard::Thresholds{amber, red}), level);
    }

    void durationWritten_data()
    {
        QTest::addColumn<qint64>("minutes");
        QTest::addColumn<QString>("text");
        // A time below zero, as when two clocks disagree, is written as nothing elapsed and
        // without a sign.
        QTest::newRow("negative") << qint64(-5) << "0 min";
        QTest::newRow("nothing") << qint64(0) << "0 min";
        QTest::newRow("minutes") << qint64(45) << "45 min";
        QTest::newRow("last minute of the first hour") << qint64(59) << "59 min";
        QTest::newRow("whole hour") << qint64(60) << "1 h";
        QTest::newRow("hours and minutes") << qint64(135) << "2 h 15 min";
        // 1439 is 23 × 60 + 59, the largest value still written in hours and minutes.
        QTest::newRow("last minute of the day") << qint64(1439) << "23 h 59 min";
        QTest::newRow("whole day") << qint64(1440) << "1 d";
        // From 1440 on only days and whole hours are written. 1499 leaves 59 minutes, which make
        // no hour, so neither hours nor minutes appear.
        QTest::newRow("day and minutes only") << qint64(1440 + 59) << "1 d";
        QTest::newRow("days and hours") << qint64(3 * 1440 + 4 * 60 + 30) << "3 d 4 h";
        // Days are the largest unit: 31 of them are not turned into a month.
        QTest::newRow("a month") << qint64(31 * 1440 + 23 * 60) << "31 d 23 h";
    }

    void durationWritten()
    {
        QFETCH(qint64, minutes);
        QFETCH(QString, text);
        QCOMPARE(yard::durationText(minutes), text);
    }

    // Whole minutes, a second short of the next one still the last; dates as day numbers of
    // whole seconds, as both databases store them.
    void minutesBetweenDayNumbers_data()
    {
        QTest::addColumn<QDateTime>("from");
        QTest::addColumn<QDateTime>("to");
        QTest::addColumn<qint64>("minutes");
        // The 12 seconds matter. 59 seconds later the clock shows 07:46:11, a new minute on its
        // face, yet no full minute has passed; elapsed time is counted, not changes of the minute.
        const QDateTime entry(QDate(2024, 3, 10), QTime(7, 45, 12));
        QTest::newRow("same instant") << entry << entry << qint64(0);
        QTest::newRow("a second short of a minute") << entry << entry.addSecs(59) << qint64(0);
        QTest::newRow("a minute") << entry << entry.addSecs(60) << qint64(1);
        QTest::newRow("two hours fifteen") << entry << entry.addSecs(qint64(135) * 60) << qint64(135);
        // One second short of a day is 86399 seconds, which hold 1439 full minutes, although the
        // date has changed.
        QTest::newRow("across midnight") << entry << entry.addDays(1).addSecs(-1) << qint64(1439);
        // addDays keeps the time of day, so the day numbers are to lie exactly 30 apart: 43200
        // minutes.
        QTest::newRow("a month") << entry << entry.addDays(30) << qint64(30 * 1440);
        // An end before its start gives 0, not -10.
        QTest::newRow("to before from") << entry << entry.addSecs(-600) << qint64(0);
    }

    void minutesBetweenDayNumbers()
    {
        QFETCH(QDateTime, from);
        QFETCH(QDateTime, to);
        QFETCH(qint64, minutes);
        // Both dates go through dayNumberOf first, so the row checks the conversion and the
        // subtraction together.
        QCOMPARE(yard::minutesBetween(kdb::dayNumberOf(from), kdb::dayNumberOf(to)), minutes);
    }
};

QTEST_GUILESS_MAIN(TestYardTime)
#include "tst_yard_time.moc"
