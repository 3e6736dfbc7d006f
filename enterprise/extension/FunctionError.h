#pragma once

#include <QString>

#include <stdexcept>

namespace enterprise::ext {

// Ends a SQL function with an error: the message exactly as the caller sees it (Oracle
// codes first where the error stands for one) and the SQLite result code to report.
class FunctionError : public std::runtime_error
{
public:
    explicit FunctionError(const QString &message, int code = 1 /* SQLITE_ERROR */)
        : std::runtime_error(message.toStdString()), m_code(code)
    {
    }
    int code() const { return m_code; }

private:
    int m_code;
};

} // namespace enterprise::ext
