// Once the host has logged on and taken the enterprise role, no copy of either password is
// left in its memory, freed or not: a core dump, a swapped page or a stray read finds none.
// The passwords come from a settings file made by the demo command in another process, and
// this test keeps its own copies (the needles) only in buffers it leaves out of the search.
// On a server, libpq keeps the log-on password for connecting again: there only the role's
// password is looked for.
#include "host/HostSession.h"

#include "db/Database.h"
#include "enterprise/postgres/PgConnection.h"
#include "enterprise/postgres/PostgresDb.h"
#include "format/InstallationSettings.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <array>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

namespace {

// A password as it may lie in memory: UTF-8 bytes and UTF-16 (QString) code units.
struct Needle
{
    const char *label;
    std::array<char, 256> utf8{};
    size_t utf8Size = 0;
    std::array<char, 512> utf16{};
    size_t utf16Size = 0;
};

// Reads NAME=value from the settings file into the needle, with no Qt container in between.
bool readNeedle(const QString &file, const char *name, Needle &needle)
{
    std::array<char, 8192> text{};
    const int fd = ::open(file.toLocal8Bit().constData(), O_RDONLY);
    if (fd < 0)
        return false;
    const ssize_t n = ::read(fd, text.data(), text.size() - 1);
    ::close(fd);
    bool found = false;
    const size_t nameSize = std::strlen(name);
    for (char *line = text.data(); n > 0 && line && *line;) {
        char *end = std::strchr(line, '\n');
        if (end)
            *end = '\0';
        if (std::strncmp(line, name, nameSize) == 0 && line[nameSize] == '=') {
            const char *value = line + nameSize + 1;
            needle.utf8Size = std::min(std::strlen(value), needle.utf8.size());
            std::memcpy(needle.utf8.data(), value, needle.utf8Size);
            for (size_t i = 0; i < needle.utf8Size; ++i) // the demo's passwords are ASCII
                needle.utf16[2 * i] = value[i];
            needle.utf16Size = 2 * needle.utf8Size;
            found = needle.utf8Size >= 8;
        }
        line = end ? end + 1 : nullptr;
    }
    ::explicit_bzero(text.data(), text.size());
    return found;
}

// Every place in the process's writable memory that holds one of the needles' forms, but
// the needles themselves and the buffer the memory is read through.
QStringList placesHolding(const std::vector<Needle *> &needles)
{
    constexpr size_t chunk = 1 << 20;
    void *window = ::mmap(nullptr, chunk, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    const auto inside = [](const char *p, const void *from, size_t size) {
        return p >= static_cast<const char *>(from) && p < static_cast<const char *>(from) + size;
    };
    QStringList places;
    QFile maps(QStringLiteral("/proc/self/maps"));
    maps.open(QIODevice::ReadOnly);
    const QStringList regions = QString::fromLatin1(maps.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    const int mem = ::open("/proc/self/mem", O_RDONLY);
    for (const QString &region : regions) {
        const QStringList f = region.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (f.size() < 2 || !f.at(1).startsWith(QLatin1String("rw")) || region.contains(QLatin1String("[v")))
            continue;
        const quintptr from = f.at(0).section(QLatin1Char('-'), 0, 0).toULongLong(nullptr, 16);
        const quintptr to = f.at(0).section(QLatin1Char('-'), 1, 1).toULongLong(nullptr, 16);
        // Overlapping reads, so that a copy across two chunks is seen.
        for (quintptr at = from; at < to; at += chunk - 1024) {
            const size_t want = std::min<quintptr>(chunk, to - at);
            const ssize_t got = ::pread(mem, window, want, off_t(at));
            if (got <= 0)
                break;
            for (const Needle *needle : needles) {
                for (const auto &[bytes, size] : {std::pair{needle->utf8.data(), needle->utf8Size},
                                                  std::pair{needle->utf16.data(), needle->utf16Size}}) {
                    const char *base = static_cast<const char *>(window);
                    for (const char *p = base;
                         (p = static_cast<const char *>(::memmem(p, size_t(got) - size_t(p - base), bytes, size)));
                         ++p) {
                        // An address read from the maps, compared only.
                        // NOLINTNEXTLINE(performance-no-int-to-ptr)
                        const char *real = reinterpret_cast<const char *>(at) + (p - base);
                        if (inside(real, window, chunk) || inside(real, needle, sizeof(Needle)))
                            continue;
                        // What lies before it tells whose copy it is ("ROLE PASSWORD=", a statement).
                        const qsizetype before = std::min<qsizetype>(p - base, 48);
                        const QByteArray lead(p - before, before);
                        QString context =
                            size == needle->utf8Size
                                ? QString::fromLatin1(lead)
                                : QString::fromUtf16(
                                      reinterpret_cast<const char16_t *>(lead.constData() + (before % 2)), before / 2);
                        for (QChar &c : context)
                            if (!c.isPrint())
                                c = u'.';
                        places << QStringLiteral("%1 (%2) at %3 in %4 after \"%5\"")
                                      .arg(QLatin1String(needle->label), size == needle->utf8Size ? "UTF-8" : "UTF-16")
                                      .arg(quintptr(real), 0, 16)
                                      .arg(f.value(5, QStringLiteral("anonymous memory")), context);
                    }
                }
            }
        }
    }
    ::close(mem);
    ::munmap(window, chunk);
    return places;
}

} // namespace

class TestSecretsInMemory : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void noPasswordIsLeftAfterLogOn();

private:
    QTemporaryDir m_dir;
    QString m_settings;
    QString m_server;   // a server's conninfo, empty for SQLite
    QString m_database; // the database made on it
    QString m_user;     // and the user
};

void TestSecretsInMemory::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_settings = m_dir.filePath(QStringLiteral("portaria.conf"));
    const bool postgres = qEnvironmentVariable("KERVO_TEST_DATABASE") == QLatin1String("postgres");
    QStringList args{QStringLiteral("--settings"), m_settings, QStringLiteral("--movements"), QStringLiteral("10")};
    if (postgres) {
        m_server = qEnvironmentVariable("KERVO_TEST_PG");
        if (m_server.isEmpty()) {
            if (qEnvironmentVariable("KERVO_TEST_PG_REQUIRED") == QLatin1String("1"))
                QFAIL("KERVO_TEST_PG is not set, but KERVO_TEST_PG_REQUIRED=1 asks for PostgreSQL");
            QSKIP("KERVO_TEST_PG is not set: no PostgreSQL server for this test");
        }
        const QString unique = QStringLiteral("secrets_%1").arg(QCoreApplication::applicationPid());
        m_database = unique;
        m_user = unique;
        args << QStringLiteral("--postgres") << m_server << QStringLiteral("--database") << m_database
             << QStringLiteral("--user") << m_user;
    } else {
        args << QStringLiteral("--output") << m_dir.filePath(QStringLiteral("gate.db"));
    }
    QProcess demo;
    demo.start(qEnvironmentVariable("KERVO_BUILD_BIN") + QStringLiteral("/kervo-demo"), args);
    QVERIFY(demo.waitForFinished(300000));
    QVERIFY2(demo.exitCode() == 0, demo.readAllStandardError().constData());
}

