#pragma once

#include <QString>
#include <QStringList>

namespace enterprise::demo {

// The installation settings file: lines NAME=value with USER NAME, PASSWORD,
// ROLE PASSWORD and SERVER NAME. Passwords live only there, never in code or output.
class DemoSettings
{
public:
    // Reads the file; when it does not exist, creates it readable by its owner only, with
    // the given user and server name and fresh random passwords. Throws std::runtime_error
    // when the file cannot be read or written, or lacks a password.
    // extraLines ("NAME=value": DRIVER, PORT, DATABASE NAME …) go into a new file as well.
    static DemoSettings loadOrCreate(const QString &file, const QString &user, const QString &serverName,
                                     const QStringList &extraLines = {});

    QString userName() const { return m_userName; }
    QString password() const { return m_password; }
    QString rolePassword() const { return m_rolePassword; }
    QString serverName() const { return m_serverName; }
    QString databaseName() const { return m_databaseName; } // DATABASE NAME, for a server
    bool created() const { return m_created; }

private:
    static DemoSettings load(const QString &file);
    void save(const QString &file) const;

    QString m_userName;
    QString m_password;
    QString m_rolePassword;
    QString m_serverName;
    QString m_databaseName;
    QStringList m_extraLines;
    bool m_created = false;
};

} // namespace enterprise::demo
