#include "enterprise/demo/DemoTarget.h"

#include "enterprise/SqliteConnection.h"

#include <QStringList>

namespace enterprise::demo {

namespace {

class SqliteRowWriter final : public DemoRowWriter
{
public:
    explicit SqliteRowWriter(SqliteStatement stmt) : m_stmt(std::move(stmt)) {}

    void bindNull(int index) override { m_stmt.bindNull(index); }
    void bindInt(int index, qint64 value) override { m_stmt.bindInt(index, value); }
    void bindDouble(int index, double value) override { m_stmt.bindDouble(index, value); }
    void bindText(int index, const QString &value) override { m_stmt.bindText(index, value); }
    void bindBlob(int index, const QByteArray &value) override { m_stmt.bindBlob(index, value); }
    // Dates are day numbers on SQLite.
    void bindDate(int index, double dayNumber) override { m_stmt.bindDouble(index, dayNumber); }
    void execute() override { m_stmt.execute(); }

private:
    SqliteStatement m_stmt;
};

class SqliteDemoTarget final : public DemoTarget
{
public:
    explicit SqliteDemoTarget(SqliteConnection &db) : m_db(db) {}

    // A demo plant's history is made up, not recorded at a gate: it loads with the movements'
    // audit triggers off (they need the extension, which the generator does not load).
    void begin() override
    {
        m_db.exec(QStringLiteral("PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF; BEGIN"));
        SqliteStatement triggers = m_db.prepare(QStringLiteral(
            R"(SELECT name, sql FROM sqlite_schema WHERE type = 'trigger' AND tbl_name = 'KERVO_PEC.CONTROLE_VEICULO')"));
        QStringList names;
        while (triggers.step()) {
            names.append(triggers.column(0).toString());
            m_triggers.append(triggers.column(1).toString());
        }
        for (const QString &name : std::as_const(names))
            m_db.exec(QStringLiteral(R"(DROP TRIGGER "%1")").arg(name));
    }

    std::unique_ptr<DemoRowWriter> inserter(const QString &table, const QStringList &columns) override
    {
        QStringList binds;
        for (int i = 1; i <= columns.size(); ++i)
            binds.append(QStringLiteral("?%1").arg(i));
        return std::make_unique<SqliteRowWriter>(
            m_db.prepare(QStringLiteral(R"(INSERT INTO "%1" (%2) VALUES (%3))")
                             .arg(table, columns.join(QStringLiteral(", ")), binds.join(QStringLiteral(", ")))));
    }

    void setNextValue(const QString &sequence, qint64 next) override
    {
        SqliteStatement update = m_db.prepare(
            QStringLiteral(R"(UPDATE "KERVO.SEQUENCIA" SET PROXIMO_VALOR = ?1 WHERE NOME_SEQUENCIA = ?2)"));
        update.bindInt(1, next);
        update.bindText(2, sequence);
        update.execute();
    }

    void finish() override
    {
        // Statistics, so the planner picks the gatehouse's indexes as the plant grows.
        m_db.exec(QStringLiteral("ANALYZE"));
        for (const QString &trigger : std::as_const(m_triggers))
            m_db.exec(trigger);
        // The plant runs in write-ahead-log mode, as every enterprise database does.
        m_db.exec(QStringLiteral("COMMIT; PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL"));
    }

private:
    SqliteConnection &m_db;
    QStringList m_triggers;
};

} // namespace

std::unique_ptr<DemoTarget> sqliteDemoTarget(SqliteConnection &db)
{
    return std::make_unique<SqliteDemoTarget>(db);
}

} // namespace enterprise::demo
