#include "db/Transaction.h"

#include "db/Database.h"

namespace kdb {

Transaction::Transaction(Database &db) : m_db(db)
{
    m_db.startTransaction();
}

Transaction::~Transaction()
{
    if (m_committed)
        return;
    try {
        m_db.rollback();
    } catch (...) {
        // Nothing more can be done here; the error that brought us here is the one to report.
    }
}

void Transaction::commit()
{
    m_db.commit();
    m_committed = true;
}

} // namespace kdb
