/*
 * Loads the demo plant into PostgreSQL through COPY. Each row writer formats its cells as text and
 * appends finished rows to its table's shared buffer; the target counts the bytes and, past a
 * limit, sends the buffers with parent tables first. begin() opens the transaction and takes away
 * the audit trigger and the plain indexes; finish() sends the remaining rows, puts both back and
 * commits. Writers refer to the target and its buffers, so they must not outlive it.
 */
#include "enterprise/demo/PostgresDemoTarget.h"

#include "db/DayNumber.h"
#include "enterprise/postgres/PgConnection.h"

#include <QList>

#include <map>
#include <stdexcept>
#include <vector>

namespace enterprise::demo {

namespace {

// Parents before children, so every batch satisfies the foreign keys.
const char *const kTableOrder[] = {"KERVO_FIS.EMPRESA",
                                   "KERVO.USUARIO_EMPRESA",
                                   "KERVO_VEN.TIPO_ENTIDADE",
                                   "KERVO_VEN.ENTIDADE",
                                   "KERVO_VEN.RELACIONAMENTO_ENTIDADE",
                                   "KERVO_VEN.TRANSPORTADORA",
                                   "KERVO_FRO.PROPRIETARIO",
                                   "KERVO_FRO.MARCA",
                                   "KERVO_FRO.TIPO_EQUIPAMENTO",
                                   "KERVO_FRO.MODELO",
                                   "KERVO_FRO.EQUIPAMENTO",
                                   "KERVO_RH.FUNCIONARIO",
                                   "KERVO_PEC.CONTROLE_VEICULO",
                                   "KERVO_PEC.PESAGEM"};

// Counted over all tables together, not for each one.
constexpr qsizetype kFlushBytes = qsizetype(16) * 1024 * 1024;

// Quotes schema and table separately, because quoting the whole would make the dot part of one
// name. The name must contain a dot.
QString pgName(const PgConnection &db, const QString &oracleName)
{
    const qsizetype dot = oracleName.indexOf(QLatin1Char('.'));
    return db.quotedIdentifier(oracleName.left(dot)) + QLatin1Char('.') + db.quotedIdentifier(oracleName.mid(dot + 1));
}

// A value in COPY's text format. Bindings stay until bound again, as a statement's do.
QByteArray copyText(const QString &text)
{
    // Doubling the backslash also keeps a text that reads \N from being taken for NULL. Going byte
    // by byte is sound because UTF-8 never uses these ASCII values inside a longer character.
    QByteArray out;
    const QByteArray utf8 = text.toUtf8();
    out.reserve(utf8.size());
    for (const char c : utf8) {
        switch (c) {
        case '\\': out.append("\\\\"); break;
        case '\n': out.append("\\n"); break;
        case '\r': out.append("\\r"); break;
        case '\t': out.append("\\t"); break;
        default: out.append(c);
        }
    }
    return out;
}

struct TableBuffer
{
    QString table;
    QStringList columns;
    QByteArray rows;
};

class PostgresDemoTarget;

class PostgresRowWriter final : public DemoRowWriter
{
public:
    // Cells start as \N, COPY's mark for NULL, so a column that is never bound is stored as NULL.
    PostgresRowWriter(PostgresDemoTarget &target, TableBuffer &buffer)
        : m_target(target), m_buffer(buffer), m_cells(buffer.columns.size(), QByteArray("\\N"))
    {
    }

    void bindNull(int index) override { cell(index) = QByteArrayLiteral("\\N"); }
    void bindInt(int index, qint64 value) override { cell(index) = QByteArray::number(value); }
    // Seventeen significant digits are enough to read back exactly the same double.
    void bindDouble(int index, double value) override { cell(index) = QByteArray::number(value, 'g', 17); }
    void bindText(int index, const QString &value) override
    {
        cell(index) = value.isNull() ? QByteArrayLiteral("\\N") : copyText(value);
    }
    // The literal puts two backslashes and an x in the stream; COPY reduces them to \x, which
    // opens bytea's hex form. Bytes FF D8 travel as \\xffd8. An empty array that is not null stays
    // an empty value.
    void bindBlob(int index, const QByteArray &value) override
    {
        cell(index) = value.isNull() ? QByteArrayLiteral("\\N") : QByteArrayLiteral("\\\\x") + value.toHex();
    }
    void bindDate(int index, double dayNumber) override
    {
        cell(index) = kdb::dateTimeOfDayNumber(dayNumber).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toLatin1();
    }
    void execute() override;

private:
    QByteArray &cell(int index)
    {
        if (index < 1 || index > int(m_cells.size()))
            throw std::out_of_range("demo row: no such column");
        return m_cells[std::size_t(index - 1)];
    }

    PostgresDemoTarget &m_target;
    TableBuffer &m_buffer;
    std::vector<QByteArray> m_cells;
};

class PostgresDemoTarget final : public DemoTarget
{
public:
    explicit PostgresDemoTarget(PgConnection &db) : m_db(db) {}

