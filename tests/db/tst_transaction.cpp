// The transaction guard and the conflict kinds a save path catches.
#include "tests/support/TestDatabase.h"

#include "db/DbError.h"
#include "db/Transaction.h"

#include <QtTest>

// Checks two promises a save path relies on: a Transaction guard that goes out of scope without
// commit() undoes its work, and a refused write arrives as an exception of its own type. Each test
// builds its own TestDatabase, so the expected counts start from the number given to addItems().
class TestTransaction : public QObject
{
    Q_OBJECT

private slots:
    void guardRollsBackUnlessCommitted();
    void guardRollsBackAfterAFailedStep();
    void takenKeyIsAUniqueViolation();
    void changedRecordIsAConflictOfItsOwn();
};

namespace {

// The query finds its connection by database name, so it counts over the same connection the test
// writes on.
double countItems(kdb::Database &db)
{
    kdb::Query q(db.databaseName());
    q.setSql(QStringLiteral("select count(*) from TESTE_UI"));
    q.open();
    return q.field(0).asFloat();
}

void insertItem(kdb::Database &db, int code)
{
    kdb::Query q(db.databaseName());
    q.setSql(QStringLiteral("insert into TESTE_UI (CODIGO, NOME) values (:c, 'NOVO')"));
    q.setParam(QStringLiteral("c"), code);
    q.execSql();
}

} // namespace

void TestTransaction::guardRollsBackUnlessCommitted()
{
    TestDatabase t;
    t.addItems(2);
    {
        // The inner braces are part of the test: the guard's destructor runs at the closing one,
        // before the checks below. Row 10 is undone, so the count is 2 again.
        kdb::Transaction tx(t.database());
        insertItem(t.database(), 10);
        QVERIFY(t.database().inTransaction());
    }
    QVERIFY(!t.database().inTransaction());
    QCOMPARE(countItems(t.database()), 2.0);
    {
        kdb::Transaction tx(t.database());
        insertItem(t.database(), 11);
        tx.commit();
        QVERIFY(tx.isCommitted());
    }
    // Two rows from addItems() plus row 11 make 3; row 10 is not among them.
    QCOMPARE(t.stored(QStringLiteral("select count(*) from TESTE_UI")).toDouble(), 3.0);
    // One at a time on a connection.
    kdb::Transaction outer(t.database());
    // outer still holds the connection's transaction here, so a second guard must be refused on
    // construction.
    QVERIFY_THROWS_EXCEPTION(kdb::UsageError, kdb::Transaction(t.database()));
}

void TestTransaction::guardRollsBackAfterAFailedStep()
{
    TestDatabase t;
    t.addItems(2);
    try {
        kdb::Transaction tx(t.database());
        insertItem(t.database(), 20);
        // Row 20 went in before this failure and must go with it. Unwinding destroys tx before the
        // handler is entered, so the transaction is already over at the checks below.
        insertItem(t.database(), 1); // taken
        tx.commit();
        QFAIL("the taken key was accepted");
    } catch (const kdb::DatabaseError &) {
    }
    QVERIFY(!t.database().inTransaction());
    QCOMPARE(countItems(t.database()), 2.0);
    insertItem(t.database(), 21); // the connection goes on outside any transaction
    QCOMPARE(t.stored(QStringLiteral("select count(*) from TESTE_UI")).toDouble(), 3.0);
}

void TestTransaction::takenKeyIsAUniqueViolation()
{
    TestDatabase t;
    t.addItems(1);
    try {
        insertItem(t.database(), 1);
        QFAIL("the taken key was accepted");
    } catch (const kdb::UniqueViolation &e) {
        QVERIFY(!e.message().isEmpty());
    }
}

void TestTransaction::changedRecordIsAConflictOfItsOwn()
{
    TestDatabase t;
    t.addItems(3);
    std::unique_ptr<kdb::Query> items = t.openItems();
    items->first();
    items->edit();
    items->fieldByName(QStringLiteral("NOME")).setValue(kdb::Value(QStringLiteral("MEU")));
    items->post();
    // Another user deletes the row in the meantime.
    kdb::Database other;
    other.setDatabaseName(QStringLiteral("Outro"));
    // Same database, second connection: the name "Outro" is what sends the delete past the
    // connection that holds the edit.
    other.setParams(t.database().params().lines);
    other.open();
    kdb::Query del(QStringLiteral("Outro"));
    del.setSql(QStringLiteral("delete from TESTE_UI where CODIGO = 1"));
    del.execSql();
    // The edited row is gone, so the update has nothing to change. That must be told apart from
    // other database errors, and applyUpdates() must leave no transaction open behind it.
    QVERIFY_THROWS_EXCEPTION(kdb::RecordChangedError, t.database().applyUpdates({items.get()}));
    QVERIFY(!t.database().inTransaction());
}

QTEST_GUILESS_MAIN(TestTransaction)
#include "tst_transaction.moc"
