// A bounded fuzz run of the Oracle translator and of the runtime functions: mutated
// statements of the system and calls with arguments at and beyond the edges. Deterministic
// for a seed; the time budget comes from KERVO_FUZZ_SECONDS (a few seconds by default, as
// in the test suite; ./portaria fuzz runs it long) and the seed from KERVO_FUZZ_SEED.
#include "Fuzzing.h"
#include "tests/support/EnterpriseFixture.h"

#include <QElapsedTimer>
#include <QtTest>

#include <cstdio>

class TestFuzz : public QObject
{
    Q_OBJECT

    std::uint64_t m_seed = 20240628;
    qint64 m_budgetMs = 2000;

    template<typename Step>
    void runFor(const char *name, Step step)
    {
        fuzz::Random random(m_seed);
        QElapsedTimer clock;
        clock.start();
        qint64 runs = 0;
        try {
            while (clock.elapsed() < m_budgetMs) {
                step(random);
                ++runs;
            }
        } catch (const std::logic_error &e) {
            QFAIL(qPrintable(QStringLiteral("%1, seed %2, run %3: %4")
                                 .arg(QLatin1String(name))
                                 .arg(m_seed)
                                 .arg(runs)
                                 .arg(QString::fromUtf8(e.what()))));
        }
        std::printf("%s: %lld runs in %.1f s, seed %llu\n", name, runs, clock.elapsed() / 1e3,
                    static_cast<unsigned long long>(m_seed));
        QVERIFY(runs > 0);
    }

private slots:
    void initTestCase()
    {
        bool ok = false;
        const qint64 seconds = qEnvironmentVariable("KERVO_FUZZ_SECONDS").toLongLong(&ok);
        if (ok && seconds > 0)
            m_budgetMs = seconds * 1000;
        const std::uint64_t seed = qEnvironmentVariable("KERVO_FUZZ_SEED").toULongLong(&ok);
        if (ok)
            m_seed = seed;
    }

    void translator()
    {
        fuzz::Sandbox sandbox(EnterpriseFixture::extensionPath());
        const QStringList seeds =
            fuzz::seedStatements(QStringLiteral(KERVO_STATEMENT_FIXTURES "/system_statements.sql"));
        QVERIFY(seeds.size() > 20);
        runFor("translator", [&](fuzz::Random &random) {
            const QString &seed = seeds.at(random.below(int(seeds.size())));
            const QString &other = seeds.at(random.below(int(seeds.size())));
            fuzz::translateAndRun(sandbox, fuzz::mutate(seed, other, random), random);
        });
    }

    void runtimeFunctions()
    {
        fuzz::Sandbox sandbox(EnterpriseFixture::extensionPath());
        runFor("runtime functions", [&](fuzz::Random &random) { fuzz::callRuntimeFunction(sandbox, random); });
    }
};

// Each function fuzzes for the whole budget: the test library's watchdog, which would end a
// function after a few minutes, gets the budget and a margin for the set-up.
int main(int argc, char *argv[])
{
    bool ok = false;
    const qint64 seconds = qEnvironmentVariable("KERVO_FUZZ_SECONDS").toLongLong(&ok);
    const qint64 watchdogMs = qEnvironmentVariable("QTEST_FUNCTION_TIMEOUT").toLongLong();
    if (ok && seconds > 0 && watchdogMs < (seconds + 120) * 1000)
        qputenv("QTEST_FUNCTION_TIMEOUT", QByteArray::number((seconds + 120) * 1000));
    QCoreApplication app(argc, argv);
    TestFuzz test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_fuzz.moc"
