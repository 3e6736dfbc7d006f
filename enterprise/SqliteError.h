#pragma once

#include <QString>

#include <stdexcept>

namespace enterprise {

// A failure of the raw SQLite layer used to build and fill enterprise databases: the
// database's own message and its extended result code. Statement texts are never part of
// it, since they may carry a password.
class SqliteError : public std::runtime_error
{
public:
    SqliteError(const QString &message, int code)
        : std::runtime_error(message.toStdString()), m_message(message), m_code(code)
    {
    }
    const QString &message() const { return m_message; }
    int code() const { return m_code; }

private:
    QString m_message;
    int m_code;
};

} // namespace enterprise
