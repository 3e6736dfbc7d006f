#include "format/InstallationSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStandardPaths>

#include <stdexcept>

QString InstallationSettings::defaultPath()
{
    const QString env = qEnvironmentVariable("KERVO_SETTINGS");
    if (!env.isEmpty())
        return env;
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(QStringLiteral("kervo/portaria.conf"));
}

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
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw fail(f.errorString());
    // A settings file holds a handful of short lines; anything large is not one.
    constexpr qint64 maxSize = 64 * 1024;
    const QByteArray bytes = f.read(maxSize + 1);
    if (bytes.size() > maxSize)
        throw fail(QStringLiteral("o arquivo é grande demais para ser uma configuração"));
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(bytes);
    if (utf8.hasError() || bytes.contains('\0'))
        throw fail(QStringLiteral("não é um arquivo de texto"));
    InstallationSettings s;
    for (const QString &raw : text.split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')) || !line.contains(QLatin1Char('=')))
            continue;
        // One form for every reader: name and value without blanks around them.
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        s.m_lines << line.left(eq).trimmed() + QLatin1Char('=') + line.mid(eq + 1).trimmed();
    }
    // The file holds passwords: one that others may read is worth a word to whoever runs us.
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::ReadOther;
    if (f.permissions() & others)
        s.m_warnings << QStringLiteral("o arquivo de configuração %1 pode ser lido por outros usuários e guarda senhas: "
                                       "restrinja-o ao dono (chmod 600 %1)")
                            .arg(path);
    return s;
}

QString InstallationSettings::value(const QString &name) const
{
    for (const QString &l : m_lines) {
        const int eq = l.indexOf(QLatin1Char('='));
        if (l.left(eq).trimmed().compare(name, Qt::CaseInsensitive) == 0)
            return l.mid(eq + 1).trimmed();
    }
    return {};
}
