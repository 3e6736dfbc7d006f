#include "format/InstallationSettings.h"

#include <QDir>
#include <QFile>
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
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        throw std::runtime_error(
            QStringLiteral("Não foi possível ler o arquivo de configuração %1: %2").arg(path, f.errorString()).toStdString());
    InstallationSettings s;
    while (!f.atEnd()) {
        const QString line = QString::fromUtf8(f.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')) || !line.contains(QLatin1Char('=')))
            continue;
        s.m_lines << line;
    }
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
