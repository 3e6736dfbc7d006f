#include "format/InstallationSettings.h"

#include "db/Secret.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStandardPaths>

#include <stdexcept>

#include <sys/stat.h>
#include <unistd.h>

QString InstallationSettings::defaultPath()
{
    QString env = qEnvironmentVariable("KERVO_SETTINGS");
    if (!env.isEmpty())
        return env;
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(QStringLiteral("kervo/portaria.conf"));
}

namespace {

bool trustedOwner(uid_t owner)
{
    return owner == 0 || owner == ::geteuid();
}

// The settings choose the database and what the programs load: a file that someone other
// than its owner or root may change, directly or by replacing it in its folder, is not
// taken. Why, in the words of the message; empty when the file is safe.
QString foreignWriter(const QFileInfo &info)
{
    struct stat file
    {
    };
    struct stat folder
    {
    };
    const QByteArray path = QFile::encodeName(info.absoluteFilePath());
    const QByteArray dir = QFile::encodeName(info.absolutePath());
    if (::stat(path.constData(), &file) != 0 || ::stat(dir.constData(), &folder) != 0)
        return QStringLiteral("não foi possível verificar as permissões do arquivo");
    if (!trustedOwner(file.st_uid) || (file.st_mode & (S_IWGRP | S_IWOTH)))
        return QStringLiteral("outros usuários podem alterá-lo; ele deve pertencer a quem o usa e só o dono pode "
                              "gravá-lo (chmod 600 %1)")
            .arg(info.absoluteFilePath());
    const bool sticky = folder.st_mode & S_ISVTX; // others may add files there, not replace ours
    if (!trustedOwner(folder.st_uid) || ((folder.st_mode & (S_IWGRP | S_IWOTH)) && !sticky))
        return QStringLiteral("outros usuários podem substituí-lo na pasta %1; use uma pasta que só o dono pode "
                              "gravar")
            .arg(info.absolutePath());
    return {};
}

} // namespace

InstallationSettings InstallationSettings::load(const QString &path)
{
    const auto fail = [&](const QString &reason) {
        return std::runtime_error(
            QStringLiteral("Não foi possível ler o arquivo de configuração %1: %2").arg(path, reason).toStdString());
    };
    const QFileInfo info(path);
    if (!info.exists())
        throw fail(QStringLiteral("o arquivo não existe"));
    if (info.isDir())
        throw fail(QStringLiteral("é uma pasta, não um arquivo"));
    if (const QString writer = foreignWriter(info); !writer.isEmpty())
        throw fail(writer);
    QFile f(path);
    // Unbuffered: no copy of the secrets in the device's buffer.
    if (!f.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        throw fail(f.errorString());
    // A settings file holds a handful of short lines; anything large is not one.
    constexpr qint64 maxSize = qint64(64) * 1024;
    QByteArray bytes = f.read(maxSize + 1);
    if (bytes.size() > maxSize) {
        kdb::wipe(bytes);
        throw fail(QStringLiteral("o arquivo é grande demais para ser uma configuração"));
    }
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    const bool binary = utf8.hasError() || bytes.contains('\0');
    kdb::wipe(bytes);
    if (binary) {
        kdb::wipe(text);
        throw fail(QStringLiteral("não é um arquivo de texto"));
    }
    InstallationSettings s;
    // From here on the process holds the log-on secrets: a core dump would write them out.
    kdb::holdSecrets();
    // Every piece cut out of the text is wiped once the line is made: only the lines stay.
    QStringList raws = text.split(QLatin1Char('\n'));
    kdb::wipe(text);
    for (QString &raw : raws) {
        QString line = raw.trimmed();
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (!line.isEmpty() && !line.startsWith(QLatin1Char('#')) && eq >= 0) {
            // One form for every reader: name and value without blanks around them.
            QString name = line.left(eq).trimmed();
            QString value = line.mid(eq + 1).trimmed();
            s.m_lines << name + QLatin1Char('=') + value;
            kdb::wipe(name);
            kdb::wipe(value);
        }
        kdb::wipe(line);
    }
    kdb::wipe(raws);
    // The file holds passwords: one that others may read is worth a word to whoever runs us.
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::ReadOther;
    if (f.permissions() & others)
        s.m_warnings << QStringLiteral(
                            "o arquivo de configuração %1 pode ser lido por outros usuários e guarda senhas: "
                            "restrinja-o ao dono (chmod 600 %1)")
                            .arg(path);
    return s;
}

QString InstallationSettings::value(const QString &name) const
{
    for (const QString &l : m_lines) {
        const qsizetype eq = l.indexOf(QLatin1Char('='));
        if (l.left(eq).trimmed().compare(name, Qt::CaseInsensitive) == 0)
            return l.mid(eq + 1).trimmed();
    }
    return {};
}

void InstallationSettings::wipeSecrets()
{
    for (const char *name : {"PASSWORD", "ROLE PASSWORD"})
        kdb::dropParameter(m_lines, QLatin1String(name));
}
