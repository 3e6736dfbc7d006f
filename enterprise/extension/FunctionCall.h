#pragma once

#include "enterprise/extension/ConnectionState.h"
#include "enterprise/extension/ExtensionApi.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace enterprise::ext {

// One invocation of a SQL function of the extension: its arguments, the calling
// connection with its state, and the result. Argument readers throw FunctionError for a
// value of the wrong kind.
class FunctionCall
{
public:
    FunctionCall(sqlite3_context *context, int argc, sqlite3_value **argv, ConnectionState &state)
        : m_context(context), m_argc(argc), m_argv(argv), m_state(state)
    {
    }

    ConnectionState &state() const { return m_state; }
    sqlite3 *db() const { return sqlite3_context_db_handle(m_context); }

    sqlite3_value *value(int index) const { return m_argv[index]; }
    bool isNull(int index) const;
    QString text(int index) const;    // null reads as a null QString
    QByteArray utf8(int index) const; // the argument's UTF-8 bytes, empty for null
    // The same bytes where SQLite keeps them, valid during the call: a password, of which no
    // copy should be left behind.
    QByteArrayView bytesInPlace(int index) const;
    std::optional<double> number(int index) const;

    void returnNull();
    void returnText(const QString &text);
    void returnNumber(std::optional<double> value); // integral values as integers

private:
    sqlite3_context *m_context;
    int m_argc;
    sqlite3_value **m_argv;
    ConnectionState &m_state;
};

} // namespace enterprise::ext
