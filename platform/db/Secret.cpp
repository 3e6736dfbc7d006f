#include "db/Secret.h"

#include <cstdlib>
#include <cstring>

#include <sys/prctl.h>

namespace kdb {

namespace {

// explicit_bzero: a store the compiler may not drop as dead.
void zero(void *data, size_t bytes) noexcept
{
    if (data && bytes)
        ::explicit_bzero(data, bytes);
}

} // namespace

// Characters shared with another string are that string's to wipe; text in the program's
// read-only data has no writable copy at all.
void wipe(QString &secret) noexcept
{
    auto &d = secret.data_ptr();
    if (!d.needsDetach())
        zero(d.data(), size_t(d.size) * sizeof(char16_t));
    secret = QString();
}

void wipe(QByteArray &secret) noexcept
{
    auto &d = secret.data_ptr();
    if (!d.needsDetach())
        zero(d.data(), size_t(d.size));
    secret = QByteArray();
}

void wipe(QStringList &lines) noexcept
{
    // Iterating a list another list shares would copy it, and every line with it.
    if (lines.isDetached())
        for (QString &line : lines)
            wipe(line);
    lines.clear();
}

QString takeParameter(QStringList &lines, const QString &name)
{
    QString value;
    for (qsizetype i = 0; i < lines.size();) {
        QString &line = lines[i];
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq >= 0 && QStringView(line).left(eq).trimmed().compare(name, Qt::CaseInsensitive) == 0) {
            wipe(value);
            value = line.mid(eq + 1);
            wipe(line);
            lines.removeAt(i);
        } else {
            ++i;
        }
    }
    return value;
}

void holdSecrets() noexcept
{
    ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
}

void dropParameter(QStringList &lines, const QString &name)
{
    QString value = takeParameter(lines, name);
    wipe(value);
}

QString takeEnvironmentSecret(const char *name)
{
    char *raw = std::getenv(name);
    if (!raw)
        return {};
    holdSecrets();
    QString value = QString::fromLocal8Bit(raw);
    zero(raw, std::strlen(raw));
    ::unsetenv(name);
    return value;
}

} // namespace kdb
