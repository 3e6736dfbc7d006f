#pragma once

#include <QString>
#include <QStringList>

// The installation settings file: "NAME=value" lines (SERVER NAME, USER NAME, PASSWORD,
// ROLE PASSWORD, DRIVER …). It holds secrets, so it is created readable by its owner only
// and its values are never printed.
class InstallationSettings
{
public:
    // KERVO_SETTINGS when set, else $XDG_CONFIG_HOME/kervo/portaria.conf.
    static QString defaultPath();
    // Throws std::runtime_error when the file cannot be read.
    static InstallationSettings load(const QString &path);

    // The value of a line, without the blanks around it (as every line is kept).
    QString value(const QString &name) const;
    const QStringList &lines() const { return m_lines; }
    // Wipes the password lines (those no copy of the lines still shares): for when the
    // log-on is done with them.
    void wipeSecrets();
    // What the program should tell its user about the file (one readable by others).
    const QStringList &warnings() const { return m_warnings; }

private:
    QStringList m_lines;
    QStringList m_warnings;
};
