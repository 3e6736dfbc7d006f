#pragma once

namespace kdb {

class Database;

// A transaction on a connection for the life of a scope: started by the constructor, rolled
// back by the destructor unless commit() succeeded, so every path that leaves early (a
// failed apply, a validation, an exception) leaves the database as it was.
class Transaction
{
public:
    // Throws UsageError when the connection is already inside a transaction.
    explicit Transaction(Database &db);
    // Rolls back when not committed; never throws.
    ~Transaction();

    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    // Throws what the commit throws; the transaction is then rolled back by the destructor.
    void commit();
    bool isCommitted() const { return m_committed; }

private:
    Database &m_db;
    bool m_committed = false;
};

} // namespace kdb
