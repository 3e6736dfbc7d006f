#pragma once

#include <memory>

#include "enterprise/SqliteStatement.h"

#include <QString>
#include <QVariant>
#include <QVariantList>

struct sqlite3;

namespace enterprise {

// A raw SQLite connection to an enterprise database file, opened as the engine opens it:
// double-quoted string literals off, so a misspelt quoted name is an error. Closed when it
// goes. Failures throw SqliteError.
class SqliteConnection
{
public:
    enum class OpenMode { ReadWrite, Create };

    explicit SqliteConnection(const QString &path, OpenMode mode = OpenMode::ReadWrite);
    ~SqliteConnection();
    SqliteConnection(const SqliteConnection &) = delete;
    SqliteConnection &operator=(const SqliteConnection &) = delete;

    sqlite3 *handle() const { return m_db.get(); }

    // Runs statements that return nothing; several may be separated by semicolons.
    void exec(const QString &sql);
    SqliteStatement prepare(const QString &sql);
    // First column of the first row (a null QVariant when there is no row).
    QVariant scalar(const QString &sql, const QVariantList &binds = {});

    // Loads a SQLite extension through the C API; SQL's load_extension() stays disabled.
    void loadExtension(const QString &file, const char *entryPoint = nullptr);

    void setBusyTimeout(int milliseconds);

private:
    struct Closer
    {
        void operator()(sqlite3 *db) const;
    };
    std::unique_ptr<sqlite3, Closer> m_db;
};

} // namespace enterprise
