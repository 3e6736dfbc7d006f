#pragma once

#include <QString>

#include <stdexcept>

// The engine's types stay visible even inside a library built with hidden visibility, so
// an error thrown in one module is caught by its type in another.
#define KDB_EXPORT __attribute__((visibility("default")))

namespace kdb {

// Base of every error the engine throws. what() is the message as UTF-8.
class KDB_EXPORT Error : public std::runtime_error
{
public:
    explicit Error(const QString &message) : std::runtime_error(message.toStdString()), m_message(message) {}
    ~Error() override;
    const QString &message() const { return m_message; }

private:
    QString m_message;
};

// An error reported by the database itself: the raw message exactly as the database gave
// it and its native code (SQLite's extended result code, a SQLSTATE for a server). The
// statement text is never part of it: it may hold a password.
class KDB_EXPORT DatabaseError : public Error
{
public:
    DatabaseError(const QString &rawMessage, int code) : Error(rawMessage), m_code(code) {}
    // A server's error: its five-character SQLSTATE ("23505") is kept as given.
    DatabaseError(const QString &rawMessage, int code, const QString &sqlState)
        : Error(rawMessage), m_code(code), m_sqlState(sqlState)
    {
    }
    int code() const { return m_code; }
    // Empty for SQLite, whose codes are its extended result codes.
    const QString &sqlState() const { return m_sqlState; }

private:
    int m_code;
    QString m_sqlState;
};

// A write that conflicts with what others did. Callers catch it to tell the user, reread
// or retry; the raw message and code stay as the database gave them.
class KDB_EXPORT ConflictError : public DatabaseError
{
public:
    using DatabaseError::DatabaseError;
};

// A unique key or primary key already taken.
class KDB_EXPORT UniqueViolation : public ConflictError
{
public:
    using ConflictError::ConflictError;
};

// The record was changed or deleted by another user since it was read: the write found no
// row as it was read.
class KDB_EXPORT RecordChangedError : public ConflictError
{
public:
    RecordChangedError();
};

// Connecting failed: missing file, not a database, wrong user or password, unknown driver.
class KDB_EXPORT ConnectionError : public DatabaseError
{
public:
    using DatabaseError::DatabaseError;
};

// The connection to a server was lost (a restart, a network fault). Outside a transaction
// the engine connects again on the next statement; a transaction in progress is lost.
class KDB_EXPORT ConnectionLost : public ConnectionError
{
public:
    using ConnectionError::ConnectionError;
};

// A statement the dialect translator cannot carry over; the message names the construct.
class KDB_EXPORT TranslationError : public Error
{
public:
    using Error::Error;
};

// A value that cannot be converted to the kind asked for.
class KDB_EXPORT ConversionError : public Error
{
public:
    using Error::Error;
};

// Misuse of a component: a field that does not exist, an operation in the wrong state,
// a handle of another session.
class KDB_EXPORT UsageError : public Error
{
public:
    using Error::Error;
};

} // namespace kdb
