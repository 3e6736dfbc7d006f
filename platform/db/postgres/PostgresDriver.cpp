#include "db/ConnectionParameters.h"
#include "db/DayNumber.h"
#include "db/DbError.h"
#include "db/Driver.h"
#include "db/PgHandles.h"
#include "db/PostgresRuntime.h"
#include "db/RoleProof.h"
#include "db/Secret.h"

#include <QDate>
#include <QRegularExpression>
#include <QSysInfo>
#include <QTimeZone>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include <libpq-fe.h>
#include <poll.h>

namespace kdb {

namespace {

// Type OIDs of the built-in types the driver converts (pg_type.h).
enum : Oid {
    BoolOid = 16,
    ByteaOid = 17,
    Int8Oid = 20,
    Int2Oid = 21,
    Int4Oid = 23,
    TextOid = 25,
    OidOid = 26,
    Float4Oid = 700,
    Float8Oid = 701,
    BpcharOid = 1042,
    VarcharOid = 1043,
    DateOid = 1082,
    TimestampOid = 1114,
    TimestamptzOid = 1184,
    NumericOid = 1700,
};

// SQLSTATE as PostgreSQL packs it into an integer: six bits a character.
int packSqlState(const QByteArray &state)
{
    int code = 0;
    for (int i = 0; i < state.size() && i < 5; ++i)
        code += ((state.at(i) - '0') & 0x3F) << (6 * i);
    return code;
}

[[noreturn]] void throwResultError(const PGresult *res, PGconn *conn)
{
    const char *state = res ? PQresultErrorField(res, PG_DIAG_SQLSTATE) : nullptr;
    const char *primary = res ? PQresultErrorField(res, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
    const QByteArray sqlState = state ? QByteArray(state) : QByteArray("08006");
    const QString message = primary ? QString::fromUtf8(primary) : QString::fromUtf8(PQerrorMessage(conn)).trimmed();
    const int code = packSqlState(sqlState);
    const QString s = QString::fromLatin1(sqlState);
    if (sqlState == "23505")
        throw UniqueViolation(message, code, s);
    throw DatabaseError(message, code, s);
}

[[noreturn]] void refuseNul()
{
    throw UsageError(QStringLiteral("O comando SQL tem texto após o seu fim (caractere nulo ou "
                                    "um segundo comando): nada foi executado"));
}

// Days since 30/12/1899 of "YYYY-MM-DD[ HH:MM:SS[.ffffff]][+zz][ BC]" as the server prints
// dates and timestamps with DateStyle ISO; the offset of a timestamptz is left out, since
// the session's zone is the local one.
double daysOf(const char *s, int length)
{
    auto num = [&](int from, int count) {
        int v = 0;
        for (int i = from; i < from + count && i < length; ++i)
            v = v * 10 + (s[i] - '0');
        return v;
    };
    int yearDigits = 0;
    while (yearDigits < length && s[yearDigits] >= '0' && s[yearDigits] <= '9')
        ++yearDigits;
    int year = num(0, yearDigits);
    if (length >= 3 && s[length - 3] == ' ' && s[length - 2] == 'B' && s[length - 1] == 'C')
        year = 1 - year;
    const int p = yearDigits + 1;
    const QDate date(year, num(p, 2), num(p + 3, 2));
    const int seconds =
        length >= p + 14 && s[p + 5] == ' ' ? num(p + 6, 2) * 3600 + num(p + 9, 2) * 60 + num(p + 12, 2) : 0;
    return dayNumberOf(date, seconds, 86400);
}

QByteArray timestampText(double days)
{
    const auto [date, seconds] = splitDayNumber(days, 86400);
    if (!date.isValid())
        throw ConversionError(QStringLiteral("Data fora do intervalo: %1").arg(days));
    const int year = date.year();
    QByteArray text = QByteArray::number(std::abs(year > 0 ? year : year - 1)).rightJustified(4, '0');
    text += '-' + QByteArray::number(date.month()).rightJustified(2, '0') + '-' +
            QByteArray::number(date.day()).rightJustified(2, '0') + ' ' +
            QByteArray::number(seconds / 3600).rightJustified(2, '0') + ':' +
            QByteArray::number(seconds / 60 % 60).rightJustified(2, '0') + ':' +
            QByteArray::number(seconds % 60).rightJustified(2, '0');
    if (year < 0)
        text += " BC";
    return text;
}

QByteArray numberText(double v)
{
    if (std::isnan(v))
        return "NaN";
    if (std::isinf(v))
        return v < 0 ? "-Infinity" : "Infinity";
    return QByteArray::number(v, 'g', QLocale::FloatingPointShortest);
}

QByteArray byteaOf(const char *s, int length)
{
    // Hex output, "\x0a1b…", the server's default since 9.0.
    if (length >= 2 && s[0] == '\\' && s[1] == 'x')
        return QByteArray::fromHex(QByteArray::fromRawData(s + 2, length - 2));
    size_t n = 0;
    unsigned char *raw = PQunescapeBytea(reinterpret_cast<const unsigned char *>(s), &n);
    QByteArray out(reinterpret_cast<const char *>(raw), qsizetype(n));
    PQfreemem(raw);
    return out;
}

bool isNumberType(Oid t)
{
    return t == NumericOid || t == Int2Oid || t == Int4Oid || t == Int8Oid || t == Float4Oid || t == Float8Oid ||
           t == OidOid || t == BoolOid;
}

bool isDateType(Oid t)
{
    return t == TimestampOid || t == TimestamptzOid || t == DateOid;
}

class PostgresConnection;

class PostgresStatement final : public DriverStatement
{
public:
    PostgresStatement(PostgresConnection &connection, QByteArray sql, int parameters);
    ~PostgresStatement() override;

    int parameterCount() const override { return int(m_values.size()); }
    void bind(int index, const Value &value) override;
    bool step() override;
    int columnCount() const override
    {
        describe();
        return int(m_columns.size());
    }
    QString columnName(int column) const override
    {
        describe();
        return m_columns.at(column).name;
    }
    std::optional<FieldType> declaredType(int column) const override;
    Value column(int column) const override;
    void appendRow(std::vector<Value> &out) const override;
    CellView cellView(int column) const override;
    void reset() override;
    qint64 rowsAffected() const override { return m_changes; }

    // Reads what is left of this statement's result into memory, so that another command
    // can use the connection while this one's rows are still to be read.
    void bufferRest();

private:
    struct Column
    {
        QString name;
        Oid type = 0;
        Oid table = 0;
    };

    void describe() const;
    void prepare() const;
    void finish(PgResult last);
    void dropCurrent();
    // Discards what the server still sends for this statement.
    void drain();

    PostgresConnection &m_connection;
    QByteArray m_sql;
    mutable QByteArray m_name;           // the prepared statement on the server
    mutable quint64 m_generation = 0;    // of the connection it was prepared on
    mutable std::vector<Oid> m_prepared; // parameter types it was prepared with
    std::vector<Oid> m_types;
    std::vector<QByteArray> m_values;
    std::vector<bool> m_null;
    std::vector<int> m_formats;
    mutable std::vector<Column> m_columns;
    mutable bool m_described = false;
    enum class State { Idle, Streaming, Done } m_state = State::Idle;
    PgResult m_row;
    std::deque<PgResult> m_buffered;
    PgResult m_error;                        // a failure met while buffering, thrown at the next step
    mutable std::vector<QByteArray> m_bytes; // bytea cells of the current row, decoded
    qint64 m_changes = 0;
};

class PostgresConnection final : public DriverConnection
{
public:
    explicit PostgresConnection(const ConnectionParameters &params);
    ~PostgresConnection() override;

    Dialect dialect() const override { return Dialect::Postgres; }
    std::unique_ptr<DriverStatement> prepare(const QString &sql) override;
    void execute(const QString &sql) override;
    bool inTransaction() const override;
    QString userName() const override { return m_user; }
    QHash<QString, int> textWidths(const QString &table) override;
    void setRole(const QString &role, const QString &password) override;
    void listen(const QString &table) override;
    void unlisten(const QString &table) noexcept override;
    quint64 changesHeard(const QString &table) noexcept override;
    int noticeSocket() const override;

    PGconn *handle() const { return m_conn.get(); }
    // Counts the sessions this connection has had: a reconnection makes a new one.
    quint64 generation() const { return m_generation; }
    // Before a command goes to the server. A session the server ended while it stood idle
    // (a restart) is made again, with its log-on, role and settings; after a connection
    // lost inside a transaction every command but ROLLBACK is refused.
    void ensureLive();
    // Just before a command is sent: whether it belongs to a transaction.
    void sending() { m_sentInTransaction = inTransaction(); }
    // Once a command has ended: reads back the settings routines said they changed.
    void afterCommand();
    // Before a command: a statement still streaming rows keeps them in memory.
    void settle(const PostgresStatement *except = nullptr);
    // inTransaction, as it stood before the statement was sent: while rows stream the
    // server's status reads "active".
    void startStreaming(PostgresStatement *s, bool inTransaction)
    {
        m_streaming = s;
        m_streamInTransaction = inTransaction;
    }
    void stopStreaming(const PostgresStatement *s)
    {
        if (m_streaming == s)
            m_streaming = nullptr;
    }
    bool isStreaming(const PostgresStatement *s) const { return m_streaming == s; }
    QByteArray newStatementName() { return "kdb_" + QByteArray::number(++m_statements); }
    void deallocate(const QByteArray &name);
    PgResult exec(const QByteArray &sql);
    // Throws the error of a result, after taking the session setting it asks to keep.
    [[noreturn]] void fail(const PGresult *res);
    // Once no transaction is open, sets again what failed routines asked to keep.
    void restoreKept();

private:
    struct Role
    {
        QString name;
        QByteArray salt;
        int iterations = 0;
        QByteArray key; // the client key the proofs are made of, never the password
    };

    [[noreturn]] void failConnect(const QString &context, const QString &password);
    [[noreturn]] void connectionLost(const QString &raw);
    [[noreturn]] void refuseInLostTransaction() const;
    bool serverEndedSession();
    void reconnect();
    void restoreSession();
    void installNoticeReceiver();
    void noteSetting(const char *name);
    // Asks the server for a challenge and answers it; the salt and count come back with it.
    void proveRole(const QString &role, const std::function<QByteArray(const QByteArray &, int)> &keyFor);
    void setUpSession();
    void checkRuntime();
    void flushDeallocations();
    // Takes what the server announced, without waiting: NOTIFY messages, or the end of the session.
    void readNotices();
    void heardOnEveryChannel();

    // A channel LISTENed to, how many watch it, and how many announcements came on it.
    struct Channel
    {
        int listeners = 0;
        quint64 heard = 0;
    };

    PgConn m_conn;
    QString m_user;
    PostgresStatement *m_streaming = nullptr;
    bool m_streamInTransaction = false;
    quint64 m_statements = 0;
    std::vector<QByteArray> m_deallocate;                  // names left while a transaction had failed
    std::vector<std::pair<QByteArray, QByteArray>> m_kept; // settings to set again, in order
    quint64 m_generation = 0;
    bool m_sentInTransaction = false;
    bool m_lostTransaction = false;                           // lost with the connection; only ROLLBACK is taken
    bool m_sessionIncomplete = false;                         // a reconnection that could not set the session up
    std::vector<QByteArray> m_noticed;                        // settings changed, to read back once idle
    std::vector<std::pair<QByteArray, QByteArray>> m_session; // set again after a reconnection
    std::optional<Role> m_role;
    std::map<QByteArray, Channel> m_channels;
};

// ---- statement ------------------------------------------------------------------------

PostgresStatement::PostgresStatement(PostgresConnection &connection, QByteArray sql, int parameters)
    : m_connection(connection), m_sql(std::move(sql)), m_types(parameters, 0), m_values(parameters),
      m_null(parameters, true), m_formats(parameters, 0)
{
}

PostgresStatement::~PostgresStatement()
{
    try {
        if (m_connection.isStreaming(this))
            drain();
    } catch (...) {
    }
    if (!m_name.isEmpty() && m_generation == m_connection.generation())
        m_connection.deallocate(m_name);
}

void PostgresStatement::bind(int index, const Value &v)
{
    if (index < 1 || index > int(m_values.size()))
        throw UsageError(QStringLiteral("Parâmetro %1 inexistente no comando").arg(index));
    const int i = index - 1;
    m_null[i] = false;
    m_formats[i] = 0;
    switch (v.kind()) {
    case Value::Kind::Null:
        m_null[i] = true;
        m_types[i] = 0;
        break;
    case Value::Kind::Float:
        m_types[i] = NumericOid;
        m_values[i] = numberText(v.toDouble());
        break;
    case Value::Kind::Integer:
        m_types[i] = NumericOid;
        m_values[i] = QByteArray::number(v.toInteger());
        break;
    case Value::Kind::Boolean:
        m_types[i] = NumericOid;
        m_values[i] = v.toBool() ? "1" : "0";
        break;
    case Value::Kind::DateTime:
        m_types[i] = TimestampOid;
        m_values[i] = timestampText(v.toDateTime().days);
        break;
    case Value::Kind::Text: {
        // Oracle keeps no empty text: '' is null. A text of unknown type takes the type its
        // place asks for, as Oracle reads '12' where a number is compared.
        m_values[i] = storableUtf8(v.toString());
        m_types[i] = 0;
        m_null[i] = m_values[i].isEmpty();
        break;
    }
    case Value::Kind::Bytes:
        m_values[i] = v.toBytes();
        m_types[i] = ByteaOid;
        m_formats[i] = 1;
        m_null[i] = m_values[i].isEmpty();
        break;
    }
}

// Prepared with the types of the values bound; a null fits whatever type was prepared.
void PostgresStatement::prepare() const
{
    // A statement prepared before a reconnection is unknown to the new session.
    if (m_generation != m_connection.generation())
        m_name.clear();
    bool fits = !m_name.isEmpty();
    for (size_t i = 0; fits && i < m_types.size(); ++i)
        fits = m_null[i] || m_types[i] == m_prepared[i];
    if (fits)
        return;
    m_connection.settle(this);
    m_connection.ensureLive();
    if (m_generation != m_connection.generation())
        m_name.clear();
    if (!m_name.isEmpty()) {
        m_connection.deallocate(m_name);
        m_name.clear();
    }
    const QByteArray name = m_connection.newStatementName();
    PGconn *conn = m_connection.handle();
    m_connection.sending();
    const PgResult res(PQprepare(conn, name.constData(), m_sql.constData(), int(m_types.size()), m_types.data()));
    if (PQresultStatus(res.get()) != PGRES_COMMAND_OK)
        m_connection.fail(res.get());
    m_name = name;
    m_generation = m_connection.generation();
    m_prepared = m_types;
    m_described = false;
}

void PostgresStatement::describe() const
{
    prepare();
    if (m_described)
        return;
    m_connection.settle(this);
    m_connection.sending();
    PGconn *conn = m_connection.handle();
    PGresult *res = PQdescribePrepared(conn, m_name.constData());
    const PgResult guard(res);
    if (PQresultStatus(res) != PGRES_COMMAND_OK)
        m_connection.fail(res);
    m_columns.clear();
    for (int c = 0; c < PQnfields(res); ++c)
        m_columns.push_back({QString::fromUtf8(PQfname(res, c)), PQftype(res, c), PQftable(res, c)});
    m_described = true;
}

void PostgresStatement::dropCurrent()
{
    m_row.reset();
    for (QByteArray &b : m_bytes)
        b.clear();
}

bool PostgresStatement::step()
{
    dropCurrent();
    if (m_state == State::Idle) {
        m_connection.settle(this);
        m_connection.ensureLive();
        describe();
        m_connection.restoreKept();
        std::vector<const char *> values(m_values.size());
        std::vector<int> lengths(m_values.size());
        for (size_t i = 0; i < m_values.size(); ++i) {
            values[i] = m_null[i] ? nullptr : m_values[i].constData();
            lengths[i] = int(m_values[i].size());
        }
        PGconn *conn = m_connection.handle();
        const bool inTransaction = m_connection.inTransaction();
        m_connection.sending();
        if (!PQsendQueryPrepared(conn, m_name.constData(), int(values.size()), values.data(), lengths.data(),
                                 m_formats.data(), 0))
            m_connection.fail(nullptr);
        // Rows one at a time, so that a large result never sits whole in memory.
        PQsetSingleRowMode(conn);
        m_connection.startStreaming(this, inTransaction);
        m_state = State::Streaming;
        m_changes = 0;
    }
    if (!m_buffered.empty()) {
        m_row = std::move(m_buffered.front());
        m_buffered.pop_front();
        return true;
    }
    if (m_error) {
        const PgResult error = std::move(m_error);
        m_connection.fail(error.get());
    }
    if (m_state != State::Streaming)
        return false;
    PgResult res(PQgetResult(m_connection.handle()));
    if (res && PQresultStatus(res.get()) == PGRES_SINGLE_TUPLE) {
        m_row = std::move(res);
        return true;
    }
    finish(std::move(res));
    if (m_error)
        return step();
    return false;
}

// The last result of the statement: its count of rows written, or its error.
void PostgresStatement::finish(PgResult last)
{
    const ExecStatusType status = last ? PQresultStatus(last.get()) : PGRES_FATAL_ERROR;
    if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK)
        m_changes = std::atoll(PQcmdTuples(last.get()));
    else
        m_error = last ? std::move(last) : PgResult(PQmakeEmptyPGresult(m_connection.handle(), PGRES_FATAL_ERROR));
    while (PgResult rest{PQgetResult(m_connection.handle())})
        ;
    m_state = State::Done;
    m_connection.stopStreaming(this);
    m_connection.afterCommand();
}

void PostgresStatement::bufferRest()
{
    while (m_state == State::Streaming) {
        PgResult res(PQgetResult(m_connection.handle()));
        if (res && PQresultStatus(res.get()) == PGRES_SINGLE_TUPLE)
            m_buffered.push_back(std::move(res));
        else
            finish(std::move(res));
    }
}

void PostgresStatement::drain()
{
    bufferRest();
    m_buffered.clear();
    m_error.reset();
}

void PostgresStatement::reset()
{
    if (m_state == State::Streaming)
        drain();
    dropCurrent();
    m_buffered.clear();
    m_error.reset();
    m_state = State::Idle;
    std::fill(m_null.begin(), m_null.end(), true);
    std::fill(m_types.begin(), m_types.end(), Oid(0));
}

std::optional<FieldType> PostgresStatement::declaredType(int column) const
{
    describe();
    const Column &c = m_columns.at(column);
    if (isDateType(c.type))
        return FieldType::DateTime;
    switch (c.type) {
    case ByteaOid: return FieldType::Blob;
    case TextOid: // a table's text column is a memo; text an expression makes is not
        return c.table ? FieldType::Memo : FieldType::Text;
    case VarcharOid:
    case BpcharOid: return FieldType::Text;
    default:
        // An expression or a set operation's column has no table, but its type is still
        // described: a number stays a number where every row holds null.
        if (isNumberType(c.type))
            return FieldType::Float;
        return c.table ? std::optional(FieldType::Text) : std::nullopt;
    }
}

CellView PostgresStatement::cellView(int c) const
{
    if (!m_row || PQgetisnull(m_row.get(), 0, c))
        return {};
    const char *s = PQgetvalue(m_row.get(), 0, c);
    const int length = PQgetlength(m_row.get(), 0, c);
    const Oid type = m_columns.at(c).type;
    if (type == BoolOid)
        return {CellView::Kind::Number, s[0] == 't' ? 1.0 : 0.0, {}};
    if (isNumberType(type))
        return {CellView::Kind::Number, std::strtod(s, nullptr), {}};
    if (isDateType(type))
        return {CellView::Kind::Number, daysOf(s, length), {}};
    if (type == ByteaOid) {
        if (m_bytes.size() < m_columns.size())
            m_bytes.resize(m_columns.size());
        m_bytes[c] = byteaOf(s, length);
        return {CellView::Kind::Bytes, 0, QByteArrayView(m_bytes[c])};
    }
    return {CellView::Kind::Text, 0, QByteArrayView(s, length)};
}

Value PostgresStatement::column(int c) const
{
    const CellView v = cellView(c);
    switch (v.kind) {
    case CellView::Kind::Null: return Value();
    case CellView::Kind::Number: return isDateType(m_columns.at(c).type) ? Value(DateTime{v.number}) : Value(v.number);
    case CellView::Kind::Text: return Value::fromUtf8(v.bytes.data(), v.bytes.size());
    case CellView::Kind::Bytes: return Value(v.bytes.toByteArray());
    }
    return Value();
}

void PostgresStatement::appendRow(std::vector<Value> &out) const
{
    for (int c = 0; c < int(m_columns.size()); ++c)
        out.push_back(column(c));
}

// The channel a table's commits are announced on, and the command that listens to it.
QByteArray channelOf(const QString &table)
{
    return table.trimmed().toLower().toUtf8();
}

QByteArray listenCommand(const char *command, const QByteArray &channel)
{
    QByteArray quoted = channel;
    quoted.replace('"', "\"\"");
    return command + ('"' + quoted + '"');
}

// ---- connection -----------------------------------------------------------------------

QByteArray utf8Param(const ConnectionParameters &params, const char *name, const char *fallback = "")
{
    const QString v = params.value(QString::fromLatin1(name)).trimmed();
    return v.isEmpty() ? QByteArray(fallback) : v.toUtf8();
}

// The workstation, as the server's audit trail names it: this machine's host name, of the
// characters a startup option takes as written.
QByteArray workstationOption()
{
    QByteArray name = QSysInfo::machineHostName().toUtf8();
    name.removeIf(
        [](char c) { return !std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '.' && c != '_'; });
    return "-c kervo.estacao=" + name.left(100);
}

PostgresConnection::PostgresConnection(const ConnectionParameters &params)
{
    const QByteArray host = utf8Param(params, "SERVER NAME");
    const QByteArray port = utf8Param(params, "PORT");
    const QByteArray database = utf8Param(params, "DATABASE NAME");
    const QByteArray user = utf8Param(params, "USER NAME");
    // The password is taken as written, blanks included.
    QString passwordText = params.value(QStringLiteral("PASSWORD"));
    QByteArray password = passwordText.toUtf8();
    // libpq keeps its own copy, to connect again; these go when the constructor ends.
    struct Wipe
    {
        QString &text;
        QByteArray &bytes;
        ~Wipe()
        {
            wipe(text);
            wipe(bytes);
        }
    } wipeOnLeaving{passwordText, password};
    const QByteArray sslMode = utf8Param(params, "SSL MODE", "prefer").toLower();
    if (host.isEmpty())
        throw ConnectionError(QStringLiteral("Nenhum servidor PostgreSQL informado (SERVER NAME)"), -1);
    if (database.isEmpty())
        throw ConnectionError(QStringLiteral("Nenhum banco de dados informado (DATABASE NAME)"), -1);
    if (host.contains('\0') || database.contains('\0') || user.contains('\0') || password.contains('\0'))
        throw ConnectionError(QStringLiteral("Parâmetro de conexão com caractere nulo"), -1);
    // Keyword arrays, never a conninfo text: no value can add a keyword of its own.
    const QByteArray options = workstationOption();
    std::vector<const char *> keys = {
        "host", "dbname", "sslmode", "client_encoding", "application_name", "connect_timeout", "options"};
    std::vector<const char *> values = {
        host.constData(), database.constData(), sslMode.constData(), "UTF8", "kervo", "15", options.constData()};
    if (!port.isEmpty()) {
        keys.push_back("port");
        values.push_back(port.constData());
    }
    if (!user.isEmpty()) {
        keys.push_back("user");
        values.push_back(user.constData());
    }
    if (!password.isEmpty()) {
        keys.push_back("password");
        values.push_back(password.constData());
    }
    keys.push_back(nullptr);
    values.push_back(nullptr);
    m_conn.reset(PQconnectdbParams(keys.data(), values.data(), 0));
    if (!m_conn.get() || PQstatus(m_conn.get()) != CONNECTION_OK)
        failConnect(QStringLiteral("Não foi possível conectar ao servidor PostgreSQL %1 (banco %2): ")
                        .arg(QString::fromUtf8(host), QString::fromUtf8(database)),
                    passwordText);
    installNoticeReceiver();
    try {
        setUpSession();
        checkRuntime();
    } catch (const DatabaseError &e) {
        m_conn.reset();
        if (dynamic_cast<const ConnectionError *>(&e))
            throw;
        throw ConnectionError(e.message(), e.code(), e.sqlState());
    }
}

PostgresConnection::~PostgresConnection()
{
    if (m_role)
        wipe(m_role->key);
}

// The server's notices (a DROP … IF EXISTS that found nothing) are not the user's business,
// with one exception: a routine that changes a setting of the session's state (the current
// company, a right) says so with the notice "ora-session-setting" and the setting's name
// as its detail, so that the setting can be set again in a new session after a reconnection.
void PostgresConnection::installNoticeReceiver()
{
    PQsetNoticeReceiver(
        m_conn.get(),
        [](void *self, const PGresult *res) {
            const char *primary = PQresultErrorField(res, PG_DIAG_MESSAGE_PRIMARY);
            const char *detail = PQresultErrorField(res, PG_DIAG_MESSAGE_DETAIL);
            if (primary && detail && std::strcmp(primary, "ora-session-setting") == 0)
                static_cast<PostgresConnection *>(self)->noteSetting(detail);
        },
        this);
}

// Only settings of the enterprise's own: a name with a dot.
bool isCustomSetting(const QByteArray &name)
{
    static const QRegularExpression customName(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*(\\.[A-Za-z0-9_]+)+$"));
    return name.size() <= 63 && customName.match(QString::fromLatin1(name)).hasMatch();
}

void PostgresConnection::noteSetting(const char *name)
{
    const QByteArray n(name);
    if (isCustomSetting(n) && std::find(m_noticed.begin(), m_noticed.end(), n) == m_noticed.end())
        m_noticed.push_back(n);
}

// A setting changed inside a transaction is undone with it: what the session keeps is read
// once no transaction is open.
void PostgresConnection::afterCommand()
{
    if (m_noticed.empty() || m_streaming || PQstatus(m_conn.get()) != CONNECTION_OK ||
        PQtransactionStatus(m_conn.get()) != PQTRANS_IDLE)
        return;
    const auto names = std::exchange(m_noticed, {});
    for (const QByteArray &name : names) {
        const char *values[] = {name.constData()};
        const PgResult guard(
            PQexecParams(m_conn.get(), "SELECT current_setting($1, true)", 1, nullptr, values, nullptr, nullptr, 0));
        PGresult *res = guard.get();
        if (PQresultStatus(res) != PGRES_TUPLES_OK)
            continue;
        std::erase_if(m_session, [&](const auto &kept) { return kept.first == name; });
        if (!PQgetisnull(res, 0, 0))
            m_session.emplace_back(name, QByteArray(PQgetvalue(res, 0, 0)));
    }
}

// While idle the server sends nothing unasked but notices; a session it ended (a restart,
// an administrator) has sent its farewell and closed the socket.
bool PostgresConnection::serverEndedSession()
{
    for (int round = 0; round < 16 && PQstatus(m_conn.get()) == CONNECTION_OK; ++round) {
        pollfd waiting{PQsocket(m_conn.get()), POLLIN, 0};
        if (::poll(&waiting, 1, 0) <= 0)
            return false;
        if (!PQconsumeInput(m_conn.get()))
            return true;
        PQisBusy(m_conn.get()); // an idle-time message goes to the notice receiver
    }
    return PQstatus(m_conn.get()) != CONNECTION_OK;
}

void PostgresConnection::ensureLive()
{
    if (m_lostTransaction)
        refuseInLostTransaction();
    if (m_streaming)
        return;
    if (!m_sessionIncomplete && PQstatus(m_conn.get()) == CONNECTION_OK &&
        (PQtransactionStatus(m_conn.get()) != PQTRANS_IDLE || !serverEndedSession()))
        return;
    reconnect();
}

void PostgresConnection::reconnect()
{
    m_streaming = nullptr;
    m_deallocate.clear();
    ++m_generation;
    m_sessionIncomplete = true;
    PQreset(m_conn.get());
    if (PQstatus(m_conn.get()) != CONNECTION_OK)
        throw ConnectionLost(
            QStringLiteral("A conexão com o servidor de banco de dados caiu e não pôde ser refeita: %1")
                .arg(QString::fromUtf8(PQerrorMessage(m_conn.get())).trimmed()),
            packSqlState("08006"), QStringLiteral("08006"));
    installNoticeReceiver();
    try {
        restoreSession();
    } catch (const ConnectionError &) {
        throw;
    } catch (const DatabaseError &e) {
        throw ConnectionLost(QStringLiteral("A conexão com o servidor de banco de dados foi refeita, mas a sessão "
                                            "não pôde ser restabelecida: %1")
                                 .arg(e.message()),
                             e.code(), e.sqlState());
    }
    m_sessionIncomplete = false;
    heardOnEveryChannel();
}

// The new session is the old one again: the engine's settings, the role, the settings the
// enterprise's routines keep, and whatever the database does when a session is resumed.
void PostgresConnection::restoreSession()
{
    setUpSession();
    if (m_role) {
        const Role &role = *m_role;
        proveRole(role.name, [&](const QByteArray &salt, int iterations) {
            if (salt != role.salt || iterations != role.iterations)
                throw DatabaseError(QStringLiteral("a senha do papel %1 mudou desde a entrada no sistema; "
                                                   "entre de novo")
                                        .arg(role.name),
                                    packSqlState("28P01"), QStringLiteral("28P01"));
            return role.key;
        });
    }
    for (const auto &[name, value] : m_session) {
        const char *values[] = {name.constData(), value.constData()};
        const PgResult res(
            PQexecParams(m_conn.get(), "SELECT set_config($1, $2, false)", 2, nullptr, values, nullptr, nullptr, 0));
        if (PQresultStatus(res.get()) != PGRES_TUPLES_OK)
            throwResultError(res.get(), m_conn.get());
    }
    const PgResult res(PQexec(m_conn.get(), "SELECT ora.session_resumed()"));
    if (PQresultStatus(res.get()) != PGRES_TUPLES_OK)
        throwResultError(res.get(), m_conn.get());
    for (const auto &channel : m_channels) {
        const PgResult listening(PQexec(m_conn.get(), listenCommand("LISTEN ", channel.first).constData()));
        if (PQresultStatus(listening.get()) != PGRES_COMMAND_OK)
            throwResultError(listening.get(), m_conn.get());
    }
}

// ---- announcements of commits ----------------------------------------------------------
//
// A table's trigger announces its commits on a channel named as the table (pg_notify in
// enterprise/postgres/schema.sql). The server sends them when the session is idle, or among
// the results of a statement; libpq keeps them until PQnotifies takes them, so none is lost
// while a statement runs: the next look takes it.

// LISTEN takes effect when its transaction commits, and is forgotten if it is rolled back:
// a watch starts outside a transaction.
void PostgresConnection::listen(const QString &table)
{
    const QByteArray channel = channelOf(table);
    if (channel.isEmpty() || channel.contains('\0'))
        throw UsageError(QStringLiteral("Nome de tabela inválido para acompanhar: '%1'").arg(table));
    if (inTransaction())
        throw UsageError(QStringLiteral("Não é possível acompanhar %1 dentro de uma transação").arg(table));
    if (auto known = m_channels.find(channel); known != m_channels.end()) {
        ++known->second.listeners;
        return;
    }
    exec(listenCommand("LISTEN ", channel));
    m_channels[channel].listeners = 1;
}

// A channel no one watches any more is left at once when the session is idle; otherwise its
// announcements are only dropped, and a new session does not listen to it.
void PostgresConnection::unlisten(const QString &table) noexcept
{
    const auto channel = m_channels.find(channelOf(table));
    if (channel == m_channels.end() || --channel->second.listeners > 0)
        return;
    const QByteArray command = listenCommand("UNLISTEN ", channel->first);
    m_channels.erase(channel);
    if (!m_streaming && PQstatus(m_conn.get()) == CONNECTION_OK && PQtransactionStatus(m_conn.get()) == PQTRANS_IDLE) {
        const PgResult left(PQexec(m_conn.get(), command.constData()));
    }
}

quint64 PostgresConnection::changesHeard(const QString &table) noexcept
{
    readNotices();
    const auto channel = m_channels.find(channelOf(table));
    return channel == m_channels.end() ? 0 : channel->second.heard;
}

// While a statement reads its rows the socket carries them: the announcements wait for its end.
int PostgresConnection::noticeSocket() const
{
    if (m_channels.empty() || m_streaming || PQstatus(m_conn.get()) != CONNECTION_OK)
        return -1;
    return PQsocket(m_conn.get());
}

void PostgresConnection::readNotices()
{
    if (m_channels.empty() || m_streaming || PQstatus(m_conn.get()) != CONNECTION_OK)
        return;
    const bool wasInTransaction = inTransaction();
    PQconsumeInput(m_conn.get());
    if (PQstatus(m_conn.get()) != CONNECTION_OK) {
        // The server ended the session. The next command makes it again, unless a transaction
        // went with it: that one is refused until it is rolled back, as a command would find.
        m_lostTransaction = m_lostTransaction || wasInTransaction;
        heardOnEveryChannel();
        return;
    }
    while (PGnotify *notice = PQnotifies(m_conn.get())) {
        if (const auto channel = m_channels.find(QByteArray(notice->relname)); channel != m_channels.end())
            ++channel->second.heard;
        PQfreemem(notice);
    }
}

void PostgresConnection::heardOnEveryChannel()
{
    for (auto &channel : m_channels)
        ++channel.second.heard;
}

void PostgresConnection::refuseInLostTransaction() const
{
    throw ConnectionLost(QStringLiteral("A conexão com o servidor de banco de dados caiu durante a transação, que "
                                        "foi desfeita: nada do que ela fez foi gravado. Desfaça a transação "
                                        "(ROLLBACK) e repita a operação"),
                         packSqlState("08006"), QStringLiteral("08006"));
}

// The command was lost with the connection. Inside a transaction the whole transaction is
// lost, and nothing is sent again on its behalf: only ROLLBACK is taken until it is ended.
void PostgresConnection::connectionLost(const QString &raw)
{
    m_streaming = nullptr;
    const QString cause = raw.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(raw);
    const int code = packSqlState("08006");
    if (!m_sentInTransaction)
        throw ConnectionLost(QStringLiteral("A conexão com o servidor de banco de dados caiu e o comando não foi "
                                            "concluído; ela será refeita no próximo comando%1")
                                 .arg(cause),
                             code, QStringLiteral("08006"));
    m_lostTransaction = true;
    throw ConnectionLost(QStringLiteral("A conexão com o servidor de banco de dados caiu durante a transação, que "
                                        "foi desfeita: nada do que ela fez foi gravado%1")
                             .arg(cause),
                         code, QStringLiteral("08006"));
}

// The server's message, never the password: a server or proxy could echo what it was sent.
void PostgresConnection::failConnect(const QString &context, const QString &password)
{
    QString message =
        m_conn.get() ? QString::fromUtf8(PQerrorMessage(m_conn.get())).trimmed() : QStringLiteral("sem memória");
    if (password.size() >= 1)
        message.replace(password, QStringLiteral("***"));
    m_conn.reset();
    throw ConnectionError(context + message, packSqlState("08001"), QStringLiteral("08001"));
}

PgResult PostgresConnection::exec(const QByteArray &sql)
{
    settle();
    ensureLive();
    sending();
    PgResult res(PQexec(m_conn.get(), sql.constData()));
    const ExecStatusType status = PQresultStatus(res.get());
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        fail(res.get());
    return res;
}

// Oracle's package state outlives a rollback; PostgreSQL's session settings, which stand
// in for it, are undone with the transaction that set them. A routine that raises may
// therefore name one setting to keep, in its error's detail:
//     ora-keep-setting:<name>=<value>
// Only settings of the enterprise's own (names with a dot) are taken; they are set again
// at session level once the transaction has ended.
void PostgresConnection::fail(const PGresult *res)
{
    if (PQstatus(m_conn.get()) != CONNECTION_OK) {
        const char *primary = res ? PQresultErrorField(res, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
        connectionLost(primary ? QString::fromUtf8(primary)
                               : QString::fromUtf8(PQerrorMessage(m_conn.get())).trimmed());
    }
    static constexpr char marker[] = "ora-keep-setting:";
    const char *detail = res ? PQresultErrorField(res, PG_DIAG_MESSAGE_DETAIL) : nullptr;
    if (detail && std::strncmp(detail, marker, sizeof marker - 1) == 0) {
        const QByteArray carried(detail + sizeof marker - 1);
        const qsizetype eq = carried.indexOf('=');
        const QByteArray name = carried.left(std::max<qsizetype>(eq, 0));
        if (eq > 0 && isCustomSetting(name)) {
            std::erase_if(m_kept, [&](const auto &kept) { return kept.first == name; });
            m_kept.emplace_back(name, carried.mid(eq + 1));
        }
    }
    restoreKept();
    throwResultError(res, m_conn.get());
}

void PostgresConnection::restoreKept()
{
    if (m_kept.empty() || m_streaming || PQstatus(m_conn.get()) != CONNECTION_OK ||
        PQtransactionStatus(m_conn.get()) != PQTRANS_IDLE)
        return;
    const auto kept = std::exchange(m_kept, {});
    for (const auto &[name, value] : kept) {
        const char *values[] = {name.constData(), value.constData()};
        // A setting the server refuses is dropped: the caller is told of the first error.
        const PgResult res(
            PQexecParams(m_conn.get(), "SELECT set_config($1, $2, false)", 2, nullptr, values, nullptr, nullptr, 0));
        if (PQresultStatus(res.get()) == PGRES_TUPLES_OK) {
            std::erase_if(m_session, [&key = name](const auto &s) { return s.first == key; });
            m_session.emplace_back(name, value);
        }
    }
}

// Names are looked up in the runtime first, so that its date operators (date + days,
// date - date in days) serve the translated text; dates are read and shown as the
// enterprise's users type them, and SYSDATE is the local clock.
void PostgresConnection::setUpSession()
{
    const QByteArray zone = QTimeZone::systemTimeZoneId();
    const char *values[] = {zone.isEmpty() ? "UTC" : zone.constData()};
    PGresult *res = PQexecParams(m_conn.get(),
                                 "SELECT set_config('search_path', 'ora, pg_catalog, public', false),"
                                 " set_config('DateStyle', 'ISO, DMY', false), set_config('TimeZone', $1, false),"
                                 " set_config('extra_float_digits', '1', false), upper(session_user),"
                                 " set_config('client_min_messages', 'notice', false)",
                                 1, nullptr, values, nullptr, nullptr, 0);
    const PgResult guard(res);
    if (PQresultStatus(res) != PGRES_TUPLES_OK)
        throwResultError(res, m_conn.get());
    m_user = QString::fromUtf8(PQgetvalue(res, 0, 4));
}

void PostgresConnection::checkRuntime()
{
    const QString install =
        QStringLiteral("instale-o com o comando que cria o banco da empresa no PostgreSQL (kervo-demo --postgres), "
                       "que executa o roteiro do motor (kdb::postgresRuntimeSql)");
    PGresult *res = PQexec(m_conn.get(), "SELECT ora.runtime_version()");
    const PgResult guard(res);
    if (PQresultStatus(res) != PGRES_TUPLES_OK) {
        const char *state = PQresultErrorField(res, PG_DIAG_SQLSTATE);
        const QByteArray s = state ? state : "";
        if (s == "42883" || s == "3F000")
            throw ConnectionError(QStringLiteral("O banco não tem o esquema ora do motor de banco de "
                                                 "dados (versão %1): %2")
                                      .arg(postgresRuntimeVersion())
                                      .arg(install),
                                  packSqlState(s), QString::fromLatin1(s));
        throwResultError(res, m_conn.get());
    }
    const int version = QByteArray(PQgetvalue(res, 0, 0)).toInt();
    if (version != postgresRuntimeVersion())
        throw ConnectionError(QStringLiteral("O esquema ora do banco está na versão %1, mas o motor "
                                             "de banco de dados requer a versão %2: %3")
                                  .arg(version)
                                  .arg(postgresRuntimeVersion())
                                  .arg(install),
                              -1);
}

void PostgresConnection::settle(const PostgresStatement *except)
{
    if (m_streaming && m_streaming != except)
        m_streaming->bufferRest();
}

// Counts "$n" outside literals, quoted names and comments: the statement's parameters.
int countParameters(const QByteArray &sql)
{
    int highest = 0;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const char c = sql.at(i);
        if (c == '\'' || c == '"') {
            const qsizetype close = sql.indexOf(c, i + 1);
            i = close < 0 ? sql.size() : close;
        } else if (c == '-' && i + 1 < sql.size() && sql.at(i + 1) == '-') {
            const qsizetype eol = sql.indexOf('\n', i);
            i = eol < 0 ? sql.size() : eol;
        } else if (c == '/' && i + 1 < sql.size() && sql.at(i + 1) == '*') {
            const qsizetype close = sql.indexOf("*/", i + 2);
            i = close < 0 ? sql.size() : close + 1;
        } else if (c == '$' && i + 1 < sql.size() && sql.at(i + 1) >= '0' && sql.at(i + 1) <= '9' &&
                   (i == 0 || !(std::isalnum(uchar(sql.at(i - 1))) || sql.at(i - 1) == '_'))) {
            int n = 0;
            qsizetype j = i + 1;
            while (j < sql.size() && sql.at(j) >= '0' && sql.at(j) <= '9' && n < 100000)
                n = n * 10 + (sql.at(j++) - '0');
            highest = std::max(highest, n);
            i = j - 1;
        }
    }
    return highest;
}

std::unique_ptr<DriverStatement> PostgresConnection::prepare(const QString &sql)
{
    const QByteArray utf8 = sql.toUtf8();
    // The server would read the text only up to a NUL and run what came before it.
    if (utf8.contains('\0'))
        refuseNul();
    if (utf8.trimmed().isEmpty())
        throw UsageError(QStringLiteral("Comando SQL vazio"));
    return std::make_unique<PostgresStatement>(*this, utf8, countParameters(utf8));
}

// The role is taken by a challenge and a proof: the server hands out the salt, the count and
// a challenge good for one answer, and the proof shows the password without carrying it.
void PostgresConnection::setRole(const QString &role, const QString &password)
{
    settle();
    ensureLive();
    sending();
    Role taken{role, {}, 0, {}};
    proveRole(role, [&](const QByteArray &salt, int iterations) {
        taken.salt = salt;
        taken.iterations = iterations;
        taken.key = roleproof::clientKey(password, salt, iterations);
        return taken.key;
    });
    // What a reconnection takes the role with again: the key, which the server cannot
    // turn back into the password.
    if (m_role)
        wipe(m_role->key);
    m_role = std::move(taken);
}

void PostgresConnection::proveRole(const QString &role,
                                   const std::function<QByteArray(const QByteArray &, int)> &keyFor)
{
    const QByteArray name = role.toUtf8();
    const char *challengeArgs[] = {name.constData()};
    PGresult *res =
        PQexecParams(m_conn.get(), "SELECT ora.desafio_papel($1)", 1, nullptr, challengeArgs, nullptr, nullptr, 0);
    PgResult guard(res);
    if (PQresultStatus(res) != PGRES_TUPLES_OK)
        fail(res);
    const QStringList parts = QString::fromUtf8(PQgetvalue(res, 0, 0)).split(u':');
    const int iterations = parts.value(1).toInt();
    if (parts.size() != 3 || iterations < 1 || iterations > 1000000)
        throw DatabaseError(QStringLiteral("O servidor não deu um desafio para o papel %1").arg(role), 0);
    const QByteArray proof =
        roleproof::proof(keyFor(QByteArray::fromHex(parts.at(0).toLatin1()), iterations), role, parts.at(2)).toHex();
    const char *answerArgs[] = {name.constData(), proof.constData()};
    res = PQexecParams(m_conn.get(), "SELECT ora.set_role_prova($1, $2)", 2, nullptr, answerArgs, nullptr, nullptr, 0);
    guard.reset(res);
    if (PQresultStatus(res) != PGRES_TUPLES_OK)
        fail(res);
}

// A text column's width is its varchar(n), or the TAMANHO_ constraint that the schema puts
// on a column users can overflow, so that the error names the column.
QHash<QString, int> PostgresConnection::textWidths(const QString &table)
{
    const qsizetype dot = table.indexOf(u'.');
    auto stmt = prepare(
        QStringLiteral("SELECT a.attname,"
                       "       coalesce((SELECT min(substring(pg_get_constraintdef(k.oid)"
                       "                                      FROM 'char_length\\(.*<=\\s*([0-9]+)')::int)"
                       "                   FROM pg_constraint k"
                       "                  WHERE k.conrelid = a.attrelid AND k.contype = 'c'"
                       "                    AND k.conkey = ARRAY[a.attnum]),"
                       "                CASE WHEN a.atttypmod > 4 AND t.typcategory = 'S' THEN a.atttypmod - 4 END)"
                       "  FROM pg_attribute a"
                       "  JOIN pg_class c ON c.oid = a.attrelid"
                       "  JOIN pg_namespace n ON n.oid = c.relnamespace"
                       "  JOIN pg_type t ON t.oid = a.atttypid"
                       " WHERE n.nspname = coalesce($1, current_schema()) AND c.relname = $2"
                       "   AND a.attnum > 0 AND NOT a.attisdropped"));
    stmt->bind(1, dot < 0 ? Value() : Value(table.left(dot)));
    stmt->bind(2, Value(dot < 0 ? table : table.mid(dot + 1)));
    QHash<QString, int> widths;
    while (stmt->step()) {
        const Value width = stmt->column(1);
        if (!width.isNull())
            widths.insert(stmt->column(0).toString().toUpper(), int(width.toDouble()));
    }
    return widths;
}

void PostgresConnection::execute(const QString &sql)
{
    QByteArray utf8 = sql.toUtf8();
    if (utf8.contains('\0'))
        refuseNul();
    const QByteArray command = utf8.trimmed().toUpper();
    // The transaction went with the connection: ROLLBACK ends it here (there is nothing
    // left on the server to undo), COMMIT is told that nothing was saved.
    if (m_lostTransaction) {
        if (command == "ROLLBACK") {
            m_lostTransaction = false;
            return;
        }
        if (command == "COMMIT" || command == "END") {
            m_lostTransaction = false;
            throw ConnectionLost(QStringLiteral("A transação foi desfeita quando a conexão com o servidor de banco "
                                                "de dados caiu: nada foi gravado"),
                                 packSqlState("08006"), QStringLiteral("08006"));
        }
        refuseInLostTransaction();
    }
    // A write transaction at once, as the engine asks of SQLite; the server takes its locks
    // row by row as it writes.
    if (command == "BEGIN IMMEDIATE")
        utf8 = "BEGIN";
    const QByteArray tag = PQcmdStatus(exec(utf8).get());
    restoreKept();
    // A COMMIT of a transaction that had already failed is a rollback, reported by the
    // server as success: the work was not saved, and the caller must know it.
    if ((command == "COMMIT" || command == "END") && tag == "ROLLBACK")
        throw DatabaseError(QStringLiteral("A transação foi desfeita pelo servidor: um comando "
                                           "anterior falhou e nada foi gravado"),
                            packSqlState("25P02"), QStringLiteral("25P02"));
    if (PQtransactionStatus(m_conn.get()) == PQTRANS_IDLE)
        flushDeallocations();
    afterCommand();
}

bool PostgresConnection::inTransaction() const
{
    if (m_lostTransaction)
        return true;
    switch (PQtransactionStatus(m_conn.get())) {
    case PQTRANS_INTRANS:
    case PQTRANS_INERROR: return true;
    case PQTRANS_ACTIVE: return m_streamInTransaction;
    default: return false;
    }
}

// A prepared statement cannot be dropped inside a failed transaction; its name waits
// for the transaction's end.
void PostgresConnection::deallocate(const QByteArray &name)
{
    if (!m_conn.get())
        return;
    m_deallocate.push_back(name);
    if (PQstatus(m_conn.get()) == CONNECTION_OK && PQtransactionStatus(m_conn.get()) != PQTRANS_INERROR && !m_streaming)
        flushDeallocations();
}

void PostgresConnection::flushDeallocations()
{
    if (m_streaming)
        return;
    while (!m_deallocate.empty()) {
        const PgResult dropped(PQexec(m_conn.get(), ("DEALLOCATE " + m_deallocate.back()).constData()));
        m_deallocate.pop_back();
    }
}

} // namespace

std::unique_ptr<DriverConnection> openPostgresConnection(const ConnectionParameters &params)
{
    return std::make_unique<PostgresConnection>(params);
}

} // namespace kdb
