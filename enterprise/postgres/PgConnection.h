#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <memory>
#include <stdexcept>

struct pg_conn;
struct pg_result;

namespace enterprise {

// A failure reported by a PostgreSQL server or by libpq: the SQLSTATE (empty when the
// connection itself failed), the primary message and the detail. what() gives
// "SQLSTATE: message" with the detail on a line of its own, as the server reports it.
class PgError : public std::runtime_error
{
public:
    PgError(const QString &sqlState, const QString &message, const QString &detail = {});

    QString sqlState() const { return m_sqlState; }
    QString message() const { return m_message; }
    QString text() const { return QString::fromUtf8(what()); }

private:
    QString m_sqlState;
    QString m_message;
};

// libpq's objects in owning handles (closed by libpq's own calls, in the .cpp).
struct PgResultClear
{
    void operator()(pg_result *result) const;
};
using PgResultHandle = std::unique_ptr<pg_result, PgResultClear>;
struct PgConnFinish
{
    void operator()(pg_conn *conn) const;
};

// The rows of one statement, read by row and column. Null cells are null QVariants; the
// rest are the server's text, or the bytes of a bytea.
class PgRows
{
public:
    explicit PgRows(PgResultHandle result) : m_result(std::move(result)) {}
    PgRows(PgRows &&other) noexcept = default;
    PgRows &operator=(PgRows &&) = delete;
    PgRows(const PgRows &) = delete;

    int count() const;
    int columns() const;
    QVariant value(int row, int column) const;

private:
    PgResultHandle m_result;
};

// A raw libpq connection, for building and filling enterprise databases and for the tests:
// not the engine's driver. Parameters travel apart from the SQL text ($1, $2 …): a
// QByteArray as binary, a QDateTime/QDate as an ISO timestamp, numbers and texts as text.
// Failures throw PgError. Closed when it goes.
class PgConnection
{
public:
    // conninfo as libpq reads it ("host=… port=… user=… dbname=…", or a URI); database,
    // user and password, when given, replace what conninfo says. The password file
    // (PGPASSFILE) and the other PG* variables apply as libpq applies them.
    explicit PgConnection(const QString &conninfo, const QString &database = {}, const QString &user = {},
                          const QString &password = {});
    ~PgConnection();
    PgConnection(const PgConnection &) = delete;
    PgConnection &operator=(const PgConnection &) = delete;

    pg_conn *handle() const { return m_conn.get(); }

    // Statements without parameters; several may be separated by semicolons.
    void exec(const QString &sql);
    PgRows query(const QString &sql, const QVariantList &params = {});
    // First column of the first row (a null QVariant when there is no row).
    QVariant scalar(const QString &sql, const QVariantList &params = {});

    // COPY … FROM STDIN: start, send data in any pieces, finish (throws on a refused row).
    void beginCopy(const QString &copySql);
    void putCopyData(const QByteArray &data);
    void endCopy();

    QString quotedIdentifier(const QString &name) const;
    QString quotedLiteral(const QString &text) const;
    // The server's SCRAM-SHA-256 verifier of a password, made here: the password itself
    // never reaches the server's statement text or logs.
    QString scramVerifier(const QString &user, const QString &password) const;

private:
    [[noreturn]] void throwConnectionError() const;
    // The result when it has the status expected; else its error, thrown.
    PgResultHandle checked(pg_result *result, int expected) const;

    std::unique_ptr<pg_conn, PgConnFinish> m_conn;
};

} // namespace enterprise