void TestSecretsInMemory::cleanupTestCase()
{
    if (m_database.isEmpty())
        return;
    enterprise::dropPostgresDatabase(m_server, m_database);
    enterprise::PgConnection admin(m_server);
    admin.exec(QStringLiteral("DROP ROLE IF EXISTS %1").arg(admin.quotedIdentifier(m_user)));
}

void TestSecretsInMemory::noPasswordIsLeftAfterLogOn()
{
    Needle password{"the log-on password"};
    Needle rolePassword{"the role password"};
    QVERIFY(readNeedle(m_settings, "PASSWORD", password));
    QVERIFY(readNeedle(m_settings, "ROLE PASSWORD", rolePassword));
    std::vector<Needle *> needles{&rolePassword};
    if (m_server.isEmpty())
        needles.push_back(&password);

    // As the host's main does: the settings, the options, the session.
    HostOptions options;
    {
        const InstallationSettings settings = InstallationSettings::load(m_settings);
        options.settings = settings.lines();
    }
    HostSession session(std::move(options));
    session.connect();
    QVERIFY(session.database().isConnected());

    const QStringList places = placesHolding(needles);
    QVERIFY2(places.isEmpty(), qPrintable(places.join(QLatin1String("; "))));
}

QTEST_GUILESS_MAIN(TestSecretsInMemory)
#include "tst_secrets_in_memory.moc"
