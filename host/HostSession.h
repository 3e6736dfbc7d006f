#pragma once

#include "db/Database.h"

#include <QString>
#include <QStringList>

#include <memory>

struct HostOptions
{
    QStringList settings; // the installation settings lines
    QString database;     // overrides SERVER NAME when set (DATABASE NAME on a server)
    QString user;         // overrides USER NAME (with password) when set
    QString password;
    double company = 1;
    QString language = QStringLiteral("1");
    bool noInsert = false, noUpdate = false, noDelete = false;
    bool modal = true;
    bool yardBoard = false; // opens the yard board on its own instead of the gatehouse list
    QString libraryPath;
};

// What the desktop shell does around the gatehouse library, step by step. Every step
// throws on failure; the destructor unloads the library and closes the connection.
class HostSession
{
public:
    explicit HostSession(HostOptions options);
    ~HostSession();

    kdb::Database &database() { return m_db; }
    // Logs on, enables the role, writes the session rows, sets company and rights.
    void connect();
    void writeSessionRows();
    void setCompanyAndRights();
    void loadLibrary();
    void dbSync();
    // The gatehouse list, or the yard board when the options ask for it.
    void openGatehouse();
    void libExit();
    void unloadLibrary();

private:
    using DBSyncFn = void (*)(int, kdb::ConnectionHandle *, int);
    using ExFn = void (*)(int, int);
    using ExitFn = void (*)();

    HostOptions m_options;
    kdb::Database m_db;
    void *m_library = nullptr;
    DBSyncFn m_dbSync = nullptr;
    ExFn m_exPortaria = nullptr;
    ExFn m_exPatio = nullptr;
    ExitFn m_libExit = nullptr;
};