    void begin() override
    {
        // SET LOCAL ends with the transaction, so the connection gets its own settings back. The
        // larger work memory serves the index builds in finish().
        m_db.exec(QStringLiteral("BEGIN; SET LOCAL synchronous_commit = off;"
                                 "SET LOCAL maintenance_work_mem = '256MB'"));
        // A demo plant's history is made up, not recorded at a gate: no audit trail for it.
        m_db.exec(QStringLiteral(R"(ALTER TABLE "KERVO_PEC"."CONTROLE_VEICULO" DISABLE TRIGGER audita)"));
        // The indexes that back no constraint are built once at the end, from all the rows,
        // rather than row by row; the pending-plate index checks its rule when rebuilt.
        const PgRows indexes = m_db.query(
            QStringLiteral("SELECT format('%I.%I', n.nspname, c.relname), pg_get_indexdef(c.oid)"
                           "  FROM pg_index i JOIN pg_class c ON c.oid = i.indexrelid"
                           "  JOIN pg_namespace n ON n.oid = c.relnamespace"
                           " WHERE n.nspname LIKE 'KERVO%'"
                           "   AND NOT EXISTS (SELECT 1 FROM pg_constraint k WHERE k.conindid = i.indexrelid)"));
        // Each definition is saved before its index is dropped, as the catalogue no longer has it
        // afterwards.
        for (int row = 0; row < indexes.count(); ++row) {
            m_indexes.append(indexes.value(row, 1).toString());
            m_db.exec(QStringLiteral("DROP INDEX ") + indexes.value(row, 0).toString());
        }
    }

    std::unique_ptr<DemoRowWriter> inserter(const QString &table, const QStringList &columns) override
    {
        // A std::map never moves its elements, so the references held by earlier writers stay
        // valid when another table is added.
        TableBuffer &buffer = m_buffers[table];
        if (buffer.table.isEmpty()) {
            buffer.table = table;
            buffer.columns = columns;
        } else if (buffer.columns != columns) {
            // The buffer goes out under a single column list, so rows laid out differently cannot
            // share it.
            throw std::logic_error("demo rows of one table with other columns");
        }
        return std::make_unique<PostgresRowWriter>(*this, buffer);
    }

    void setNextValue(const QString &sequence, qint64 next) override
    {
        // With false, the next nextval returns the given number itself: after 5001 it yields 5001,
        // not 5002. PostgreSQL does not undo setval on a rollback.
        m_db.query(QStringLiteral("SELECT setval($1, $2, false)"), {pgName(m_db, sequence), next});
    }

    void finish() override
    {
        // The remaining rows must be in before the indexes are built, or they would be added to
        // them one by one.
        flush();
        for (const QString &index : std::as_const(m_indexes))
            m_db.exec(index);
        m_db.exec(QStringLiteral(R"(ALTER TABLE "KERVO_PEC"."CONTROLE_VEICULO" ENABLE TRIGGER audita)"));
        m_db.exec(QStringLiteral("COMMIT"));
        // Statistics, so the planner picks the gatehouse's indexes from the start.
        m_db.exec(QStringLiteral("ANALYZE"));
    }

    // Called after a row is complete, since the flush may send and empty the very buffer it was
    // added to.
    void rowAdded(qsizetype bytes)
    {
        m_pending += bytes;
        if (m_pending >= kFlushBytes)
            flush();
    }

private:
    // A flush can fall between any two rows, so callers must add a parent row before the rows that
    // refer to it.
    void flush()
    {
        for (const char *table : kTableOrder)
            if (auto it = m_buffers.find(QString::fromLatin1(table)); it != m_buffers.end())
                send(it->second);
        // Catches tables that the fixed order does not name; buffers already sent are empty by now
        // and are passed over.
        for (auto &[name, buffer] : m_buffers)
            send(buffer);
        m_pending = 0;
    }

    void send(TableBuffer &buffer)
    {
        if (buffer.rows.isEmpty())
            return;
        QStringList columns;
        for (const QString &column : buffer.columns)
            columns.append(m_db.quotedIdentifier(column));
        m_db.beginCopy(QStringLiteral("COPY %1 (%2) FROM STDIN")
                           .arg(pgName(m_db, buffer.table), columns.join(QStringLiteral(", "))));
        m_db.putCopyData(buffer.rows);
        m_db.endCopy();
        // Only the rows go; the table name and columns stay for the writers still using this
        // buffer.
        buffer.rows.clear();
    }

    PgConnection &m_db;
    std::map<QString, TableBuffer> m_buffers;
    QStringList m_indexes; // their definitions, dropped during the load
    qsizetype m_pending = 0;
};

// Defined down here because it needs the complete target class. Cells "7" and \N make a row of 1 +
// 1 + 2 + 1 = 5 bytes, counting the tab and the line end. The cells are not reset, so the next row
// repeats what is not bound again.
void PostgresRowWriter::execute()
{
    const qsizetype before = m_buffer.rows.size();
    for (std::size_t i = 0; i < m_cells.size(); ++i) {
        if (i > 0)
            m_buffer.rows.append('\t');
        m_buffer.rows.append(m_cells[i]);
    }
    m_buffer.rows.append('\n');
    m_target.rowAdded(m_buffer.rows.size() - before);
}

} // namespace

std::unique_ptr<DemoTarget> postgresDemoTarget(PgConnection &db)
{
    return std::make_unique<PostgresDemoTarget>(db);
}

} // namespace enterprise::demo
