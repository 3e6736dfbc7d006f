#pragma once

#include "enterprise/extension/ExtensionApi.h"

#include <QString>

#include <memory>
#include <optional>

namespace enterprise::ext {

// A statement the extension runs on the connection that called it, finalized when it
// goes. Failures throw FunctionError carrying the database's message and code.
class Statement
{
public:
    Statement(sqlite3 *db, const char *sql);
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    void bindText(int index, const QString &value); // a null QString binds NULL
    void bindNumber(int index, std::optional<double> value);
    void bindValue(int index, sqlite3_value *value);

    bool step();
    // Steps to the end, each step checked: a write statement's own commit (outside a
    // transaction) happens there, and a failed one must not go unseen.
    void finish();

    bool isNull(int column) const;
    double number(int column) const;
    qint64 integer(int column) const;
    QString text(int column) const;

private:
    [[noreturn]] void fail() const;

    struct Finalizer
    {
        void operator()(sqlite3_stmt *stmt) const;
    };

    sqlite3 *m_db;
    std::unique_ptr<sqlite3_stmt, Finalizer> m_stmt;
};

} // namespace enterprise::ext
