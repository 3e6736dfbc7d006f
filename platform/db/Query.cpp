/*
 * Runs a translated statement, holds its result in memory and lets the caller walk and edit it one
 * record at a time. open fills m_rows through fetchAll; edit and insert set up a record in
 * m_buffer, which Field reads and writes until post moves it into the row or cancel drops it. post
 * sends the change at once through the update object or, with cached updates, marks the row for
 * applyUpdates. m_state decides whether the current record is read from the buffer or from its
 * row, so state, buffer and rows must agree before a signal lets a control read them.
 */
#include "db/Query.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/Execution.h"
#include "db/Session.h"
#include "db/UpdateSql.h"

#include <algorithm>
#include <map>

namespace kdb {

// ---------------------------------------------------------------------------------------
// Field

Field::Field(Query *query, int index, QString name, FieldType type)
    : m_query(query), m_index(index), m_name(std::move(name)), m_type(type)
{
}

// With no current record, as in a closed or empty query, the value is null; otherwise cell picks
// between the edit buffer and the stored row.
Value Field::value() const
{
    if (m_query->m_current < 0)
        return {};
    return m_query->cell(m_query->m_current, m_index);
}

// The width is looked up by this field's name in the table the update object writes to. Without an
// update object, a target table or a live connection the answer is 0, and the connection's handle
// is not touched.
int Field::maxLength() const
{
    if (m_type != FieldType::Text && m_type != FieldType::Memo)
        return 0;
    const UpdateSql *update = m_query->m_updateObject;
    const QString table = update ? update->targetTable() : QString();
    Database *db = table.isEmpty() ? nullptr : m_query->database();
    if (!db || !db->isConnected())
        return 0;
    return db->handle()->textWidths(table).value(m_name.toUpper());
}

// A posted cached insert has no values as read, so oldValuesOf gives its present ones; the record
// still being inserted is answered here with null.
Value Field::oldValue() const
{
    const int row = m_query->m_current;
    if (row < 0 || row == m_query->m_insertedRow)
        return {};
    return m_query->oldValuesOf(row).at(m_index);
}

namespace {

// Brings a value to the field's type before it enters the buffer. Empty text becomes null, as
// Oracle treats it. Blank text such as two spaces becomes null for a number or a date, but stays
// as it is in a text field.
Value convertFor(FieldType type, const Value &v)
{
    if (v.isNull())
        return v;
    switch (type) {
    case FieldType::Float:
        return v.kind() == Value::Kind::Text && v.toString().trimmed().isEmpty() ? Value() : Value(v.toDouble());
    case FieldType::DateTime:
        return v.kind() == Value::Kind::Text && v.toString().trimmed().isEmpty() ? Value() : Value(v.toDateTime());
    case FieldType::Text:
    case FieldType::Memo: {
        QString t = v.toString();
        return t.isEmpty() ? Value() : Value(std::move(t));
    }
    case FieldType::Blob: return v.toBytes().isEmpty() ? Value() : Value(v.toBytes());
    }
    return v;
}

} // namespace

// Writes to the buffer and leaves the row in m_rows alone, which is what lets cancel undo the edit
// by dropping the buffer.
void Field::setValue(const Value &v)
{
    Query &q = *m_query;
    if (q.m_state != DataSetState::Edit && q.m_state != DataSetState::Insert)
        throw UsageError(QStringLiteral("O registro não está em edição (campo %1)").arg(m_name));
    q.m_buffer[m_index] = convertFor(m_type, v);
    q.m_bufferModified[m_index] = true;
    emit q.m_notifier->recordChanged(q.m_current);
}

// Tells whether setValue ran on the field since the edit or insert began, even if it wrote the
// same value again. The flags are cleared outside those states, so the state is tested before
// indexing them.
bool Field::isModified() const
{
    const Query &q = *m_query;
    if (q.m_state != DataSetState::Edit && q.m_state != DataSetState::Insert)
        return false;
    return q.m_bufferModified.at(m_index);
}

// ---------------------------------------------------------------------------------------
// Query

Query::Query(const QString &databaseName, QObject *parent)
    : QObject(parent), m_databaseName(databaseName), m_notifier(new QueryNotifier(this))
{
}

// The database is looked up by name again because the query keeps no pointer to it, and it may no
// longer be found. Close events do not run here.
Query::~Query()
{
    if (Database *db = database())
        db->detach(this);
}

// Closing first keeps rows of the old text from standing beside the new one, and dropping the
// translation makes the next open or execSql translate again.
void Query::setSql(const QStringList &lines)
{
    close();
    m_sql = lines;
    m_translation.reset();
}

void Query::setSql(const QString &text)
{
    setSql(text.split(QLatin1Char('\n')));
}

void Query::addSql(const QString &line)
{
    close();
    m_sql << line;
    m_translation.reset();
}

// The query closes under the old name, so that close detaches it from the database it was attached
// to. The translation may stay: translation() checks the dialect on each use.
void Query::setDatabaseName(const QString &name)
{
    close();
    m_databaseName = name;
}

Database *Query::database() const
{
    return Session::defaultSession().findDatabase(m_databaseName);
}

// Replaces the value of a known name or adds a new one. Rows already fetched do not change; the
// value counts from the next open or execSql.
void Query::setParam(const QString &name, const Value &value)
{
    for (auto &p : m_paramValues) {
        if (p.first.compare(name, Qt::CaseInsensitive) == 0) {
            p.second = value;
            return;
        }
    }
    m_paramValues.emplace_back(name, value);
}

Value Query::param(const QString &name) const
{
    for (const auto &p : m_paramValues)
        if (p.first.compare(name, Qt::CaseInsensitive) == 0)
            return p.second;
    return {};
}

// Reads the names from a translation to the Oracle dialect, whatever the connection's driver, so
// it works without a database and leaves m_translation alone.
QStringList Query::paramNames() const
{
    return translateCached(sqlText(), Dialect::Oracle)->params;
}

void Query::requireOpen() const
{
    if (m_state == DataSetState::Inactive)
        throw UsageError(QStringLiteral("A consulta não está aberta"));
}

// The state is stored before the signal, so observers that ask for it see the new one.
void Query::setStateSignal(DataSetState s)
{
    m_state = s;
    emit m_notifier->stateChanged();
}

namespace {

Database &requireDatabase(const Query &q)
{
    Database *db = q.database();
    if (!db)
        throw UsageError(QStringLiteral("Banco de dados '%1' não encontrado").arg(q.databaseName()));
    return *db;
}

} // namespace

// Holds one translation at a time: asking for another dialect replaces it. Callers share
// ownership, so theirs outlives a later change of the text.
std::shared_ptr<const Translation> Query::translation(Dialect target) const
{
    if (!m_translation || m_translationTarget != target) {
        m_translation = translateCached(sqlText(), target);
        m_translationTarget = target;
    }
    return m_translation;
}

void Query::open()
{
    if (isOpen())
        return;
    // Runs before the text is translated and the parameters are bound, so the callback may still
    // set either.
    if (beforeOpen)
        beforeOpen(*this);
    Database &db = requireDatabase(*this);
    ConnectionHandle &h = db.connection();
    const auto tr = translation(h.connection().dialect());
    // A block or a script of several statements has no single result to hold, so it is refused
    // before anything runs.
    if (tr->isBlock || tr->statements.size() != 1)
        throw UsageError(QStringLiteral("O comando não retorna registros"));
    const TranslatedStatement &ts = tr->statements.front();
    const auto fetch = [&] {
        auto stmt = h.statements().acquire(ts.sql);
        bindAll(*stmt, ts);
        if (stmt->columnCount() == 0)
            throw UsageError(QStringLiteral("O comando não retorna registros"));
        fetchAll(*stmt, ts);
    };
    // A sequence value is handed out only once its draw is committed with the caller's work.
    if (ts.drawsSequence)
        runAsUnit(h.connection(), fetch);
    else
        fetch();
    // Attached after the fetch has succeeded: a failed open leaves the query inactive and
    // unattached.
    db.attach(this);
    m_current = m_rows.empty() ? -1 : 0;
    m_eof = m_rows.empty();
    setStateSignal(DataSetState::Browse);
    emit m_notifier->layoutChanged();
    emit m_notifier->currentChanged(m_current);
    if (afterOpen)
        afterOpen(*this);
}

void Query::bindAll(DriverStatement &stmt, const TranslatedStatement &ts) const
{
    bindParams(stmt, ts, [this](const QString &n) { return param(n); });
}

// Reads all rows, settles each column's type and then builds or reuses the fields. A type comes
// from the driver's declaration, else from the translator's hint, else from the first value that
// is not null.
void Query::fetchAll(DriverStatement &stmt, const TranslatedStatement &ts)
{
    const int n = stmt.columnCount();
    std::vector<std::optional<FieldType>> types(n);
    for (int c = 0; c < n; ++c) {
        types[c] = stmt.declaredType(c);
        if (!types[c] && c < int(ts.columnHints.size()) && ts.columnHints[c] != ColumnHint::None)
            types[c] = ts.columnHints[c] == ColumnHint::DateTime ? FieldType::DateTime : FieldType::Float;
    }
    m_rows.clear();
    m_deleted.clear();
    std::vector<int> dateColumns;
    for (int c = 0; c < n; ++c)
        if (types[c] == FieldType::DateTime)
            dateColumns.push_back(c);
    while (stmt.step()) {
        Row &row = m_rows.emplace_back();
        row.values.reserve(n);
        stmt.appendRow(row.values);
        // A date column may arrive as a plain number; it is wrapped as a DateTime here so that
        // readers of the row find the type the field announces.
        for (int c : dateColumns)
            if (row.values[c].isNumeric())
                row.values[c] = Value(DateTime{row.values[c].toDouble()});
    }
    // Expressions carry no declared type: the values tell.
    for (int c = 0; c < n; ++c) {
        if (types[c])
            continue;
        // Text stands when the column holds nothing but nulls or there are no rows.
        types[c] = FieldType::Text;
        for (const Row &r : m_rows) {
            const Value &v = r.values[c];
            if (v.isNull())
                continue;
            types[c] = v.isNumeric()                    ? FieldType::Float
                       : v.kind() == Value::Kind::Bytes ? FieldType::Blob
                                                        : FieldType::Text;
            break;
        }
    }
    // Reopened with the same columns, as a screen reopens its query on every search: the
    // fields stand as they are, with their new types.
    std::vector<QString> columnNames(n);
    for (int c = 0; c < n; ++c)
        columnNames[c] = stmt.columnName(c);
    // The comparison uses the names as the statement gave them, not the field names, which may
    // carry a suffix. Order counts too, so each field's index is still right.
    if (columnNames == m_columnNames && int(m_fields.size()) == n) {
        for (int c = 0; c < n; ++c)
            m_fields[c]->m_type = *types[c];
        return;
    }
    m_columnNames = columnNames;
    // Fields keep their identity (and display settings) across reopening by name.
    std::map<QString, std::unique_ptr<Field>> previous;
    // Old fields are keyed in upper case for the search below. Those the new result does not name
    // are destroyed with this map, and pointers to them become invalid.
    for (auto &f : m_fields)
        previous[f->m_name.toUpper()] = std::move(f);
    m_fields.clear();
    for (int c = 0; c < n; ++c) {
        QString name = columnNames[c];
        // Repeated names get a suffix, tested against the fields placed so far: three columns
        // called ID become ID, ID_1 and ID_2.
        for (int k = 1; findField(name); ++k)
            name = columnNames[c] + QLatin1Char('_') + QString::number(k);
        auto it = previous.find(name.toUpper());
        if (it != previous.end() && it->second) {
            it->second->m_index = c;
            it->second->m_type = *types[c];
            it->second->m_name = name;
            m_fields.push_back(std::move(it->second));
        } else {
            m_fields.push_back(std::make_unique<Field>(this, c, name, *types[c]));
        }
    }
}

// Drops the rows, an unposted edit and cached changes without sending them; beforeClose may throw
// to prevent it. The fields are kept, so the next open can reuse them.
void Query::close()
{
    if (!isOpen())
        return;
    if (beforeClose)
        beforeClose(*this);
    m_rows.clear();
    m_deleted.clear();
    m_buffer.clear();
    m_bufferModified.clear();
    m_insertedRow = -1;
    m_current = -1;
    m_eof = true;
    if (Database *db = database())
        db->detach(this);
    setStateSignal(DataSetState::Inactive);
    emit m_notifier->layoutChanged();
    if (afterClose)
        afterClose(*this);
}

// Runs the statement without touching rows, state or cursor, so the query may be open meanwhile.
// Parameters without a value bind null.
void Query::execSql()
{
    Database &db = requireDatabase(*this);
    ConnectionHandle &h = db.connection();
    const auto tr = translation(h.connection().dialect());
    m_rowsAffected = executeTranslation(h, *tr, [this](const QString &n) { return param(n); });
}

// The position is kept by number, not by key: from row 9, a result of 6 rows puts the cursor on
// row 5. Unposted edits and cached changes are lost in the close.
void Query::refresh()
{
    const int at = m_current;
    close();
    open();
    if (at >= 0 && !m_rows.empty())
        moveTo(std::min(at, recordCount() - 1));
}

// Counts the record being inserted, which already has its place in m_rows, but not cached deletes,
// which have left it.
int Query::recordCount() const
{
    return int(m_rows.size());
}

Field *Query::findField(const QString &name)
{
    for (auto &f : m_fields)
        if (f->m_name.compare(name, Qt::CaseInsensitive) == 0)
            return f.get();
    return nullptr;
}

Field &Query::fieldByName(const QString &name)
{
    if (Field *f = findField(name))
        return *f;
    throw UsageError(QStringLiteral("Campo '%1' não encontrado").arg(name));
}

// ---------------------------------------------------------------------------------------
// Navigation

void Query::setCurrent(int row)
{
    m_current = row;
    emit m_notifier->currentChanged(row);
    if (afterScroll)
        afterScroll(*this);
}

void Query::first()
{
    // As in the other moves, a record being edited is posted before the cursor leaves it, and a
    // post that throws leaves the cursor where it was.
    requireOpen();
    if (m_state != DataSetState::Browse)
        post();
    m_eof = m_rows.empty();
    setCurrent(m_rows.empty() ? -1 : 0);
}

void Query::last()
{
    requireOpen();
    if (m_state != DataSetState::Browse)
        post();
    m_eof = true;
    // With no rows this gives -1, the position of an empty query.
    setCurrent(int(m_rows.size()) - 1);
}

void Query::next()
{
    requireOpen();
    if (m_state != DataSetState::Browse)
        post();
    // At the last record the cursor stays and just m_eof is set: with 3 rows, next on row 2 keeps
    // row 2 and ends a loop that tests eof.
    if (m_current + 1 < int(m_rows.size())) {
        setCurrent(m_current + 1);
    } else {
        m_eof = true;
    }
}

void Query::prior()
{
    requireOpen();
    if (m_state != DataSetState::Browse)
        post();
    if (m_current > 0) {
        m_eof = false;
        setCurrent(m_current - 1);
    }
}

void Query::moveTo(int row)
{
    requireOpen();
    // The range is checked before the post, so a bad row number does not write the current edit.
    if (row < 0 || row >= int(m_rows.size()))
        throw UsageError(QStringLiteral("Registro %1 fora da faixa").arg(row));
    if (m_state != DataSetState::Browse)
        post();
    // Cleared even when the row is already current, as after next has run past the last record.
    m_eof = false;
    if (row != m_current)
        setCurrent(row);
}

// The one place that chooses between buffer and row. An edited record therefore shows its unposted
// values to the grids as well as to its fields.
Value Query::cell(int row, int column) const
{
    if ((m_state == DataSetState::Edit || m_state == DataSetState::Insert) && row == m_current)
        return m_buffer.at(column);
    return m_rows.at(row).values.at(column);
}

// Only a cached modification keeps separate values as read. An insert's list is empty, so the
// row's own values are returned and indexing by column stays valid.
const std::vector<Value> &Query::oldValuesOf(int row) const
{
    const Row &r = m_rows.at(row);
    if (r.change && r.change->kind == UpdateKind::Modify)
        return r.change->old;
    return r.values;
}

// ---------------------------------------------------------------------------------------
// Editing

void Query::beginEditBuffer()
{
    m_bufferModified.assign(m_fields.size(), false);
}

void Query::edit()
{
    requireOpen();
    if (m_state == DataSetState::Edit || m_state == DataSetState::Insert)
        return;
    // There is no record to copy, so editing an empty query starts a new one.
    if (m_rows.empty()) {
        insert();
        return;
    }
    if (beforeEdit)
        beforeEdit(*this);
    // The row keeps its values during the edit; they serve as the old values when post applies the
    // change.
    m_buffer = m_rows[m_current].values;
    beginEditBuffer();
    setStateSignal(DataSetState::Edit);
    if (afterEdit)
        afterEdit(*this);
}

void Query::insert()
{
    requireOpen();
    if (m_state != DataSetState::Browse)
        post();
    if (beforeInsert)
        beforeInsert(*this);
    // The new row takes the current one's place and pushes it down. append sets m_current to the
    // row count first, so the same line then inserts at the end.
    const int at = m_current < 0 ? 0 : m_current;
    Row row;
    row.values.assign(m_fields.size(), Value());
    m_rows.insert(m_rows.begin() + at, std::move(row));
    m_insertedRow = at;
    m_current = at;
    m_buffer.assign(m_fields.size(), Value());
    beginEditBuffer();
    m_eof = false;
    // Set without a signal: the controls reread on layoutChanged and must find the buffer in use,
    // while stateChanged waits until onNewRecord has filled in its defaults.
    m_state = DataSetState::Insert;
    emit m_notifier->layoutChanged();
    emit m_notifier->currentChanged(at);
    try {
        if (onNewRecord)
            onNewRecord(*this);
    } catch (...) {
        // A failing onNewRecord takes the half-made row out again before the error goes on.
        cancel();
        throw;
    }
    emit m_notifier->stateChanged();
    if (afterInsert)
        afterInsert(*this);
}

void Query::append()
{
    requireOpen();
    if (m_state != DataSetState::Browse)
        post();
    m_current = int(m_rows.size());
    insert();
}

void Query::post()
{
    requireOpen();
    if (m_state == DataSetState::Browse)
        return;
    // Sent while the state is still Edit or Insert, since setValue refuses writes otherwise, and
    // before beforePost, so that callback sees the typed text.
    emit m_notifier->aboutToPost();
    if (beforePost)
        beforePost(*this);
    const bool inserting = m_state == DataSetState::Insert;
    Row &row = m_rows[m_current];
    if (!m_cachedUpdates) {
        if (!m_updateObject)
            throw UsageError(QStringLiteral("A consulta é somente leitura"));
        // If this throws, the buffer and the state are untouched and the user can correct the
        // record or cancel.
        m_updateObject->apply(*this, m_buffer, row.values, inserting ? UpdateKind::Insert : UpdateKind::Modify);
    } else if (!row.change) {
        // Recorded on the first post alone. A value read as 5, posted as 6 and then as 7 keeps 5
        // as its old value, and an inserted record edited later remains an insert.
        row.change = std::make_unique<Change>(
            Change{inserting ? UpdateKind::Insert : UpdateKind::Modify, inserting ? std::vector<Value>{} : row.values});
    }
    row.values = std::move(m_buffer);
    m_buffer.clear();
    m_bufferModified.clear();
    m_insertedRow = -1;
    setStateSignal(DataSetState::Browse);
    emit m_notifier->recordChanged(m_current);
    if (afterPost)
        afterPost(*this);
}

void Query::cancel()
{
    if (m_state != DataSetState::Edit && m_state != DataSetState::Insert)
        return;
    if (beforeCancel)
        beforeCancel(*this);
    const bool inserting = m_state == DataSetState::Insert;
    m_buffer.clear();
    m_bufferModified.clear();
    // Controls reread the record as the rows change: it must no longer be read from the buffer.
    m_state = DataSetState::Browse;
    if (inserting) {
        m_rows.erase(m_rows.begin() + m_insertedRow);
        m_insertedRow = -1;
        // After an insert before row 2 the cursor is back on the record that was there; after an
        // append to 5 rows it goes from 5 to 4, the last one.
        m_current = std::min(m_current, int(m_rows.size()) - 1);
        m_eof = m_rows.empty();
        emit m_notifier->layoutChanged();
        emit m_notifier->currentChanged(m_current);
    }
    setStateSignal(DataSetState::Browse);
    emit m_notifier->recordChanged(m_current);
    if (afterCancel)
        afterCancel(*this);
}

void Query::remove()
{
    requireOpen();
    // A record not yet posted exists in memory alone, so removing it is the same as cancelling it.
    if (m_state == DataSetState::Insert) {
        cancel();
        return;
    }
    if (m_rows.empty())
        throw UsageError(QStringLiteral("Não há registro para excluir"));
    if (beforeDelete)
        beforeDelete(*this);
    // The unposted edit is dropped so that the row is deleted by its stored values.
    if (m_state == DataSetState::Edit) {
        m_buffer.clear();
        m_bufferModified.clear();
        m_state = DataSetState::Browse;
    }
    Row &row = m_rows[m_current];
    if (!m_cachedUpdates) {
        if (!m_updateObject)
            throw UsageError(QStringLiteral("A consulta é somente leitura"));
        m_updateObject->apply(*this, row.values, row.values, UpdateKind::Delete);
    } else if (!row.change || row.change->kind != UpdateKind::Insert) {
        // Keeps the values as read, by which applyUpdates will delete the record. A cached insert
        // leaves no trace, as the database has not received it.
        m_deleted.push_back(row.change ? std::move(row.change->old) : std::move(row.values));
    }
    m_rows.erase(m_rows.begin() + m_current);
    m_current = std::min(m_current, int(m_rows.size()) - 1);
    m_eof = m_rows.empty();
    emit m_notifier->stateChanged();
    emit m_notifier->layoutChanged();
    emit m_notifier->currentChanged(m_current);
    if (afterDelete)
        afterDelete(*this);
}

// ---------------------------------------------------------------------------------------
// Cached updates

void Query::setCachedUpdates(bool on)
{
    if (on == m_cachedUpdates)
        return;
    // Leaving cached mode with marked rows or kept deletes would strand them, as post then writes
    // directly.
    if (!on && updatesPending())
        throw UsageError(QStringLiteral("Há alterações pendentes na consulta"));
    m_cachedUpdates = on;
}

// Counts posted changes; a record still in the buffer does not count until post.
bool Query::updatesPending() const
{
    if (!m_deleted.empty())
        return true;
    return std::any_of(m_rows.begin(), m_rows.end(), [](const Row &r) { return r.change != nullptr; });
}

// Sends the cached changes in row order, deletes first, so a new record may reuse the key of a
// deleted one. It opens no transaction here and leaves the marks in place: after a rollback the
// same changes can be sent again, and commitUpdates clears them.
void Query::applyUpdates()
{
    requireOpen();
    if (m_state != DataSetState::Browse)
        post();
    if (!m_updateObject)
        throw UsageError(QStringLiteral("A consulta não tem objeto de atualização"));
    for (const auto &old : m_deleted)
        m_updateObject->apply(*this, old, old, UpdateKind::Delete);
    for (const Row &r : m_rows) {
        if (!r.change)
            continue;
        m_updateObject->apply(*this, r.values, r.change->kind == UpdateKind::Insert ? r.values : r.change->old,
                              r.change->kind);
    }
}

// Takes the present values as the new base and sends nothing to the database. Call it once the
// applied changes are committed, since cancelUpdates can no longer undo them afterwards.
void Query::commitUpdates()
{
    m_deleted.clear();
    for (Row &r : m_rows)
        r.change.reset();
}

void Query::cancelUpdates()
{
    if (!isOpen())
        return;
    // A record in the buffer has no change mark yet, so it has to be cancelled on its own.
    cancel();
    // Runs from the end so that erasing a row does not shift those still to be visited.
    for (int i = int(m_rows.size()) - 1; i >= 0; --i) {
        Row &r = m_rows[i];
        if (!r.change)
            continue;
        if (r.change->kind == UpdateKind::Insert) {
            m_rows.erase(m_rows.begin() + i);
        } else {
            r.values = std::move(r.change->old);
            r.change.reset();
        }
    }
    // Deleted records return at the end, since their former positions were not kept.
    for (auto &old : m_deleted)
        m_rows.push_back(Row{std::move(old), nullptr});
    m_deleted.clear();
    m_current = m_rows.empty() ? -1 : std::clamp(m_current, 0, int(m_rows.size()) - 1);
    m_eof = m_rows.empty();
    emit m_notifier->layoutChanged();
    emit m_notifier->currentChanged(m_current);
}

} // namespace kdb
