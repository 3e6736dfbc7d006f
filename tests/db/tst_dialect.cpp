// The Oracle dialect: statements written as the system writes them, translated for SQLite
// and for PostgreSQL and run on small fixtures with the runtime of each; results are
// compared with what Oracle returns for them, one expectation for both databases.
#include "tests/support/PgTestDatabase.h"

#include "gatehouse/MovementStatements.h"
#include "search/SearchStatement.h"

#include "db/DbError.h"
#include "db/Driver.h"
#include "db/OracleDialect.h"
#include "db/sqlite/OracleDates.h"

#include <QFile>
#include <QtTest>

#include <sqlite3.h>

#include <thread>

using namespace kdb;

namespace {

// The gatehouse list query, the longest statement of the system.
QString gatehouseList()
{
    // listQuery() gives the statement as separate lines. They are joined with a line break so that
    // words at the edge of two lines stay apart and a line comment would end where it should.
    return MovementStatements::listQuery().join(QLatin1Char('\n'));
}

// Days since 30/12/1899, the way dates are stored.
double days(int y, int m, int d)
{
    return double(QDate(1899, 12, 30).daysTo(QDate(y, m, d)));
}

// A date parameter: a day number on SQLite, a timestamp on PostgreSQL.
QVariant date(int y, int m, int d, double fraction = 0)
{
    // The fraction is the time of day, cut to whole seconds: 0.75 * 86400 = 64800 seconds gives
    // 18:00, and 0.4 gives 09:36. The value stays a QDateTime here; Connection::bind() turns it
    // into a day number, and PgBackend::valueOf() passes it on as a date and time.
    return QVariant::fromValue(QDateTime(QDate(y, m, d), QTime(0, 0)).addSecs(qint64(fraction * 86400)));
}

// What a test sees of a database: Oracle statements in, rows out as "a|b;c|d", errors as
// "error: <the database's message>", refusals as "refused: <construct>".
class Backend
{
public:
    virtual ~Backend() = default;
    // Decides which database the Oracle text is translated for in run(). Tests that call
    // translate() themselves pass this value too, so that a statement and the connection it runs
    // on agree.
    virtual Dialect dialect() const = 0;
    virtual QString run(const Translation &t, const QVariantMap &binds = {}) = 0;
    // Result column names of a statement, without running it.
    virtual QStringList columnNames(const TranslatedStatement &st) = 0;

    // A refusal becomes an ordinary result text, so a test compares it like rows or an error.
    // Overriding the other run() hides this overload in the derived classes, which is why each of
    // them has "using Backend::run".
    QString run(const QString &oracleSql, const QVariantMap &binds = {})
    {
        try {
            // Translates anew on each call, without translateCached(), so no case depends on what
            // an earlier one left in the cache.
            return run(translate(oracleSql, dialect()), binds);
        } catch (const TranslationError &e) {
            return QStringLiteral("refused: ") + e.message();
        }
    }
};

// ---- functions the enterprise extension provides on a real connection -----------------

struct PackageState
{
    // The starting company must agree with the default of GET_EMPRESA in PgRoutines and with the
    // value PgBackend::reset() sets, because one expected text serves both databases.
    double company = 7;
    // Counted up before it is returned, so the first value drawn is 1, as from a newly created
    // PostgreSQL sequence.
    int sequence = 0;
};

// The user data of a function is the pointer add() registered it with: the m_state of the
// Connection the statement runs on. Two connections therefore do not share a company or a
// sequence.
PackageState &state(sqlite3_context *ctx)
{
    return *static_cast<PackageState *>(sqlite3_user_data(ctx));
}

void getEmpresa(sqlite3_context *ctx, int, sqlite3_value **)
{
    sqlite3_result_double(ctx, state(ctx).company);
}

void setEmpresa(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    // The new company lasts as long as the connection, so a later statement of the same block, or
    // a check statement run afterwards, reads it through getEmpresa().
    state(ctx).company = sqlite3_value_double(argv[0]);
    sqlite3_result_null(ctx);
}

// The argument is not read: every sequence name draws from the one counter of the connection. A
// case that drew from two sequences would get 1 and 2 here, but 1 and 1 on PostgreSQL.
void nextval(sqlite3_context *ctx, int, sqlite3_value **)
{
    sqlite3_result_int(ctx, ++state(ctx).sequence);
}

void descricaoEquipamento(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    // A null code gives null, as the || in the PostgreSQL version of this routine does. Without
    // the test, sqlite3_value_int() would read the null as 0 and give "EQUIPAMENTO 0".
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const QByteArray text = "EQUIPAMENTO " + QByteArray::number(sqlite3_value_int(argv[0]));
    // SQLITE_TRANSIENT makes SQLite copy the bytes before the call returns; the local array they
    // live in is gone right after.
    sqlite3_result_text(ctx, text.constData(), int(text.size()), SQLITE_TRANSIENT);
}

// Gives back both arguments with a colon between them, so a test can see exactly which role and
// password the translated statement passed: KERVO_USER and 1Abc2 come back as "KERVO_USER:1Abc2".
void setRole(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    const QByteArray text = QByteArray(reinterpret_cast<const char *>(sqlite3_value_text(argv[0]))) + ':' +
                            reinterpret_cast<const char *>(sqlite3_value_text(argv[1]));
    sqlite3_result_text(ctx, text.constData(), int(text.size()), SQLITE_TRANSIENT);
}

// An in-memory database as the engine's driver opens one: no double-quoted string
// literals, the runtime registered, and the enterprise routines the cases call.
class Connection final : public Backend
{
public:
    // The set-up runs before any table exists. SmallTables and the other fixtures are laid by the
    // tests afterwards, under the same quoting rules as the statements.
    Connection()
    {
        sqlite3_open(":memory:", &m_db);
        // With these two switches off, a double-quoted name that matches no column is an error.
        // With them on, SQLite would take a wrongly translated name for a text, and a case could
        // pass or fail for the wrong reason.
        sqlite3_db_config(m_db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
        sqlite3_db_config(m_db, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
        // SQLite lets a later registration with the same name, argument count and encoding replace
        // an earlier one, so the routines below come after the runtime and are the ones in force.
        registerOracleRuntime(m_db);
        // Schema, package and routine form one function name with dots in it, because that is how
        // the translator writes a routine call for SQLite, quoted as a whole: "X.Q"(?1, ?2) in
        // bindNamesIgnoreCase().
        add("KERVO.PKG_KERVO.GET_EMPRESA", 0, getEmpresa);
        add("KERVO.PKG_KERVO.SET_EMPRESA", 1, setEmpresa);
        add("KERVO_FRO.DESCRICAO_EQUIPAMENTO", 1, descricaoEquipamento);
        add("ora_nextval", 1, nextval);
        add("ora_set_role", 2, setRole);
    }
    // sqlite3_close() refuses to close while a prepared statement is open, so run() and
    // columnNames() finalize each statement they prepare.
    ~Connection() override { sqlite3_close(m_db); }
    // Not copyable: the object owns the handle, and SQLite holds the address of its m_state from
    // the constructor on. A copy would close the handle twice and share the wrong state.
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    sqlite3 *handle() const { return m_db; }

    // Takes several statements in one text, separated by semicolons. A failure ends the whole test
    // program, since no result would mean anything on a fixture that is only half laid.
    void exec(const char *sql)
    {
        char *error = nullptr;
        if (sqlite3_exec(m_db, sql, nullptr, nullptr, &error) != SQLITE_OK)
            qFatal("fixture failed: %s", error);
    }

    // Runs every statement of the translation; the rows of the last one that returns a
    // result, as "a|b;c|d". Errors come back as "error: <the database's message>".
    Dialect dialect() const override { return Dialect::Sqlite; }

    // Only prepares the statement and reads the names from it. Nothing is stepped, so a NEXTVAL in
    // the text draws no number. A failure comes back as a single name holding the message, which
    // then shows up in the comparison.
    QStringList columnNames(const TranslatedStatement &st) override
    {
        sqlite3_stmt *stmt = nullptr;
        if (sqlite3_prepare_v2(m_db, st.sql.toUtf8().constData(), -1, &stmt, nullptr) != SQLITE_OK)
            return {QStringLiteral("error: ") + QString::fromUtf8(sqlite3_errmsg(m_db))};
        QStringList names;
        for (int c = 0; c < sqlite3_column_count(stmt); ++c)
            names << QString::fromUtf8(sqlite3_column_name(stmt, c));
        sqlite3_finalize(stmt);
        return names;
    }

    using Backend::run;
    // The statements run one after another without a transaction around them, so what the first
    // statements of a block changed stays changed when a later one fails.
    QString run(const Translation &t, const QVariantMap &binds = {}) override
    {
        QString result;
        for (const TranslatedStatement &st : t.statements) {
            sqlite3_stmt *stmt = nullptr;
            if (sqlite3_prepare_v2(m_db, st.sql.toUtf8().constData(), -1, &stmt, nullptr) != SQLITE_OK)
                return QStringLiteral("error: ") + QString::fromUtf8(sqlite3_errmsg(m_db));
            // Parameters are numbered for each statement on its own, from 1, in the order of its
            // own list. The names are in upper case, so the keys of binds must be too. A name
            // missing from binds gives an invalid QVariant, which bind() binds as null.
            for (int i = 0; i < st.params.size(); ++i)
                bind(stmt, i + 1, binds.value(st.params.at(i)));
            // The column count tells a query from a plain INSERT, UPDATE or DELETE. A query that
            // finds no row still counts: its empty text replaces the result of an earlier
            // statement.
            const bool returnsRows = sqlite3_column_count(stmt) > 0;
            const QString rows = fetch(stmt);
            sqlite3_finalize(stmt);
            // A failure is told apart by its text alone, so a case must not select a first cell
            // that begins with "error: ".
            const bool failed = rows.startsWith(QLatin1String("error: "));
            if (returnsRows || failed)
                result = rows;
            // The rest of a block does not run after a failed statement, and the error stays the
            // result.
            if (failed)
                break;
        }
        return result;
    }

private:
    // Each function gets the address of the same m_state. None is marked SQLITE_DETERMINISTIC, so
    // SQLite may not take one call's result for another: the company and the sequence change from
    // call to call.
    void add(const char *name, int argc, void (*fn)(sqlite3_context *, int, sqlite3_value **))
    {
        sqlite3_create_function_v2(m_db, name, argc, SQLITE_UTF8, &m_state, fn, nullptr, nullptr, nullptr);
    }

    // The kind of the QVariant decides how SQLite stores and compares the value. The case that
    // divides by the text "0.0" relies on a text arriving as text, and its neighbour on the
    // integer 0 arriving as a number.
    static void bind(sqlite3_stmt *stmt, int i, const QVariant &v)
    {
        // The exact type is tested, so a kind not listed here is bound by its text. An invalid
        // value has an empty text and ends up as null.
        if (v.typeId() == QMetaType::Double)
            sqlite3_bind_double(stmt, i, v.toDouble());
        else if (v.typeId() == QMetaType::QDateTime)
            sqlite3_bind_double(stmt, i, kdb::DateTime::fromQDateTime(v.toDateTime()).days);
        else if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong)
            sqlite3_bind_int64(stmt, i, v.toLongLong());
        else if (v.toString().isEmpty()) // as the engine binds Oracle's empty text
            sqlite3_bind_null(stmt, i);
        else
            sqlite3_bind_text(stmt, i, v.toString().toUtf8().constData(), -1, SQLITE_TRANSIENT);
    }

    // Rows are joined by semicolons and cells by bars, with no escaping, so fixture values must
    // contain neither. A query without rows gives an empty text.
    QString fetch(sqlite3_stmt *stmt) const
    {
        QStringList rows;
        int rc;
        // Errors raised by a runtime function, such as ORA-01476 for a division by zero, appear
        // here while stepping and not when the statement is prepared.
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            QStringList cells;
            for (int c = 0; c < sqlite3_column_count(stmt); ++c)
                cells << cell(stmt, c);
            rows << cells.join(u'|');
        }
        // An error after some rows drops those rows and gives the message alone, as
        // PgBackend::run() does.
        if (rc != SQLITE_DONE)
            return QStringLiteral("error: ") + QString::fromUtf8(sqlite3_errmsg(m_db));
        return rows.join(u';');
    }

    static QString cell(sqlite3_stmt *stmt, int c)
    {
        switch (sqlite3_column_type(stmt, c)) {
        // Null has a mark of its own, so it differs from an empty text and from a missing row.
        case SQLITE_NULL: return QStringLiteral("<null>");
        case SQLITE_INTEGER: return QString::number(sqlite3_column_int64(stmt, c));
        // Fifteen significant digits hide the last binary digits and drop a trailing ".0": 2.0 is
        // written "2", the same as an integer 2. Dates are day numbers here, so 15/03/2024 would
        // read 45366.
        case SQLITE_FLOAT: return QString::number(sqlite3_column_double(stmt, c), 'g', 15);
        default: return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, c)));
        }
    }

    sqlite3 *m_db = nullptr;
    // Lives inside the object because SQLite keeps its address. The destructor closes the database
    // before the members are destroyed, so no function can run on a state that is gone.
    PackageState m_state;
};

// The same fixtures on PostgreSQL, through the engine's driver: the enterprise routines
// the cases call as the enterprise database defines them (state per session), the runtime's
// USER giving the log-on name the SQLite cases see.
const char *const PgRoutines = R"(
    CREATE SCHEMA "KERVO";
    CREATE SCHEMA "KERVO_FRO";
    CREATE FUNCTION "KERVO"."PKG_KERVO.GET_EMPRESA"() RETURNS numeric LANGUAGE sql STABLE AS
      $$ SELECT coalesce(nullif(current_setting('kdb.empresa', true), ''), '7')::numeric $$;
    CREATE FUNCTION "KERVO"."PKG_KERVO.SET_EMPRESA"(e numeric) RETURNS void LANGUAGE plpgsql AS
      $$ BEGIN PERFORM set_config('kdb.empresa', e::text, false); END $$;
    CREATE FUNCTION "KERVO_FRO"."DESCRICAO_EQUIPAMENTO"(c numeric) RETURNS text LANGUAGE sql AS
      $$ SELECT 'EQUIPAMENTO ' || c $$;
    CREATE OR REPLACE FUNCTION ora.set_role(r text, p text) RETURNS text LANGUAGE sql AS
      $$ SELECT r || ':' || p $$;
    CREATE OR REPLACE FUNCTION ora."user"() RETURNS text LANGUAGE sql STABLE AS $$ SELECT 'KERVO'::text $$;
)";

// Laid anew before each PostgreSQL row, so it first drops what the previous row left, including
// the schemas that PgGatehouseTables creates. KERVO_FRO itself must stay, since PgRoutines puts a
// routine there only once; just its table is dropped. Creating the sequences again makes them
// start at 1. The rows must match those of SmallTables value for value.
const char *const PgSmallTables = R"(
    DROP SCHEMA IF EXISTS "K" CASCADE;
    DROP SCHEMA IF EXISTS "KERVO_PEC" CASCADE;
    DROP SCHEMA IF EXISTS "KERVO_RH" CASCADE;
    DROP SCHEMA IF EXISTS "KERVO_FIS" CASCADE;
    DROP TABLE IF EXISTS "KERVO_FRO"."V_EQUIPAMENTO";
    CREATE SCHEMA "K";
    CREATE TABLE "K"."A" ("ID" numeric PRIMARY KEY, "NOME" varchar(40));
    CREATE TABLE "K"."B" ("ID" numeric PRIMARY KEY, "A_ID" numeric, "V" varchar(10));
    CREATE TABLE "K"."C" ("ID" numeric PRIMARY KEY, "B_ID" numeric, "W" varchar(10));
    CREATE TABLE "K"."T" ("ID" numeric, "V" varchar(10), "D" timestamp(0));
    CREATE TABLE "K"."L" ("ID" numeric, "VALOR" numeric, "DATA" timestamp(0));
    CREATE SEQUENCE "K"."SQ_TESTE";
    CREATE SEQUENCE "K"."SQ";
    INSERT INTO "K"."A" VALUES (1, 'um'), (2, 'dois'), (3, 'três');
    INSERT INTO "K"."B" VALUES (10, 1, 'b1'), (11, 1, 'b2'), (12, 2, 'b3');
    INSERT INTO "K"."C" VALUES (100, 10, 'c1'), (101, 12, NULL);
    INSERT INTO "K"."T" VALUES (1, 'b', NULL), (2, NULL, NULL), (3, 'a', NULL);
    INSERT INTO "K"."L" VALUES (1, 0.5, '2026-12-15 10:30'), (2, 1000, '2026-12-16'),
        (3, 15, '2025-01-01');
    CREATE VIEW "K"."VL" AS SELECT "ID", "VALOR", "DATA" FROM "K"."L";
)";

// Runs after PgSmallTables, which has dropped these schemas; created a second time without that
// they would fail. The movements each test one thing: 1 has a plate with a blank and two
// weighings, 2 has left and has no company, 3 belongs to company 2, 4 entered at 23:59:30 on the
// last day of the window, and 5 one second into the next day. The rows must stay the same as in
// GatehouseTables.
const char *const PgGatehouseTables = R"(
    CREATE SCHEMA "KERVO_PEC";
    CREATE SCHEMA "KERVO_RH";
    CREATE SCHEMA "KERVO_FIS";
    CREATE TABLE "KERVO_PEC"."CONTROLE_VEICULO" ("SEQUENCIAL_CONTROLE_VEICULO" numeric PRIMARY KEY,
        "PLACA_VEICULO" varchar(10), "PLACA_CAVALO" varchar(10), "CODIGO_VEICULO" numeric,
        "CODIGO_EMPRESA" numeric, "DATA_CHEGADA" timestamp(0), "KM_CHEGADA" numeric,
        "DATA_ENTRADA" timestamp(0), "DATA_SAIDA" timestamp(0), "KM_SAIDA" numeric,
        "CODIGO_MOTORISTA" numeric, "MOTORISTA" varchar(60), "DESTINO" varchar(60),
        "MOTIVO" varchar(250), "PREVISAO_RETORNO" timestamp(0), "CODIGO_OBJETO_CUSTO" numeric,
        "DATA_CRIACAO" timestamp(0), "USUARIO_CRIACAO" varchar(30));
    CREATE TABLE "KERVO_RH"."FUNCIONARIO" ("CODIGO_FUNCIONARIO" numeric PRIMARY KEY,
        "NOME" varchar(60));
    CREATE TABLE "KERVO_FRO"."V_EQUIPAMENTO" ("CODIGO_EQUIPAMENTO" numeric,
        "NUMERO_PLACA" varchar(10), "DESCRICAO_TIPO" varchar(30), "ATIVO_INATIVO" varchar(1));
    CREATE TABLE "KERVO_FIS"."EMPRESA" ("CODIGO_EMPRESA" numeric PRIMARY KEY,
        "RAZAO_SOCIAL" varchar(60));
    CREATE TABLE "KERVO_PEC"."PESAGEM" ("ID_PESAGEM" numeric PRIMARY KEY,
        "SEQUENCIAL_CONTROLE_VEICULO" numeric);
    INSERT INTO "KERVO_FIS"."EMPRESA" VALUES (1, 'Frigorífico Sul'), (2, 'Frigorífico Norte');
    INSERT INTO "KERVO_RH"."FUNCIONARIO" VALUES (50, 'JOÃO MOTORISTA');
    INSERT INTO "KERVO_FRO"."V_EQUIPAMENTO" VALUES (10, 'ABC1234', 'CARRETA', 'A'),
        (11, 'XYZ 9876', 'TRUCK', 'I'), (12, 'XYZ9876', 'BITREM', 'A'),
        (13, 'QQQ0001', 'TOCO', 'I');
    INSERT INTO "KERVO_PEC"."CONTROLE_VEICULO" ("SEQUENCIAL_CONTROLE_VEICULO", "PLACA_VEICULO",
        "CODIGO_VEICULO", "CODIGO_EMPRESA", "DATA_ENTRADA", "DATA_SAIDA", "KM_CHEGADA", "KM_SAIDA",
        "CODIGO_MOTORISTA", "MOTORISTA") VALUES
        (1, 'ABC 1234', 10, 1, '2024-03-10 08:00', NULL, 1200, 1500, 50, NULL),
        (2, 'XYZ9876', NULL, NULL, '2024-03-10 09:00', '2024-03-10 18:00', NULL, NULL, NULL, 'Fulano'),
        (3, 'ABC1234', 10, 2, '2024-03-11 08:00', NULL, NULL, NULL, NULL, 'Outro'),
        (4, 'QQQ0001', NULL, 1, '2024-03-12 23:59:30', NULL, 10, NULL, 99, 'Beltrano'),
        (5, 'ZZZ0002', NULL, 1, '2024-03-13 00:00:01', NULL, NULL, NULL, NULL, 'Depois');
    INSERT INTO "KERVO_PEC"."PESAGEM" VALUES (700, 1), (701, 1);
)";

// Runs the cases through the engine's own driver where Connection calls the SQLite API itself. Its
// result texts follow the same form, and one object serves the whole test run, so whatever a case
// changes in the session must be undone.
class PgBackend final : public Backend
{
public:
    // The routines are handed over once, with the test database; reset() does not create them
    // again. The connection is opened from the parameters of m_database, which is therefore built
    // first.
    PgBackend() : m_database(QString::fromUtf8(PgRoutines))
    {
        m_connection = openPostgresConnection(m_database.params());
    }

    Dialect dialect() const override { return Dialect::Postgres; }

    // Fresh fixture tables and package state for the next case.
    void reset()
    {
        // The tables come first, as any extra fixture is laid on top of them by
        // TestDialect::backend().
        m_connection->execute(QString::fromUtf8(PgSmallTables));
        // The last argument false makes the setting last for the session, beyond the current
        // transaction. A case that called SET_EMPRESA with 5 or 9 would otherwise hand that
        // company to the next one.
        m_connection->execute(QStringLiteral("SELECT set_config('kdb.empresa', '7', false)"));
    }

    // Errors are not caught here, unlike in run(), so a fixture that fails does not pass for a
    // result.
    void exec(const char *sql) { m_connection->execute(QString::fromUtf8(sql)); }

    QStringList columnNames(const TranslatedStatement &st) override
    {
        try {
            // The names are read from the prepared statement before any step, so nothing is
            // executed for its rows and no sequence moves.
            auto stmt = m_connection->prepare(st.sql);
            QStringList names;
            for (int c = 0; c < stmt->columnCount(); ++c)
                names << stmt->columnName(c);
            return names;
        } catch (const kdb::Error &e) {
            return {QStringLiteral("error: ") + e.message()};
        }
    }

    using Backend::run;
    // Must follow the rules of Connection::run(): parameters by each statement's own list, the
    // last statement with columns gives the result, and the first error ends the run and becomes
    // the result.
    QString run(const Translation &t, const QVariantMap &binds = {}) override
    {
        QString result;
        for (const TranslatedStatement &st : t.statements) {
            try {
                // Preparing, binding and stepping stand in one try block, since a wrong statement
                // may show itself at the first and a wrong value only when rows are fetched.
                auto stmt = m_connection->prepare(st.sql);
                for (int i = 0; i < st.params.size(); ++i)
                    stmt->bind(i + 1, valueOf(binds.value(st.params.at(i))));
                // Read before stepping, so that a query without rows still sets the result to an
                // empty text.
                const bool returnsRows = stmt->columnCount() > 0;
                QStringList rows;
                while (stmt->step()) {
                    QStringList cells;
                    for (int c = 0; c < stmt->columnCount(); ++c)
                        cells << cell(stmt->column(c));
                    rows << cells.join(u'|');
                }
                if (returnsRows)
                    result = rows.join(u';');
            } catch (const kdb::Error &e) {
                // Returns at once: the rows gathered so far are dropped and later statements of a
                // block do not run.
                return QStringLiteral("error: ") + e.message();
            }
        }
        return result;
    }

private:
    // The counterpart of Connection::bind(). An empty text is passed on as a text and is not made
    // null here, although the cases expect it to act as null on both databases.
    static Value valueOf(const QVariant &v)
    {
        switch (v.typeId()) {
        case QMetaType::Double: return Value(v.toDouble());
        case QMetaType::Int:
        case QMetaType::LongLong: return Value(qint64(v.toLongLong()));
        case QMetaType::QDateTime: return Value(v.toDateTime());
        // A name missing from binds arrives as an invalid QVariant and becomes a Value built
        // without arguments; it does not become an empty text.
        default: return v.isValid() ? Value(v.toString()) : Value();
        }
    }

    // Must write each value just as Connection::cell() does, or the same answer would look
    // different on the two databases.
    static QString cell(const Value &v)
    {
        switch (v.kind()) {
        case Value::Kind::Null: return QStringLiteral("<null>");
        case Value::Kind::Float:
        // Integers and decimals take the same path, so a numeric 2 and a numeric 2.0 both read
        // "2". Beyond 15 digits a whole number would come out in exponent form, which
        // Connection::cell() does not do for its integers.
        case Value::Kind::Integer: return QString::number(v.toDouble(), 'g', 15);
        // Written as the day number, which is what SQLite stores for a date, so a date column
        // compares equal on both sides.
        case Value::Kind::DateTime: return QString::number(v.toDateTime().days, 'g', 15);
        default: return v.toString();
        }
    }

    // Declared before m_connection on purpose: members are destroyed in reverse order, so the
    // connection ends before the database object it was opened from.
    PgTestDatabase m_database;
    // Shared by all PostgreSQL rows. Settings made with SET or set_config() therefore outlive the
    // row that made them unless something puts them back.
    std::unique_ptr<DriverConnection> m_connection;
};

// On SQLite the schema is part of the table's name: "K.A" is one name with a dot in it.
// Subtracting 2415018.5 turns a Julian day into the stored day number: 16/12/2026 is 46372, and
// 15/12/2026 10:30 is 46371.4375. The null in K.C and the nulls in K.T are there for the cases on
// outer joins, NVL and sort order.
const char *const SmallTables = R"(
    CREATE TABLE "K.A" (ID NUMBER PRIMARY KEY, NOME VARCHAR2(40));
    CREATE TABLE "K.B" (ID NUMBER PRIMARY KEY, A_ID NUMBER, V VARCHAR2(10));
    CREATE TABLE "K.C" (ID NUMBER PRIMARY KEY, B_ID NUMBER, W VARCHAR2(10));
    CREATE TABLE "K.T" (ID NUMBER, V VARCHAR2(10), D DATE);
    CREATE TABLE "K.L" (ID NUMBER, VALOR NUMBER, DATA DATE);
    INSERT INTO "K.A" VALUES (1, 'um'), (2, 'dois'), (3, 'três');
    INSERT INTO "K.B" VALUES (10, 1, 'b1'), (11, 1, 'b2'), (12, 2, 'b3');
    INSERT INTO "K.C" VALUES (100, 10, 'c1'), (101, 12, NULL);
    INSERT INTO "K.T" VALUES (1, 'b', NULL), (2, NULL, NULL), (3, 'a', NULL);
    INSERT INTO "K.L" VALUES (1, 0.5, julianday('2026-12-15 10:30') - 2415018.5),
        (2, 1000, julianday('2026-12-16') - 2415018.5), (3, 15, julianday('2025-01-01') - 2415018.5);
    CREATE VIEW "K.VL" AS SELECT ID, VALOR, DATA FROM "K.L";
)";

// The registers the gatehouse list reads, with the columns its query names. Dates are
// Julian days less 2415018.5, the Julian day of 30/12/1899.
const char *const GatehouseTables = R"(
    CREATE TABLE "KERVO_PEC.CONTROLE_VEICULO" (SEQUENCIAL_CONTROLE_VEICULO NUMBER PRIMARY KEY,
        PLACA_VEICULO VARCHAR2(10), PLACA_CAVALO VARCHAR2(10), CODIGO_VEICULO NUMBER,
        CODIGO_EMPRESA NUMBER, DATA_CHEGADA DATE, KM_CHEGADA NUMBER, DATA_ENTRADA DATE,
        DATA_SAIDA DATE, KM_SAIDA NUMBER, CODIGO_MOTORISTA NUMBER, MOTORISTA VARCHAR2(60),
        DESTINO VARCHAR2(60), MOTIVO VARCHAR2(250), PREVISAO_RETORNO DATE,
        CODIGO_OBJETO_CUSTO NUMBER, DATA_CRIACAO DATE, USUARIO_CRIACAO VARCHAR2(30));
    CREATE TABLE "KERVO_RH.FUNCIONARIO" (CODIGO_FUNCIONARIO NUMBER PRIMARY KEY,
        NOME VARCHAR2(60));
    CREATE TABLE "KERVO_FRO.V_EQUIPAMENTO" (CODIGO_EQUIPAMENTO NUMBER,
        NUMERO_PLACA VARCHAR2(10), DESCRICAO_TIPO VARCHAR2(30), ATIVO_INATIVO VARCHAR2(1));
    CREATE TABLE "KERVO_FIS.EMPRESA" (CODIGO_EMPRESA NUMBER PRIMARY KEY,
        RAZAO_SOCIAL VARCHAR2(60));
    CREATE TABLE "KERVO_PEC.PESAGEM" (ID_PESAGEM NUMBER PRIMARY KEY,
        SEQUENCIAL_CONTROLE_VEICULO NUMBER);
    INSERT INTO "KERVO_FIS.EMPRESA" VALUES (1, 'Frigorífico Sul'), (2, 'Frigorífico Norte');
    INSERT INTO "KERVO_RH.FUNCIONARIO" VALUES (50, 'JOÃO MOTORISTA');
    INSERT INTO "KERVO_FRO.V_EQUIPAMENTO" VALUES (10, 'ABC1234', 'CARRETA', 'A'),
        (11, 'XYZ 9876', 'TRUCK', 'I'), (12, 'XYZ9876', 'BITREM', 'A'),
        (13, 'QQQ0001', 'TOCO', 'I');
    INSERT INTO "KERVO_PEC.CONTROLE_VEICULO" (SEQUENCIAL_CONTROLE_VEICULO, PLACA_VEICULO,
        CODIGO_VEICULO, CODIGO_EMPRESA, DATA_ENTRADA, DATA_SAIDA, KM_CHEGADA, KM_SAIDA,
        CODIGO_MOTORISTA, MOTORISTA) VALUES
        (1, 'ABC 1234', 10, 1, julianday('2024-03-10 08:00') - 2415018.5, NULL,
            1200, 1500, 50, NULL),
        (2, 'XYZ9876', NULL, NULL, julianday('2024-03-10 09:00') - 2415018.5,
            julianday('2024-03-10 18:00') - 2415018.5, NULL, NULL, NULL, 'Fulano'),
        (3, 'ABC1234', 10, 2, julianday('2024-03-11 08:00') - 2415018.5, NULL,
            NULL, NULL, NULL, 'Outro'),
        (4, 'QQQ0001', NULL, 1, julianday('2024-03-12 23:59:30') - 2415018.5, NULL,
            10, NULL, 99, 'Beltrano'),
        (5, 'ZZZ0002', NULL, 1, julianday('2024-03-13 00:00:01') - 2415018.5, NULL,
            NULL, NULL, NULL, 'Depois');
    INSERT INTO "KERVO_PEC.PESAGEM" VALUES (700, 1), (701, 1);
)";

// Both ends of the window carry the time 09:36, yet movement 1 at 08:00 on the first day and
// movement 4 at 23:59:30 on the last are expected, so the list has to work with whole days. The
// company is always 1. The first two arguments are the codes "E" or "S" for the date, and "T" or
// "P" for all or pending.
QVariantMap listBinds(const QString &dateFilter, const QString &kind, const QString &plate)
{
    return {{"FILTRA_DATA", dateFilter},
            {"DATA_INICIAL", date(2024, 3, 10, 0.4)},
            {"DATA_FINAL", date(2024, 3, 12, 0.4)},
            {"TIPO_FILTRO", kind},
            {"PLACA_VEICULO", plate},
            {"CODIGO_EMPRESA", 1.0}};
}

} // namespace

// Most tests get one row per database from their _data function. DATABASE_OF_ROW then picks the
// backend of the row. The SQLite side is a new in-memory database for each row, made by init();
// the PostgreSQL side is one connection for the whole run, whose tables are laid anew each time
// backend() is asked for it.
class TestDialect : public QObject
{
    Q_OBJECT

    std::unique_ptr<Connection> m_db;
    // Made by the first PostgreSQL row that runs, so a run without a server never tries to
    // connect.
    std::unique_ptr<PgBackend> m_pg;

    // Every case runs on both databases and must give the same answer.
    static const QStringList &databases()
    {
        // The text "postgres" is what backend() and DATABASE_OF_ROW compare with; any other name
        // would run on SQLite.
        static const QStringList names = {QStringLiteral("sqlite"), QStringLiteral("postgres")};
        return names;
    }

    // Adds one row per database to semantics(). With a check, sql runs for what it changes, and
    // expected is the result of the check statement; without one, expected is the result of sql
    // itself.
    void addCase(const char *name, const QString &sql, const QString &expected, const QVariantMap &binds = {},
                 const QString &check = QString())
    {
        // The values go in the order in which semantics_data() declares its columns: database,
        // sql, binds, check, expected.
        for (const QString &db : databases())
            QTest::addRow("%s: %s", qPrintable(db), name) << db << sql << binds << check << expected;
    }

    // The backend of a row; PostgreSQL's fixture is laid anew for it.
    Backend *backend(const QString &database, const char *extraPgFixture = nullptr)
    {
        // The extra fixture is for PostgreSQL alone. A test that needs more tables on SQLite
        // creates them on m_db itself.
        if (database != u"postgres")
            return m_db.get();
        if (!m_pg)
            m_pg = std::make_unique<PgBackend>();
        // reset() has to come before the extra fixture: it drops and creates the schemas that
        // fixture uses. It also means that asking for the backend twice in one test would throw
        // away what the first statements changed.
        m_pg->reset();
        if (extraPgFixture)
            m_pg->exec(extraPgFixture);
        // The object stays with this class; the caller must not delete it or keep it beyond its
        // row.
        return m_pg.get();
    }

    // The names and values of some columns of a result, one row per line, rows sorted.
    QStringList columns(Backend &db, const TranslatedStatement &st, const QVariantMap &binds, const QStringList &names);

    void addRanges(const QString &db);
    void addRewrittenCases();
    void addRefusals(const QString &db);
    // The whole data function of the tests that vary by nothing but the database.
    static void databaseColumn()
    {
        QTest::addColumn<QString>("database");
        for (const QString &db : databases())
            QTest::newRow(qPrintable(db)) << db;
    }

private slots:
    // Ends the PostgreSQL connection after the last test. When no PostgreSQL row ran, m_pg is
    // empty and nothing happens.
    void cleanupTestCase() { m_pg.reset(); }
    void init()
    {
        // QtTest calls init() before each row, so every row starts with company 7, an unused
        // sequence and untouched tables. The new connection is built before the old one goes,
        // which is no conflict, as each ":memory:" database is separate.
        m_db = std::make_unique<Connection>();
        m_db->exec(SmallTables);
    }

    void semantics_data();
    void semantics();
    void refusals_data();
    void refusals();
    void runtimeRanges_data();
    void runtimeRanges();
    void runtimeParity_data();
    void runtimeParity();
    void deepButBoundedStatementsTranslate_data() { databaseColumn(); }
    void deepButBoundedStatementsTranslate();
    void bindNamesIgnoreCase();
    void rowIdFindsItsRow_data();
    void rowIdFindsItsRow();
    void resultColumnNamesAndHints_data() { databaseColumn(); }
    void resultColumnNamesAndHints();
    void textMeetsNumberOrDate_data();
    void textMeetsNumberOrDate();
    void lookupSearchesNumbersAndDates_data();
    void lookupSearchesNumbersAndDates();
    void plainComparisonsUseIndexes_data();
    void plainComparisonsUseIndexes();
    void gatehouseListRows_data() { databaseColumn(); }
    void gatehouseListRows();
    void gatehouseListFilters_data();
    void gatehouseListFilters();
    void oracleTargetKeepsText();
    void setRoleOnAServer();
    void postgresText_data();
    void postgresText();
    void cacheSharesTranslations();
    void digitDateMasksWriteWhatTheGeneralFormatWrites();
};

// A PostgreSQL row skips, naming the variable, when no server is configured.
#define DATABASE_OF_ROW(db, ...)                                                                                       \
    QFETCH(QString, database);                                                                                         \
    if (database == u"postgres")                                                                                       \
        KERVO_REQUIRE_POSTGRES();                                                                                      \
    Backend *db = backend(database, ##__VA_ARGS__)

// Statements the translator writes in a shape of its own for speed: the same rows as written.
void TestDialect::addRewrittenCases()
{
    // A column compared with a DECODE that gives the column back: "this value, or any".
    const QString optionalFilter =
        "select b.v from k.b b where replace(b.v, '1', '') = decode(nvl(:p, 'X'), 'X', replace(b.v, '1', ''), :p) "
        "order by b.id";
    // The empty :p is null, so NVL gives 'X', DECODE takes its first branch and the column is
    // compared with itself, which holds for all three rows.
    addCase("optional filter, no value: every row", optionalFilter, "b1;b2;b3", {{"P", ""}});
    // Taking '1' out of b1, b2 and b3 leaves b, b2 and b3, so the value b finds the first row
    // alone.
    addCase("optional filter, a value: its rows", optionalFilter, "b1", {{"P", "b"}});
    const QString optionalOnNulls = "select count(*) from k.c c where c.w = decode(nvl(:p, '-'), '-', c.w, :p)";
    // K.C holds 'c1' and a null. Comparing the null with itself is unknown, not true, so "any
    // value" still counts one row; a rewrite that simply dropped the condition would count two.
    addCase("optional filter never takes a null column", optionalOnNulls, "1", {{"P", ""}});
    // The null row is unknown and stays so under NOT, and the other row is true and becomes false.
    // A rewrite that turned unknown into false would count the null row here.
    addCase("optional filter keeps null unknown under NOT",
            "select count(*) from k.c c where not (c.w = decode(nvl(:p, '-'), '-', c.w, :p))", "0", {{"P", ""}});
    const QString branches = "select count(*) from k.b b where b.v = decode(:p, 'todos', b.v, 'nenhum', null, :p)";
    addCase("optional filter, several branches: the column's", branches, "3", {{"P", "todos"}});
    addCase("optional filter, several branches: a null one", branches, "0", {{"P", "nenhum"}});
    addCase("optional filter, several branches: the default", branches, "1", {{"P", "b2"}});
    addCase("a column of the same value in every row",
            "select b.v, nvl(:t, 'nada') || ' - ' || to_char(to_date('15/03/2024', 'DD/MM/YYYY'), 'DD/MM') x "
            "from k.b b order by b.id",
            "b1|x - 15/03;b2|x - 15/03;b3|x - 15/03", {{"T", "x"}});
    // Each branch has a constant column of its own, so a value worked out once must stay with its
    // branch: Y1 for the first and Y2 for the second.
    addCase("a column of the same value in every row, in both branches of a UNION ALL",
            "select v, upper(:t) || 1 from k.b where id = 10 union all select nome, upper(:t) || 2 from k.a "
            "where id = 3",
            "b1|Y1;três|Y2", {{"T", "y"}});
}

void TestDialect::semantics_data()
{
    // addCase() and the rows added directly below fill these columns by position, so a change of
    // order here has to be made there too.
    QTest::addColumn<QString>("database");
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QVariantMap>("binds");
    QTest::addColumn<QString>("check");
    QTest::addColumn<QString>("expected");

    // Two nulls with different causes: b2 has no row in K.C at all, while b3 has one whose W is
    // null. Name 3 has no row in K.B, so both later columns are null.
    addCase("outer join chain",
            "select a.id, b.v, c.w from k.a a, k.b b, k.c c "
            "where b.a_id(+) = a.id and c.b_id(+) = b.id order by a.id, b.v",
            "1|b1|c1;1|b2|<null>;2|b3|<null>;3|<null>|<null>");
    // The mark makes the constant part of the join: every row of K.A stays, and b1 and b3 are
    // merely not joined. In the next case the same kind of condition without the mark removes the
    // rows that have null in its place.
    addCase("marked constant joins, not filters",
            "select a.id, b.v from k.a a, k.b b where b.a_id(+) = a.id and b.v(+) = 'b2' order by a.id",
            "1|b2;2|<null>;3|<null>");
    addCase("unmarked condition on optional table filters",
            "select a.id, b.v from k.a a, k.b b where b.a_id(+) = a.id and b.v = 'b1'", "1|b1");
    // K.C is the optional side but stands first in FROM, so its columns have to come first under *
    // even when the join is written the other way round.
    addCase("optional table first in FROM, * in FROM order",
            "select * from k.c c, k.b b where c.b_id(+) = b.id order by b.id",
            "100|10|c1|10|1|b1;<null>|<null>|<null>|11|1|b2;101|12|<null>|12|2|b3");
    addCase("qualifiers in any case, table names as qualifiers",
            "select K.A.ID, B.v from K.A, k.b B where b.A_ID(+) = a.id and a.id = 2", "2|b3");
    // The first branch gives b1, b2, b3 and a null for três; the second gives the null W that
    // belongs to b3. Sorting by the second column puts that null after b3.
    addCase("outer joins in both branches of a UNION ALL in nested subqueries",
            "select * from (\n"
            "  select x.* from (\n"
            "    select a.nome, b.v from k.a a, k.b b where b.a_id(+) = a.id\n"
            "    union all\n"
            "    select a.nome, c.w from k.a a, k.b b, k.c c\n"
            "     where b.a_id(+) = a.id and c.b_id(+) = b.id and a.id = 2\n"
            "  ) x\n"
            ") order by 1, 2",
            "dois|b3;dois|<null>;três|<null>;um|b1;um|b2");
    // Names 1 and 2 each have one row in K.C. COUNT takes the ID, so the row with a null W counts,
    // and a name without any match counts 0 and not 1.
    addCase("outer join inside a correlated scalar subquery",
            "select a.nome, (select count(c.id) from k.b b, k.c c where c.b_id(+) = b.id and "
            "b.a_id = a.id) n "
            "from k.a a order by a.id",
            "um|1;dois|1;três|0");
    // The PostgreSQL text gives such a subquery a name of its own, kdb_1, as postgresText_data()
    // shows.
    addCase("subquery in FROM without alias", "select nome from (select nome from k.a where id = 2)", "dois");

    // DECODE treats two nulls as the same value, where = would not, so it cannot be translated
    // with plain equality.
    addCase("DECODE: two nulls are equal", "select decode(null, null, 'igual', 'diferente') from dual", "igual");
    addCase("DECODE: pairs and default",
            "select decode(b.v, 'b1', 'primeiro', 'b3', 'terceiro', 'outro') from k.b b order by b.id",
            "primeiro;outro;terceiro");
    addCase("DECODE: null column against null", "select decode(c.w, null, 'sem', c.w) from k.c c order by c.id",
            "c1;sem");
    addCase("DECODE: no default gives null", "select decode(3, 1, 'um') from dual", "<null>");
    addRewrittenCases();
    addCase("NVL and NVL2", "select nvl(c.w, 'nada'), nvl2(c.w, 'tem', 'falta') from k.c c order by c.id",
            "c1|tem;nada|falta");
    // The fallback makes a null V equal to the value asked for: V is b, null and a in rows 1, 2
    // and 3, so 'a' finds rows 2 and 3.
    addCase("NVL(column, :p) = :p: the rows of the value and those without one",
            "select t.id from k.t t where nvl(t.v, :p) = :p order by t.id", "2;3", {{"P", "a"}});
    // With a null :p neither the condition nor its negation is ever true, so the OR of the two
    // finds nothing. This guards a rewrite into "equal or null", which would take row 2.
    addCase("NVL(column, :p) = :p of a null :p: no row",
            "select count(*) from k.t t where :p = nvl(t.v, :p) or not (nvl(t.v, :p) = :p)", "0", {{"P", ""}});
    // Row 2 falls back to the value itself and so is equal; row 1 with 'b' is the one left.
    addCase("NOT NVL(column, :p) = :p: the rows of another value",
            "select t.id from k.t t where not (nvl(t.v, :p) = :p)", "1", {{"P", "a"}});
    // An empty text literal is null in Oracle. Both databases keep the two apart, so the
    // translation has to make them one.
    addCase("empty text is null", "select nvl('', 'vazio'), count(*) from dual where '' is null", "vazio|1");
    addCase("nothing equals empty text", "select count(*) from k.a where nome = '' or nome <> ''", "0");
    addCase("empty text parameter is null", "select nvl(:v, 'nulo') from dual", "nulo", {{"V", ""}});

    // TRUNC gives 15/03 at 00:00, and adding 1.5 days gives noon of the next day.
    addCase("TRUNC of a date plus a number",
            "select to_char(trunc(to_date('15/03/2024 13:45', 'DD/MM/YYYY HH24:MI')) + 1.5, "
            "'DD/MM/YYYY HH24:MI') from dual",
            "16/03/2024 12:00");
    addCase("TRUNC of a date to day, month and year",
            "select to_char(trunc(to_date('15/03/2024 18:30', 'DD/MM/YYYY HH24:MI'), 'DD'), "
            "'DD/MM/YYYY HH24:MI'),"
            " to_char(trunc(to_date('15/03/2024', 'DD/MM/YYYY'), 'MM'), 'DD/MM/YYYY'),"
            " to_char(trunc(to_date('15/03/2024', 'DD/MM/YYYY'), 'YYYY'), 'DD/MM/YYYY') from dual",
            "15/03/2024 00:00|01/03/2024|01/01/2024");
    // TRUNC cuts towards zero and ROUND takes halves away from zero. The double nearest to 1.005
    // is slightly below it, so rounding the binary value would give 1 instead of 1.01.
    addCase("TRUNC and ROUND of numbers",
            "select trunc(1.789, 2), trunc(-1.7), round(2.5), round(-2.5), round(1.005, 2) from dual",
            "1.78|-1|3|-3|1.01");
    // 0.29 * 100 is a hair below 29 in binary; Oracle's decimal numbers make it 29 exactly.
    addCase("TRUNC of a product a hair below a whole number", "select trunc(0.29 * 100), trunc(-0.29 * 100) from dual",
            "29|-29");
    // 13:00 is past noon, so the date goes up to the next day. Rounding to the month goes up from
    // the 16th on, hence 01/04.
    addCase("ROUND of a date, TO_NUMBER",
            "select to_char(round(to_date('15/03/2024 13:00', 'DD/MM/YYYY HH24:MI')), 'DD/MM/YYYY'),"
            " to_char(round(to_date('16/03/2024', 'DD/MM/YYYY'), 'MM'), 'DD/MM/YYYY'), "
            "to_number('12.5') * 2 from dual",
            "16/03/2024|01/04/2024|25");
    addCase("TO_NUMBER of what is no number", "select to_number('12,5x') from dual",
            "error: ORA-01722: invalid number");
    // The fraction 0.99999 of a day is 86399.136 seconds, which is 23:59:59 of the same day. The
    // time in the parameter is cut off by TRUNC first.
    addCase("date parameter to the end of its day",
            "select to_char(trunc(:d) + 0.99999, 'DD/MM/YYYY HH24:MI:SS') from dual", "15/03/2024 23:59:59",
            {{"D", date(2024, 3, 15, 0.75)}});
    // TO_DATE accepts other separators and single digits than its mask shows. From 1 January to 1
    // March 2024 are 31 + 29 = 60 days.
    addCase("date minus date, lenient TO_DATE",
            "select to_date(x.d, 'DD/MM/YYYY') - to_date('01/01/2024', 'DD/MM/YYYY') from (select "
            "'1-3-2024' d from dual) x",
            "60");
    // 05/01/2024 is a Friday, the sixth day when counting from Sunday. FM drops the blanks after
    // the day's name and the zero of "05"; text in double quotes is copied.
    addCase("TO_CHAR date masks",
            "select to_char(to_date('05/01/2024 19:08:09', 'DD/MM/YYYY HH24:MI:SS'), 'YYYY-MM-DD "
            "HH24:MI:SS'),"
            " to_char(to_date('05/01/2024 19:08', 'DD/MM/YYYY HH24:MI'), 'DD MON YY, HH:MI PM'),"
            " to_char(to_date('05/01/2024', 'DD/MM/YYYY'), 'FMDay, DD \"de\" Month'),"
            " to_char(to_date('05/01/2024', 'DD/MM/YYYY'), 'D Dy') from dual",
            "2024-01-05 19:08:09|05 JAN 24, 07:08 PM|Friday, 5 de January|6 Fri");
    addCase("TO_DATE with month names and two-digit years",
            "select to_char(to_date('05-jan-24', 'DD-MON-RR'), 'DD/MM/YYYY'),"
            " to_char(to_date('31 December 1999 11:59 PM', 'DD Month YYYY HH:MI AM'), 'DD/MM/YYYY "
            "HH24:MI') from dual",
            "05/01/2024|31/12/1999 23:59");
    // A number fills its mask plus one place for the sign: '9999' gives five characters for -3. A
    // number too wide for the mask fills the same width with #, four of them for '999'.
    addCase("TO_CHAR number masks",
            "select to_char(1234.5, '999G990D00'), to_char(0.5, 'FM990D00'), to_char(-3, '9999'),"
            " to_char(12345, '999') from dual",
            "   1,234.50|0.50|   -3|####");
    addCase("TO_CHAR of numbers without mask",
            "select to_char(0.5), to_char(-0.5), to_char(2.0), to_char(10 / 4) from dual", ".5|-.5|2|2.5");
    addCase("TO_DATE of a day that does not exist", "select to_date('30/02/2024', 'DD/MM/YYYY') from dual",
            "error: ORA-01847: day of month must be between 1 and last day of month");

    // A start of 0 counts as 1, a negative start counts from the end, and a start past the end
    // gives null rather than an empty text.
    addCase("SUBSTR from 0 and from the end",
            "select substr('abcdef', 0, 2), substr('abcdef', 1, 2), substr('abcdef', -2), "
            "substr('abc', 5) from dual",
            "ab|ab|ef|<null>");
    // Counting bytes would go wrong here: in UTF-8 each accented letter takes two.
    addCase("SUBSTR counts characters, accented or not",
            "select substr('Ação à vista', 2, 3), substr('CAVALO MECÂNICO', -7), substr('ção', 3), "
            "substr('São Paulo', 4, 100), substr('é', 2) from dual",
            "ção|ECÂNICO|o| Paulo|<null>");
    // Such a character is two units in a QString and four bytes in UTF-8, but one character to
    // Oracle. The search from the end still gives a position counted from the start: 4 in a text
    // of four characters.
    addCase("a character beyond the Basic Multilingual Plane counts as one",
            "select length('a😀b'), substr('a😀bc', 2, 1), substr('a😀bc', 3), instr('a😀bc', 'b'), "
            "instr('😀a😀a', 'a', -1), lpad('😀', 3, '*'), rpad('a😀b', 2) from dual",
            "3|😀|bc|3|4|**😀|a😀");
    // A negative start searches backwards, but the position returned is counted from the start of
    // the text: 5 for the last b of abcabc.
    addCase("INSTR forwards and backwards",
            "select instr('abcabc', 'b'), instr('abcabc', 'b', 3), instr('abcabc', 'b', -1), "
            "instr('abc', 'z') from dual",
            "2|5|5|0");
    addCase("RPAD and LPAD",
            "select rpad('ab', 4, '*'), lpad('7', 3, '0'), rpad('abcdef', 3), rpad(' ', 2) || '|' "
            "from dual",
            "ab**|007|abc|  |");
    // A null operand of || is skipped, and numbers are written as TO_CHAR writes them: .5 without
    // the zero and 2.0 as 2.
    addCase("|| with nulls and numbers", "select null || 'a' || null, 1 || '-', 0.5 || 'x', 'x' || 2.0 from dual",
            "a|1-|.5x|x2");
    addCase("|| of nothing is null", "select '' || null from dual", "<null>");
    addCase("|| of accented texts and numbers",
            "select 'Período ' || 'à ' || 12 || ' - ' || 'JOÃO', concat('ç', 'ã') from dual", "Período à 12 - JOÃO|çã");
    // In Oracle || has the rank of + and -, so this is (1 + 2) || '0' = 30. SQLite binds || more
    // tightly and would work out 1 + 20 = 21 from the same text.
    addCase("|| binds like + and -", "select 1 + 2 || '0', 'n' || 3 * 2 from dual", "30|n6");
    // Copied as it stands, 10 / 4 would be 2 and 7 / 2 * 2 would be 6 on both databases, which
    // divide integers as integers.
    addCase("division is never integer division", "select 10 / 4, 7 / 2 * 2 from dual", "2.5|7");
    // SQLite gives null for a division by zero, so the error has to come from the translation. The
    // divisor is tried as a literal, a bound integer and a bound text that reads as zero.
    const QString byZero = QStringLiteral("error: ORA-01476: divisor is equal to zero");
    addCase("division by zero", "select 1 / 0 from dual", byZero);
    addCase("division by a parameter holding zero", "select 10 / :n from dual", byZero, {{"N", 0}});
    addCase("division by a text reading as zero", "select 10 / :n from dual", byZero, {{"N", "0.0"}});
    // The row with id 2 would divide by zero but is filtered out, so there must be no error.
    // Dividing by null is null, not an error.
    addCase("division by zero fails only where a row divides by it",
            "select 6 / (id - 2), 1 / null from k.a where id <> 2 order by id", "-6|<null>;6|<null>");
    // Oracle defines MOD with a zero divisor as the dividend, where a plain remainder would fail
    // or give null. The sign follows the dividend: -7 gives -1, and 7.5 by -2 gives 1.5.
    addCase("MOD by zero is the dividend, the remainder has its sign",
            "select mod(7, 0), mod(:m, 0), mod(-7, 2), mod(7.5, -2), mod(null, 0) from dual", "7|5.5|-1|1.5|<null>",
            {{"M", 5.5}});
    // The length is that of the text TO_CHAR would give: -0.5 is "-.5" and has 3 characters, and a
    // date is shown as DD/MM/YYYY and has 10.
    addCase("LENGTH of numbers and dates counts their text",
            "select length(:n), length(0.5), length(12), length(l.valor), length(l.data), "
            "length(to_date('01/02/2024', 'DD/MM/YYYY')) from k.l l where l.id = 1",
            "3|2|2|2|10|10", {{"N", -0.5}});
    // On SQLite a date parameter is its day number (see "Known differences").
    QTest::addRow("postgres: LENGTH of a date parameter")
        << QStringLiteral("postgres") << QStringLiteral("select length(:d) from dual")
        << QVariantMap{{"D", date(2024, 3, 15, 0.5)}} << QString() << QStringLiteral("10");

    // SQLite's own upper() and lower() change ASCII letters only, so the runtime has to supply
    // these.
    addCase("UPPER and LOWER of accented letters", "select upper('ação'), lower('ÉLIO Ñ') from dual", "AÇÃO|élio ñ");
    // SQLite's own LIKE ignores the case of ASCII letters; Oracle's does not.
    addCase("LIKE is case-sensitive", "select count(*) from dual where 'Abc' like 'a%' or 'abc' not like 'a%'", "0");
    addCase("LIKE _ takes one accented letter", "select count(*) from k.a where nome like 'tr_s'", "1");
    addCase("LIKE with ESCAPE", "select count(*) from dual where '10%' like '10\\%' escape '\\'", "1");

    // SQLite by itself sorts nulls first in ascending order and last in descending order, the
    // reverse of Oracle, so the order has to be written out. One written in the statement is kept.
    addCase("ascending order puts nulls last", "select v from k.t order by v", "a;b;<null>");
    addCase("descending order puts nulls first", "select v from k.t order by v desc", "<null>;b;a");
    addCase("explicit NULLS FIRST kept", "select v from k.t order by v nulls first", "<null>;a;b");
    addCase("quoted accented aliases used outside",
            "select \"Código\" from (select id \"Código\", nome \"Descrição\" from k.a) where "
            "\"Descrição\" = 'dois'",
            "2");
    addCase("lookup search around a caller's statement",
            "SELECT * FROM (\nselect a.id \"Código\", a.nome \"Descrição\" from k.a a\n)\n/* "
            "Clausula WHERE */\n"
            "WHERE Upper(\"Descrição\") LIKE 'DO%' \n/* Clausula ORDER BY */\nORDER BY \"Código\"",
            "2|dois");

    addCase("package function without parentheses", "select KERVO.PKG_KERVO.Get_Empresa EMPRESA from dual", "7");
    addCase("routines with parentheses",
            "select kervo.pkg_kervo.get_empresa(), kervo_fro.descricao_equipamento(10) from dual", "7|EQUIPAMENTO 10");
    // The first value is 1 on both sides: init() gives a new PackageState, and reset() creates the
    // sequence again.
    addCase("sequence NEXTVAL", "SELECT K.SQ_TESTE.NEXTVAL SEQUENCIAL FROM DUAL", "1");
    addCase("USER and SYSDATE", "select user, count(*) from dual where sysdate > to_date('01/01/2020', 'DD/MM/YYYY')",
            "KERVO|1");
    // :id and :ID are one parameter, given once and used twice: 2 + 2 = 4. A number can be a
    // parameter's name and is looked up in binds as the text "1".
    addCase("repeated and numeric bind names", "select :id + :ID, :1 from dual", "4|x", {{"ID", 2}, {"1", "x"}});

    // The check reads both effects of the block: the company is now 5, and deleting V = 'a' leaves
    // two of the three rows.
    addCase("block of several statements",
            "BEGIN\n  kervo.pkg_kervo.set_empresa(:e);\n  DELETE k.t WHERE v = :v;\nEND;", "5|2",
            {{"E", 5}, {"V", "a"}}, "select kervo.pkg_kervo.get_empresa, count(*) from k.t");
    // There is no line break between the last semicolon and END, so the statements have to be
    // parted by syntax and not by line. Company 9 and an empty table show that both ran.
    addCase("block joined without separators", "BEGIN  KERVO.PKG_KERVO.SET_EMPRESA(9);  DELETE K.T;END;", "9|0", {},
            "select kervo.pkg_kervo.get_empresa, count(*) from k.t");
    addCase("INSERT with SYSDATE and USER", "insert into k.t (id, v, d) values (:id, user, sysdate)", "KERVO|1",
            {{"ID", 9}}, "select max(v), count(*) from k.t where d > to_date('01/01/2020', 'DD/MM/YYYY') and id = 9");
    addCase("UPDATE with a table alias", "UPDATE K.T P SET\nV = :v\nWHERE P.ID = :id", "z", {{"V", "z"}, {"ID", 1}},
            "select v from k.t where id = 1");
    // The embedded database has no server log: there the role's password is a literal. On a
    // server the connection takes the role itself (see setRoleOnAServer).
    QTest::addRow("sqlite: SET ROLE keeps the password as written")
        << QStringLiteral("sqlite") << QStringLiteral("SET ROLE KERVO_USER IDENTIFIED BY 1Abc2") << QVariantMap{}
        << QString() << QStringLiteral("KERVO_USER:1Abc2");
    // ROWID stands for a different row identifier on each database, so the inner and the outer one
    // must be translated to things that compare equal.
    addCase("UPDATE by the ROWID a subquery selects",
            "update k.t t set v = 'z' where t.rowid = (select x.rowid from k.t x where x.id = 1)", "z;<null>;a", {},
            "select v from k.t order by id");
    addCase("DELETE of the ROWIDs a subquery selects",
            "delete k.t where rowid in (select rowid from k.t where v is null)", "1;3", {},
            "select id from k.t order by id");
}

// Arguments far outside what a function can mean give Oracle's result or error, and text
// functions refuse a text longer than Oracle's 4000 bytes.
void TestDialect::runtimeRanges_data()
{
    // The rows are added by addRanges() in this order, without binds or check.
    QTest::addColumn<QString>("database");
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("expected");
    for (const QString &db : databases())
        addRanges(db);
}

void TestDialect::addRanges(const QString &db)
{
    const QString tooLong = QStringLiteral("error: ORA-01489: result of string concatenation is too long");
    const QString noDate =
        QStringLiteral("error: ORA-01841: (full) year must be between -4713 and +9999, and not be 0");
    QTest::addRow("%s: number too wide for its mask", qPrintable(db)) << db << "select to_char(1e300, '999') from dual"
                                                                      << "####";
    // The message is compared whole, so an overflow on the way to a date may not turn into another
    // error or a wrong date.
    QTest::addRow("%s: no date that far", qPrintable(db))
        << db << "select to_char(1e300, 'DD/MM/YYYY') from dual" << noDate;
    QTest::addRow("%s: no date before 4712 BC", qPrintable(db))
        << db << "select trunc(-1e18, 'MM') from dual" << noDate;
    // Numbers such as 1e18 do not fit a 32-bit position. They must be limited before they are
    // cast, or the position would be a meaningless number.
    QTest::addRow("%s: INSTR from past the end", qPrintable(db)) << db << "select instr('abc', 'b', 1e18) from dual"
                                                                 << "0";
    QTest::addRow("%s: INSTR from far before the start", qPrintable(db))
        << db << "select instr('abcb', 'b', -1e18) from dual"
        << "0";
    QTest::addRow("%s: INSTR occurrence never reached", qPrintable(db))
        << db << "select instr('abcb', 'b', 1, 1e18) from dual"
        << "0";
    QTest::addRow("%s: SUBSTR from past the end", qPrintable(db))
        << db << "select nvl(substr('abc', 1e18), 'null') from dual"
        << "null";
    QTest::addRow("%s: SUBSTR of a huge length", qPrintable(db)) << db << "select substr('abc', 2, 1e300) from dual"
                                                                 << "bc";
    QTest::addRow("%s: ROUND to a huge number of places", qPrintable(db)) << db << "select round(1.5, 1e18) from dual"
                                                                          << "1.5";
    QTest::addRow("%s: TRUNC to a huge negative place", qPrintable(db)) << db << "select trunc(123.4, -1e18) from dual"
                                                                        << "0";
    // The length has to be judged before the text is built, since a text of 1e18 characters would
    // fit in no memory.
    QTest::addRow("%s: RPAD to 1e18", qPrintable(db)) << db << "select rpad('a', 1e18) from dual" << tooLong;
    QTest::addRow("%s: LPAD past 4000", qPrintable(db)) << db << "select lpad('a', 4001, 'x') from dual" << tooLong;
    // The limit itself is allowed: 4000 bytes pass here, and 4001 fail in the row above.
    QTest::addRow("%s: RPAD to 4000 bytes", qPrintable(db)) << db << "select length(rpad('a', 4000, 'x')) from dual"
                                                            << "4000";
    // The limit counts bytes, not characters: one byte for a and 2000 letters of two bytes make
    // 4001.
    QTest::addRow("%s: RPAD of two-byte letters past 4000 bytes", qPrintable(db))
        << db << "select rpad('a', 2001, 'é') from dual" << tooLong;
    QTest::addRow("%s: concatenation past 4000", qPrintable(db))
        << db << "select rpad('a', 3000) || rpad('b', 3000) from dual" << tooLong;
    // The first two texts together are exactly 4000 bytes and pass; the one byte of 'c' goes over.
    // The next row has one byte less, 2000 + 1999 + 1 = 4000, and passes.
    QTest::addRow("%s: concatenation of three past 4000", qPrintable(db))
        << db << "select rpad('a', 2000) || rpad('b', 2000) || 'c' from dual" << tooLong;
    QTest::addRow("%s: concatenation of three to 4000 bytes", qPrintable(db))
        << db << "select length(rpad('a', 2000) || rpad('b', 1999) || 'c') from dual"
        << "4000";
}

void TestDialect::runtimeRanges()
{
    // Stands first, since it may leave the test: a PostgreSQL row without a server skips before
    // anything runs.
    DATABASE_OF_ROW(db);
    QFETCH(QString, sql);
    QFETCH(QString, expected);
    QCOMPARE(db->run(sql), expected);
}

void TestDialect::semantics()
{
    DATABASE_OF_ROW(db);
    QFETCH(QString, sql);
    QFETCH(QVariantMap, binds);
    QFETCH(QString, check);
    QFETCH(QString, expected);
    const QString result = db->run(sql, binds);
    // The changing statement must itself succeed. Otherwise a check whose expected rows happen to
    // match the untouched tables would hide its failure.
    if (!check.isEmpty()) {
        QVERIFY2(!result.startsWith(QLatin1String("error")) && !result.startsWith(QLatin1String("refused")),
                 qPrintable(result));
    }
    // The check runs on the same pointer. Calling backend() again would lay the PostgreSQL tables
    // anew and lose the change. Without a check, an error or refusal text is a valid expectation.
    QCOMPARE(check.isEmpty() ? result : db->run(check), expected);
}

void TestDialect::refusals_data()
{
    QTest::addColumn<QString>("database");
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("construct");
    for (const QString &db : databases())
        addRefusals(db);
}

void TestDialect::addRefusals(const QString &db)
{
    // Each table would have to be the optional one for the other, which no outer join expresses.
    // Names in the message are in upper case, as the translator holds them.
    QTest::addRow("%s: marks on two tables", qPrintable(db))
        << db << "select a.id from k.a a, k.b b where a.id(+) = b.a_id(+)"
        << "outer-join mark (+) on two tables in one condition: A, B";
    // The message names the first marked column of the condition, B.A_ID, not each of them.
    QTest::addRow("%s: mark under OR", qPrintable(db))
        << db << "select a.id from k.a a, k.b b where b.a_id(+) = a.id or b.v(+) = 'x'"
        << "outer-join mark (+) in a condition under OR: B.A_ID";
    QTest::addRow("%s: mark in IN", qPrintable(db))
        << db << "select a.id from k.a a, k.b b where b.a_id(+) = a.id and b.v(+) in ('x', 'y')"
        << "outer-join mark (+) in an IN condition: B.V";
    // A is optional to B and B to A, so there is no table to begin the chain of joins with.
    QTest::addRow("%s: cycle", qPrintable(db))
        << db << "select a.id from k.a a, k.b b where a.id(+) = b.a_id and b.a_id(+) = a.id"
        << "outer-join marks (+) form a cycle: A, B";
    QTest::addRow("%s: unqualified mark", qPrintable(db))
        << db << "select a.id from k.a a, k.b b where a_id(+) = a.id"
        << "outer-join mark (+) on a column without a table qualifier: A_ID";
    QTest::addRow("%s: mark outside WHERE", qPrintable(db)) << db << "select b.v(+) from k.b b"
                                                            << "outer-join mark (+) outside a WHERE clause: B.V";
    QTest::addRow("%s: mark with ANSI join", qPrintable(db))
        << db << "select a.id from k.a a left join k.b b on b.a_id = a.id, k.c c where c.b_id(+) = b.id"
        << "outer-join mark (+) together with ANSI LEFT JOIN";
    // The Oracle rules of || on nulls and numbers need its operands to be parsed. Copied through
    // as it stands, it would follow the database's own rules, so the statement is refused.
    QTest::addRow("%s: || in what does not parse", qPrintable(db))
        << db << "select extract(year from sysdate) || 'x' from dual"
        << "operator || in a construct the translator does not parse";
    QTest::addRow("%s: two statements", qPrintable(db))
        << db << "select 1 from dual; select 2 from dual"
        << "several statements separated by ; outside a BEGIN … END block";
    QTest::addRow("%s: PL/SQL IF", qPrintable(db)) << db << "BEGIN IF 1 = 1 THEN NULL; END IF; END;"
                                                   << "PL/SQL IF in a BEGIN … END block";
    QTest::addRow("%s: DECLARE", qPrintable(db)) << db << "DECLARE x NUMBER; BEGIN NULL; END;"
                                                 << "PL/SQL block with DECLARE";
    // Either table could be meant, and the message names both. With a single table the name is not
    // needed.
    QTest::addRow("%s: ROWID without qualifier over two tables", qPrintable(db))
        << db << "select rowid, a.id from k.a a, k.b b where b.a_id = a.id"
        << "ROWID without a table qualifier in a query of several tables: A, B";
    QTest::addRow("%s: ROWID of a subquery that does not select it", qPrintable(db))
        << db << "select v.rowid from (select id from k.a) v"
        << "ROWID of a subquery in FROM that does not select ROWID: V";
    // The * of a table does not include ROWID, so the outer query has none to refer to. A subquery
    // without an alias appears as "(subquery)".
    QTest::addRow("%s: ROWID over a table's * in a subquery", qPrintable(db))
        << db << "select * from (select * from k.a) where rowid = :p"
        << "ROWID of a subquery in FROM that does not select ROWID: (subquery)";
    QTest::addRow("%s: CONNECT BY", qPrintable(db)) << db << "select level from dual connect by level < 3"
                                                    << "hierarchical query (CONNECT BY)";
    // A NUL would end the statement early for SQLite: "where id > 0" alone deletes every row.
    QTest::addRow("%s: NUL outside a literal", qPrintable(db))
        << db << QStringLiteral("delete from k.t where id > 0 ") + QChar(0) + QStringLiteral(" and id = 5")
        << "control character U+0000 outside a text literal";
    QTest::addRow("%s: control character in a comment", qPrintable(db))
        << db << QStringLiteral("select 1 from dual -- ") + QChar(0x1b) + QStringLiteral("[2J")
        << "control character U+001B outside a text literal";
    // One message serves the rows below, which each pass the limit in their own way with 300
    // repetitions. deepButBoundedStatementsTranslate() covers the side below the limit.
    const QString deep = QStringLiteral("statement nested deeper than 200 levels (parentheses, NOT, "
                                        "function calls or a chain of operators)");
    QTest::addRow("%s: parentheses", qPrintable(db))
        << db << QStringLiteral("select %1 1 %2 from dual").arg(QString(300, u'('), QString(300, u')')) << deep;
    QTest::addRow("%s: NOT", qPrintable(db))
        << db << QStringLiteral("select 1 from dual where %1 1 = 1").arg(QStringLiteral("not ").repeated(300)) << deep;
    QTest::addRow("%s: signs", qPrintable(db))
        << db << QStringLiteral("select %1 1 from dual").arg(QStringLiteral("- ").repeated(300)) << deep;
    QTest::addRow("%s: function calls", qPrintable(db))
        << db
        << QStringLiteral("select %1 1 %2 from dual")
               .arg(QStringLiteral("nvl(").repeated(300), QStringLiteral(", 0)").repeated(300))
        << deep;
    // Written flat, but each + takes the whole expression before it as its left operand, so 300 of
    // them nest 300 deep.
    QTest::addRow("%s: chain of operators", qPrintable(db))
        << db << QStringLiteral("select 1%1 from dual").arg(QStringLiteral(" + 1").repeated(300)) << deep;
    QTest::addRow("%s: nested subqueries", qPrintable(db))
        << db
        << QStringLiteral("select %1 1 from dual %2 from dual")
               .arg(QStringLiteral("(select ").repeated(300), QStringLiteral(" from dual)").repeated(299))
        << deep;
}

void TestDialect::refusals()
{
    DATABASE_OF_ROW(db);
    QFETCH(QString, sql);
    QFETCH(QString, construct);
    // The text is built by Backend::run() when the translation throws, so equality here also shows
    // that the statement never reached the database.
    QCOMPARE(db->run(sql), QStringLiteral("refused: ") + construct);
}

// The runtime functions over a grid of arguments: PostgreSQL's answer is SQLite's, an error
// included (its Oracle message).
void TestDialect::runtimeParity_data()
{
    // There is no database column: each row is run on both databases and one answer is compared
    // with the other.
    QTest::addColumn<QString>("expression");
    // An evening time, one second past midnight on a leap day, and noon on the last day of a year,
    // to reach the edges of the masks and units below.
    const QStringList dates = {"to_date('05/01/2024 19:08:09', 'DD/MM/YYYY HH24:MI:SS')",
                               "to_date('29/02/2024 00:00:01', 'DD/MM/YYYY HH24:MI:SS')",
                               "to_date('31/12/1999 12:00', 'DD/MM/YYYY HH24:MI')"};
    const QStringList dateMasks = {"DD/MM/YYYY",
                                   "DD/MM/YYYY HH24:MI:SS",
                                   "fmDD/MM/YYYY",
                                   "Month",
                                   "MONTH",
                                   "mon",
                                   "Dy",
                                   "DAY",
                                   "D",
                                   "DDD",
                                   "Q",
                                   "WW",
                                   "W",
                                   "J",
                                   "HH:MI:SS AM",
                                   "hh12 a.m.",
                                   "SSSSS",
                                   "YY RR YYY Y",
                                   "CC",
                                   "\"Dia\" DD \"de\" FMMonth",
                                   "FMDD FMMM",
                                   "YYYY-MM-DD\"T\"HH24",
                                   "fmSSSSS \"s\"",
                                   "dd/mm/yyyy hh24:mi",
                                   "YYYYMMDDHH24MISS"};
    // An empty text gives a null date, and its TO_CHAR must be null on both sides.
    QTest::newRow("no date") << QStringLiteral("to_char(to_date('', 'DD/MM/YYYY'), 'DD/MM/YYYY HH24:MI')");
    QTest::newRow("midnight in seconds") << QStringLiteral("to_char(trunc(%1), 'SSSSS')").arg(dates.front());
    // Three dates times 25 masks. mid(9, 10) skips the nine characters of "to_date('" and takes
    // the date for the row's name.
    for (const QString &d : dates)
        for (const QString &m : dateMasks)
            QTest::newRow(qPrintable(d.mid(9, 10) + u' ' + m)) << QStringLiteral("to_char(%1, '%2')").arg(d, m);
    const QStringList units = {"DD", "MM", "MON", "YYYY", "YEAR", "Q", "HH24", "MI", "D", "DAY", "CC"};
    for (const QString &d : dates)
        for (const QString &u : units) {
            // The shortened or rounded date is written as text with its time, so the comparison
            // covers the seconds and does not depend on how each side writes a day number.
            QTest::newRow(qPrintable(QStringLiteral("trunc %1 %2").arg(d.mid(9, 10), u)))
                << QStringLiteral("to_char(trunc(%1, '%2'), 'DD/MM/YYYY HH24:MI:SS')").arg(d, u);
            QTest::newRow(qPrintable(QStringLiteral("round %1 %2").arg(d.mid(9, 10), u)))
                << QStringLiteral("to_char(round(%1, '%2'), 'DD/MM/YYYY HH24:MI:SS')").arg(d, u);
        }
    // Values that are awkward on purpose: halves such as 2.675 and 99.995 have no exact binary
    // form, 123456789012345678 has more digits than a double holds, and 1/3 never ends.
    const QStringList numbers = {"0",           "0.5",   "-0.5", "1234.5678", "-1234.5", "1e15", "123456789012345678",
                                 "0.000001234", "2.675", "-2.5", "99.995",    "1/3"};
    const QStringList numberMasks = {"999",    "9999.99", "FM9999.99", "0000", "999G999D99",
                                     "S999.9", "999MI",   "FM990D00",  "9.9",  "99"};
    for (const QString &n : numbers) {
        QTest::newRow(qPrintable(QStringLiteral("text ") + n)) << QStringLiteral("to_char(%1)").arg(n);
        QTest::newRow(qPrintable(QStringLiteral("concat ") + n)) << QStringLiteral("%1 || '|'").arg(n);
        // Joined into one text per number, so one row compares rounding to two places, cutting to
        // tens and rounding to a whole number.
        QTest::newRow(qPrintable(QStringLiteral("round ") + n))
            << QStringLiteral("to_char(round(%1, 2)) || ' ' || to_char(trunc(%1, -1)) || ' ' || to_char(round(%1))")
                   .arg(n);
        for (const QString &m : numberMasks)
            QTest::newRow(qPrintable(n + u' ' + m)) << QStringLiteral("to_char(%1, '%2')").arg(n, m);
    }
    // Some of these are no dates, such as 31/04, month 13 and 25:00; for them the error message
    // has to be the same on both databases.
    const QStringList texts = {"'01/02/2024'", "'1-2-24'", "'01022024'",         "'1/2/2024 13:14:15'", "'31/04/2024'",
                               "'01/13/2024'", "'x'",      "'01/02/2024 25:00'", "'  3/ 4/2024'"};
    for (const QString &t : texts)
        for (const QString &m : {QStringLiteral("DD/MM/YYYY"), QStringLiteral("DD/MM/RR"), QStringLiteral("DDMMYYYY"),
                                 QStringLiteral("DD/MM/YYYY HH24:MI:SS")})
            QTest::newRow(qPrintable(t + u' ' + m))
                << QStringLiteral("to_char(to_date(%1, '%2'), 'DD/MM/YYYY HH24:MI:SS')").arg(t, m);
    // The arguments reach the edges of each function: fractions, zero, null and empty texts,
    // starts past the end, and 2147483648, one more than a 32-bit integer holds.
    const QStringList textCalls = {"substr('abcdef', 2)",
                                   "substr('abcdef', -3, 2)",
                                   "substr('abcdef', 0)",
                                   "substr('abcdef', 3, 0)",
                                   "substr('abcdef', 2.7, 1.9)",
                                   "substr(12345, 2, 3)",
                                   "substr('abcdef', 7)",
                                   "substr('abcdef', 5, 10)",
                                   "substr(-12.5, 0, 3)",
                                   "substr(null, 1, 2)",
                                   "substr('', 1)",
                                   "substr('ab', 0.5, 1.5)",
                                   "substr('abcdef', 2, 2147483648)",
                                   "substr('abcdef', 2147483648)",
                                   "null || null",
                                   "'a' || null || 'b'",
                                   "null || 5 || null",
                                   "'' || '' || ''",
                                   "1 || 2 || 3 || 4",
                                   "instr('banana', 'an')",
                                   "instr('banana', 'an', 3)",
                                   "instr('banana', 'an', 1, 2)",
                                   "instr('banana', 'an', -1)",
                                   "instr('banana', 'an', -1, 2)",
                                   "instr('banana', 'an', -3)",
                                   "instr('banana', '')",
                                   "lpad('abc', 6, 'xy')",
                                   "rpad('abc', 2)",
                                   "lpad('abc', 0)",
                                   "rpad('abc', 5, '')",
                                   "lpad(12, 5, '0')",
                                   "to_number(' 12.50 ')",
                                   "to_number('1,234.5', '9G999D9')",
                                   "to_number('1,234.5')",
                                   "to_number('-.5e2')",
                                   "to_number('')",
                                   "greatest(1, 3, 2)",
                                   "least('b', 'a')",
                                   "greatest(1, null)",
                                   "nvl2(null, 1, 2)",
                                   "decode(1, 1, 'a', 'b')",
                                   "trim('  a ')",
                                   "trim('   ')",
                                   "replace('a b c', ' ')",
                                   "chr(65)",
                                   "upper('çã')",
                                   "concat('a', 1.50)",
                                   "substr('Ação à vista', 2, 3)",
                                   "substr('CAVALO MECÂNICO', -7)",
                                   "'Período ' || 'à ' || 12",
                                   "substr('a😀bc', 2, 2)",
                                   "instr('😀a😀a', 'a', 1, 2)",
                                   "lpad('b😀', 4, '😀')",
                                   "rpad('😀😀😀', 2)"};
    for (const QString &c : textCalls)
        QTest::newRow(qPrintable(c)) << c;
}

void TestDialect::runtimeParity()
{
    QFETCH(QString, expression);
    // Required before anything runs, since the answer of SQLite alone would prove nothing. The
    // results themselves are fixed in semantics().
    KERVO_REQUIRE_POSTGRES();
    const QString sql = QStringLiteral("select %1 from dual").arg(expression);
    // m_db needs no backend() call: init() has just made it for this row.
    const QString sqlite = m_db->run(sql);
    // The PostgreSQL answer is the actual value and the SQLite one the expected, so a failure
    // reads in that direction.
    QCOMPARE(backend(QStringLiteral("postgres"))->run(sql), sqlite);
}

// Nesting up to the limit stays a statement like any other.
void TestDialect::deepButBoundedStatementsTranslate()
{
    DATABASE_OF_ROW(db);
    // Sixty pairs of parentheses and, below, a chain of 150 additions both stay under the limit of
    // 200 levels. The sum 0 + 1 + … gives 150, which shows that no link of the chain was lost.
    const QString parens = QStringLiteral("select %1 1 %2 x from dual").arg(QString(60, u'('), QString(60, u')'));
    QCOMPARE(db->run(parens), QStringLiteral("1"));
    const QString chain = QStringLiteral("select 0%1 x from dual").arg(QStringLiteral(" + 1").repeated(150));
    QCOMPARE(db->run(chain), QStringLiteral("150"));
}

void TestDialect::bindNamesIgnoreCase()
{
    const Translation t =
        translate(QStringLiteral("select :Nome, :1, :NOME, :x from dual where 1 = :X"), Dialect::Sqlite);
    // Each name appears once, in upper case, in the order it is first met: Nome, 1, x.
    QCOMPARE(t.params, QStringList({"NOME", "1", "X"}));
    QCOMPARE(t.statements.front().params, t.params);
    // A repeated name gets the number of its first use, ?1 and ?3 here, so one bound value serves
    // each place. The column is named after the parameter as Oracle does.
    QCOMPARE(t.statements.front().sql,
             QStringLiteral("SELECT ?1 AS \":NOME\", ?2 AS \":1\", ?1 AS \":NOME\", ?3 AS \":X\" "
                            "FROM DUAL WHERE 1 = ?3"));

    const Translation block = translate(QStringLiteral("BEGIN x.p(:a); x.q(:b, :A); END;"), Dialect::Sqlite);
    QVERIFY(block.isBlock);
    // The list of the block names each parameter once over all its statements.
    QCOMPARE(block.params, QStringList({"A", "B"}));
    QCOMPARE(block.statements.size(), size_t(2));
    // Each statement has its own list and numbers it from 1. The second one meets :b first, so ?1
    // is B there, although B is second in the list of the block. Binding must therefore go by the
    // statement's list.
    QCOMPARE(block.statements[1].params, QStringList({"B", "A"}));
    QCOMPARE(block.statements[1].sql, QStringLiteral("SELECT \"X.Q\"(?1, ?2)"));
}

// Oracle's ROWID as the system uses it: selected with a row, its value bound again finds that
// row and no other. Each select gives the identifier, then the row's ID; each find gives the
// ID of the row whose identifier :P is.
void TestDialect::rowIdFindsItsRow_data()
{
    QTest::addColumn<QString>("database");
    QTest::addColumn<QString>("select");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("find");
    // ROWID is selected by the caller's statement inside the wrapper, so the outer query has to
    // pass it on with its name.
    const QString lookup =
        search::wrappedStatement(QStringLiteral("SELECT ROWID, ID FROM K.B"), QStringLiteral("ID")).join(u'\n');
    for (const QString &db : databases()) {
        // Kept in a variable because d points into it; a pointer into a temporary would be invalid
        // by the next line.
        const QByteArray name = db.toUtf8();
        const char *d = name.constData();
        QTest::addRow("%s: ROWID with other columns", d) << db << "select rowid, id from k.a"
                                                         << "ROWID"
                                                         << "select id from k.a where rowid = :p";
        QTest::addRow("%s: an alias's ROWID in any letter case", d) << db << "select A.RowId, a.id from k.a a"
                                                                    << "ROWID"
                                                                    << "select x.id from k.a x where :p = x.rowid";
        QTest::addRow("%s: qualified by the table, named by an alias", d) << db << "select k.a.rowid rid, id from k.a"
                                                                          << "RID"
                                                                          << "select id from k.a where rowid in (:p)";
        // The same table stands second in one FROM and first in the other, so the identifier must
        // belong to K.B and not to the first table.
        QTest::addRow("%s: one table's ROWID in a join", d)
            << db << "select b.rowid, b.id from k.a a, k.b b where b.a_id = a.id"
            << "ROWID"
            << "select b.id from k.b b, k.a a where a.id = b.a_id and b.rowid = :p";
        QTest::addRow("%s: as the lookup wraps the caller's statement", d)
            << db << lookup << "ROWID"
            << "select id from (select rowid, id from k.b) where rowid = :p";
        QTest::addRow("%s: the ROWIDs a subquery selects", d)
            << db << "select rowid, id from k.b"
            << "ROWID"
            << "select id from k.b where rowid in (select rowid from k.b where rowid = :p)";
        // The bare ROWID belongs to K.A of the inner query, not to DUAL outside it.
        QTest::addRow("%s: a bare ROWID in a subquery is its own block's", d)
            << db << "select rowid, id from k.a"
            << "ROWID"
            << "select (select id from k.a where rowid = :p) from dual";
    }
}

void TestDialect::rowIdFindsItsRow()
{
    DATABASE_OF_ROW(db);
    QFETCH(QString, select);
    QFETCH(QString, name);
    QFETCH(QString, find);
    // Translated once, so the names and the rows come from the same statement.
    const Translation t = translate(select, db->dialect());
    // value(0) gives an empty text when there are no columns, so the comparison fails instead of
    // the index.
    QCOMPARE(db->columnNames(t.statements.front()).value(0), name);
    const QStringList rows = db->run(t).split(u';');
    // With a single row, "finds its row and no other" would hold even if the condition were
    // ignored.
    QVERIFY2(rows.size() >= 2, qPrintable(rows.join(u';')));
    QSet<QString> rowIds;
    for (const QString &row : rows) {
        const QStringList cells = row.split(u'|');
        QCOMPARE(cells.size(), 2);
        rowIds << cells.front();
        // The identifier goes back as the text it was written as, on both databases, and must
        // still match the row. In K.B the IDs start at 10, so an identifier that was mistaken for
        // the ID would find nothing.
        QCOMPARE(db->run(find, {{"P", cells.front()}}), cells.back());
    }
    // As many different identifiers as rows: no two rows share one.
    QCOMPARE(rowIds.size(), rows.size());
}

// Result columns are named as Oracle names them, and date and number expressions are marked.
void TestDialect::resultColumnNamesAndHints()
{
    DATABASE_OF_ROW(db);
    const Translation t =
        translate(QStringLiteral("select a.id, nvl(a.nome, 'x'), a.nome apelido, a.nome \"Nome Próprio\", sysdate,"
                                 " 1 + 1, trunc(sysdate, 'MM'), to_date('01/01/2024', 'DD/MM/YYYY') + 1, k.sq.nextval"
                                 " from k.a a where a.id = 1"),
                  db->dialect());
    // Oracle names an expression by its text in upper case without the blanks, and keeps a quoted
    // alias as written. The names are read without running the statement.
    QCOMPARE(db->columnNames(t.statements.front()),
             QStringList({"ID", "NVL(A.NOME,'X')", "APELIDO", "Nome Próprio", "SYSDATE", "1+1", "TRUNC(SYSDATE,'MM')",
                          "TO_DATE('01/01/2024','DD/MM/YYYY')+1", "NEXTVAL"}));
    using H = ColumnHint;
    // One hint per column, in their order. A plain column has none, whatever its type, and neither
    // has NEXTVAL; SYSDATE, dates moved by days and TRUNC of a date are marked as dates.
    QCOMPARE(t.statements.front().columnHints, std::vector<H>({H::None, H::None, H::None, H::None, H::DateTime,
                                                               H::Number, H::DateTime, H::DateTime, H::None}));

    // The marks pass through the * of an outer query, so a statement wrapped by a lookup keeps
    // them. A bare number is marked as one; a text is not.
    const Translation wrapped =
        translate(QStringLiteral("select * from (select sysdate d, 1 n, 'a' t from dual)"), db->dialect());
    QCOMPARE(wrapped.statements.front().columnHints, std::vector<H>({H::DateTime, H::Number, H::None}));

    // Arithmetic is a number unless it is a date moved by days; a set operation takes a
    // date from any branch, else a number.
    const Translation arithmetic =
        translate(QStringLiteral("select a.id * 2, -(a.id), a.id - a.id, sysdate - 1, sysdate - sysdate,"
                                 " case when a.id > 0 then a.id / 2 else null end, a.nome || 'x'"
                                 " from k.a a union all select null, null, null, null, null, null, null"
                                 " from dual"),
                  db->dialect());
    // The difference of two dates is a number, while a date less a number is a date. A sign alone,
    // -(a.id), gives no mark. The null columns of the second branch change nothing.
    QCOMPARE(arithmetic.statements.front().columnHints,
             std::vector<H>({H::Number, H::None, H::Number, H::DateTime, H::Number, H::Number, H::None}));
}

// Where a text meets a number or a date, Oracle shows the number or the date as TO_CHAR
// does (UPPER, LOWER, LIKE) and reads a text compared with one as TO_NUMBER or TO_DATE with
// the session's format would. Each condition runs on the table's column and, as a lookup
// writes it, on a column of the caller's statement that is an expression (SQLite gives an
// expression no affinity).
void TestDialect::textMeetsNumberOrDate_data()
{
    QTest::addColumn<QString>("database");
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QStringList>("ids");
    // One condition with the IDs it finds, used for both forms of the statement.
    struct Case
    {
        const char *name;
        const char *condition; // {c}: the column
        QStringList ids;
    };
    // An error stands in the list like an ID, because columns() gives back the error text as its
    // single row.
    const QString invalidNumber = QStringLiteral("error: ORA-01722: invalid number");
    // The values are .5, 1000 and 15 for the IDs 1, 2 and 3. "Less than '9'" shows which way the
    // comparison goes: as numbers it finds .5 alone, while as texts 1000 and 15 would also be
    // below '9'.
    const Case numbers[] = {
        {"UPPER of a number as TO_CHAR shows it", "Upper({c}) LIKE '%5%'", {"1", "3"}},
        {"LOWER of a number compared as text", "Lower({c}) = '.5'", {"1"}},
        {"LIKE on a number", "{c} LIKE '1%'", {"2", "3"}},
        {"NOT LIKE on a number", "{c} NOT LIKE '1%'", {"1"}},
        {"number less than a numeric text", "{c} < '9'", {"1"}},
        {"numeric text greater than a number", "'9' > {c}", {"1"}},
        {"number equal to a numeric text", "{c} = '1000'", {"2"}},
        {"number other than a numeric text with blanks", "{c} <> ' 15 '", {"1", "2"}},
        {"number between numeric texts", "{c} BETWEEN '1' AND '20'", {"3"}},
        {"number in numeric texts", "{c} IN ('15', '1e3')", {"2", "3"}},
        {"number and a text that is no number", "{c} = 'abc'", {invalidNumber}},
        {"number and a decimal comma", "{c} >= '0,5'", {invalidNumber}},
    };
    // The dates are 15/12/2026 10:30, 16/12/2026 and 01/01/2025. A text without a time means
    // midnight, so '16/12/2026' equals the second one exactly.
    const Case dates[] = {
        {"UPPER of a date in the session's format", "Upper({c}) = '16/12/2026'", {"2"}},
        {"LOWER of a date in the session's format", "Lower({c}) LIKE '15/12%'", {"1"}},
        {"LIKE on a date", "{c} LIKE '%/12/2026'", {"1", "2"}},
        {"NOT LIKE on a date", "{c} NOT LIKE '%/12/2026'", {"3"}},
        {"date equal to a date text", "{c} = '16/12/2026'", {"2"}},
        {"date after a date text with its time", "{c} > '15/12/2026 10:00'", {"1", "2"}},
        {"date text not after a date", "'01/06/2025' <= {c}", {"1", "2"}},
        {"date and a text that is no date",
         "{c} = '32/12/2026'",
         {"error: ORA-01847: day of month must be between 1 and last day of month"}},
    };
    for (const QString &db : databases()) {
        // Kept for the lambda, which takes d by reference and uses its bytes in the row names.
        const QByteArray d = db.toUtf8();
        // The column in the table, and as the caller's expression under an alias.
        const auto add = [&](const Case &c, const char *column, const char *expression, const char *alias) {
            const QString condition = QString::fromUtf8(c.condition);
            const auto on = [&](const QString &name) {
                // Works on a copy, as replace() changes the string it is called on and the
                // condition is needed twice.
                return QString(condition).replace(QStringLiteral("{c}"), name);
            };
            QTest::addRow("%s: %s, column", d.constData(), c.name)
                << db << QStringLiteral("select id from k.l where ") + on(QLatin1String(column)) << c.ids;
            QTest::addRow("%s: %s, caller's expression", d.constData(), c.name)
                << db
                << QStringLiteral("SELECT * FROM (\nselect id, %1 \"%2\" from k.l\n)\n"
                                  "/* Clausula WHERE */\nWHERE %3")
                       .arg(QLatin1String(expression), QLatin1String(alias), on(u'"' + QLatin1String(alias) + u'"'))
                << c.ids;
        };
        // NVL changes no value, since the table has no nulls in these columns. It serves to make
        // the column an expression.
        for (const Case &c : numbers)
            add(c, "valor", "nvl(valor, 0)", "Valor");
        for (const Case &c : dates)
            add(c, "data", "nvl(data, sysdate)", "Data");
        // The company is 7, so 7 + id = 8 holds for ID 1.
        QTest::addRow("%s: a routine's number compared with a text", d.constData())
            << db << "select id from k.l where kervo.pkg_kervo.get_empresa + id = '8'" << QStringList{"1"};
        // Here both sides are texts and are compared letter by letter: EQUIPAMENTO 1 sorts before
        // EQUIPAMENTO 2.
        QTest::addRow("%s: a routine's text compared with a text", d.constData())
            << db << "select id from k.l where kervo_fro.descricao_equipamento(id) >= 'EQUIPAMENTO 2'"
            << QStringList{"2", "3"};
        // The first condition takes all three rows, the second leaves the two that begin with 15
        // and 16, and the third leaves 1000.
        QTest::addRow("%s: a view's date and number compared with texts", d.constData())
            << db << "select id from k.vl where data <= '16/12/2026' and upper(data) like '1%' and valor > '9'"
            << QStringList{"2"};
        // VALOR has no qualifier but exists in K.L alone, so its kind has to be found among the
        // tables of the FROM list.
        QTest::addRow("%s: a column of one of two tables compared with a text", d.constData())
            << db << "select l.id from k.l l, k.t t where t.id = l.id and valor = '15'" << QStringList{"3"};
    }
}

void TestDialect::textMeetsNumberOrDate()
{
    DATABASE_OF_ROW(db);
    QFETCH(QString, sql);
    QFETCH(QStringList, ids);
    // columns() sorts the rows, so the expected IDs are listed in text order.
    QCOMPARE(columns(*db, translate(sql, db->dialect()).statements.front(), {}, {"ID"}), ids);
}

// The lookup dialogs' statements as they write them: the caller's statement wrapped, the
// search panel's condition on one of its columns.
void TestDialect::lookupSearchesNumbersAndDates_data()
{
    QTest::addColumn<QString>("database");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("operador");
    QTest::addColumn<QString>("word");
    // The option travels as an int and is cast back to search::CaseOption in the test.
    QTest::addColumn<int>("option");
    QTest::addColumn<QStringList>("ids");
    const int upper = int(search::CaseOption::Upper);
    const int lower = int(search::CaseOption::Lower);
    const int exact = int(search::CaseOption::Exact);
    for (const QString &db : databases()) {
        const QByteArray name = db.toUtf8();
        const char *d = name.constData();
        QTest::addRow("%s: number containing", d) << db << "Valor"
                                                  << "Contendo"
                                                  << "5" << upper << QStringList{"1", "3"};
        QTest::addRow("%s: number starting", d) << db << "Valor"
                                                << "Iniciado"
                                                << "1" << lower << QStringList{"2", "3"};
        QTest::addRow("%s: number less than", d) << db << "Valor"
                                                 << "<"
                                                 << "9" << exact << QStringList{"1"};
        QTest::addRow("%s: number and a word", d) << db << "Valor"
                                                  << "="
                                                  << "abc" << exact << QStringList{"error: ORA-01722: invalid number"};
        QTest::addRow("%s: code equal", d) << db << "Código"
                                           << "="
                                           << "3" << upper << QStringList{"3"};
        // The row with the time 10:30 also ends in /12/2026, because a date met by a text is shown
        // without its time.
        QTest::addRow("%s: date ending", d) << db << "Data"
                                            << "Finalizado"
                                            << "/12/2026" << upper << QStringList{"1", "2"};
        QTest::addRow("%s: date equal", d) << db << "Data"
                                           << "="
                                           << "16/12/2026" << exact << QStringList{"2"};
        // The text means midnight of the 15th, so the row at 10:30 of that day is included.
        QTest::addRow("%s: date from", d) << db << "Data"
                                          << ">="
                                          << "15/12/2026" << exact << QStringList{"1", "2"};
    }
}

void TestDialect::lookupSearchesNumbersAndDates()
{
    DATABASE_OF_ROW(db);
    QFETCH(QString, column);
    QFETCH(QString, operador);
    QFETCH(QString, word);
    QFETCH(int, option);
    QFETCH(QStringList, ids);
    // The caller's column names are quoted and accented, and VALOR is an expression, so the search
    // condition has to work on names and values it cannot look up in a table.
    const QString caller = QStringLiteral("select id \"Código\", nvl(valor, 0) \"Valor\", data \"Data\" from k.l");
    const QStringList lines =
        search::withSearchCondition(search::wrappedStatement(caller, QStringLiteral("Código")),
                                    search::conditionLine(column, operador, word, search::CaseOption(option)));
    // The lines are joined with line breaks, which keeps the blocks the lookup added apart from
    // the caller's text.
    const Translation t = translate(lines.join(u'\n'), db->dialect());
    QCOMPARE(columns(*db, t.statements.front(), {}, {"Código"}), ids);
}

void TestDialect::plainComparisonsUseIndexes_data()
{
    QTest::addColumn<QString>("database");
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QVariantMap>("binds");
    QTest::addColumn<QString>("index");
    for (const QString &db : databases()) {
        const QByteArray name = db.toUtf8();
        const char *d = name.constData();
        // The index is on the expression replace(PLACA, ' ', ''), so it serves only while the
        // translation writes the column's side in that same form.
        QTest::addRow("%s: plate without blanks", d)
            << db << "select e.codigo from k.v e where REPLACE(e.placa, ' ', '') = REPLACE(:placa, ' ', '')"
            << QVariantMap{{"PLACA", "ABC 1234"}} << "V_PLACA";
        QTest::addRow("%s: column and parameter", d)
            << db << "select e.placa from k.v e where e.codigo = :codigo" << QVariantMap{{"CODIGO", 7}} << "V_CODIGO";
        // TRUNC stands on the parameters, not on the column; a function around the column would
        // put the index out of use.
        QTest::addRow("%s: date window", d)
            << db << "select e.placa from k.v e where e.data BETWEEN trunc(:d1) AND trunc(:d2) + 0.99999"
            << QVariantMap{{"D1", date(2024, 3, 10, 0.5)}, {"D2", date(2024, 3, 12, 0.5)}} << "V_DATA";
        // The text has to be turned into a number. Turning the column into a text would give the
        // same rows but lose the index.
        QTest::addRow("%s: column and a numeric text", d)
            << db << "select e.placa from k.v e where e.codigo = '7'" << QVariantMap() << "V_CODIGO";
        QTest::addRow("%s: date and a date text", d)
            << db << "select e.placa from k.v e where e.data >= '10/03/2024'" << QVariantMap() << "V_DATA";
        // The condition stands outside the caller's subquery and has to reach the table's index
        // through the alias.
        QTest::addRow("%s: lookup's column and a numeric text", d)
            << db << "SELECT * FROM (select e.codigo \"Código\", e.placa from k.v e) WHERE \"Código\" = '7'"
            << QVariantMap() << "V_CODIGO";
        // This form is expected to use the index on PostgreSQL alone, so SQLite gets no row for
        // it.
        if (db == u"postgres")
            QTest::addRow("%s: column or its fallback and a parameter", d)
                << db << "select e.placa from k.v e where nvl(e.codigo, :codigo) = :codigo"
                << QVariantMap{{"CODIGO", 7}} << "V_CODIGO";
    }
}

// PostgreSQL is asked to avoid a full scan where it can: on a table this small it would
// otherwise prefer one whatever the indexes.
const char *const PgIndexedTable = R"(
    CREATE TABLE "K"."V" ("CODIGO" numeric, "PLACA" varchar(10), "DATA" timestamp(0));
    CREATE INDEX "V_PLACA" ON "K"."V" (replace("PLACA", ' ', ''));
    CREATE INDEX "V_CODIGO" ON "K"."V" ("CODIGO");
    CREATE INDEX "V_DATA" ON "K"."V" ("DATA");
    SET enable_seqscan = off;
)";

void TestDialect::plainComparisonsUseIndexes()
{
    DATABASE_OF_ROW(db, PgIndexedTable);
    QFETCH(QString, sql);
    QFETCH(QVariantMap, binds);
    QFETCH(QString, index);
    // Created for PostgreSQL rows as well, which does no harm: m_db is new for each row and is not
    // asked there.
    m_db->exec("CREATE TABLE \"K.V\" (CODIGO NUMBER, PLACA VARCHAR2(10), DATA DATE);"
               "CREATE INDEX V_PLACA ON \"K.V\" (replace(PLACA, ' ', ''));"
               "CREATE INDEX V_CODIGO ON \"K.V\" (CODIGO);"
               "CREATE INDEX V_DATA ON \"K.V\" (DATA);");
    // A translation of its own, not one from the cache, because its text is changed on the next
    // lines.
    Translation explain = translate(sql, db->dialect());
    const bool sqlite = db->dialect() == Dialect::Sqlite;
    // EXPLAIN goes in front of the translated text, so the parameters keep their numbers and are
    // bound as usual.
    explain.statements.front().sql.prepend(sqlite ? QLatin1String("EXPLAIN QUERY PLAN ") : QLatin1String("EXPLAIN "));
    const QString plan = db->run(explain, binds);
    // The setting belongs to the session, which later tests share and which reset() does not
    // restore. It is put back before the check, because a failed QVERIFY2 leaves the function at
    // once.
    if (!sqlite)
        m_pg->exec("SET enable_seqscan = on");
    // SQLite writes USING COVERING INDEX when the index alone answers the query; each case selects
    // a column outside its index, so that wording does not come up. PostgreSQL names the index in
    // one of two ways, depending on whether it reads the rows directly or through a bitmap.
    QVERIFY2(plan.contains(sqlite ? QStringLiteral("USING INDEX ") + index
                                  : QStringLiteral("Index Scan on \"%1\"").arg(index)) ||
                 plan.contains(QStringLiteral("Index Scan using \"%1\"").arg(index)),
             qPrintable(plan));
}

// Wraps a statement that is already translated, in text both databases accept. The names are
// quoted and must be written just as the result has them.
QStringList TestDialect::columns(Backend &db, const TranslatedStatement &st, const QVariantMap &binds,
                                 const QStringList &names)
{
    QStringList list;
    for (const QString &n : names)
        list << QStringLiteral("T.\"%1\"").arg(n);
    Translation outer;
    // A copy of the statement, so its parameter list comes along. The numbers inside the wrapped
    // text stay valid, as the wrapper adds none.
    TranslatedStatement select = st;
    select.sql = QStringLiteral("SELECT %1 FROM (%2) T").arg(list.join(QLatin1String(", ")), st.sql);
    outer.statements.push_back(select);
    // Without SkipEmptyParts, a result with no rows would become a list with one empty text.
    QStringList rows = db.run(outer, binds).split(u';', Qt::SkipEmptyParts);
    // The outer SELECT has no order of its own, so neither database promises one. The sort is by
    // text: "10" would come before "9".
    rows.sort();
    return rows;
}

void TestDialect::gatehouseListRows()
{
    DATABASE_OF_ROW(db, PgGatehouseTables);
    // The PostgreSQL tables came with DATABASE_OF_ROW; for SQLite they are added here to the small
    // ones of init().
    if (db == m_db.get())
        m_db->exec(GatehouseTables);
    const Translation t = translate(gatehouseList(), db->dialect());
    // The order of first use in the query, each name once.
    QCOMPARE(t.params, QStringList({"FILTRA_DATA", "DATA_INICIAL", "DATA_FINAL", "TIPO_FILTRO", "PLACA_VEICULO",
                                    "CODIGO_EMPRESA"}));
    const QStringList names = db->columnNames(t.statements.front());
    // The count and the last name together notice a column that was lost or added anywhere in the
    // list.
    QCOMPARE(names.size(), 35);
    QCOMPARE(names.at(34), QStringLiteral("P_USUARIO"));

    // Entry date, every movement, no plate. The columns picked show the joined names, the computed
    // distance and the texts made from the parameters.
    const QStringList rows = columns(*db, t.statements.front(), listBinds("E", "T", ""),
                                     {"SEQUENCIAL_CONTROLE_VEICULO", "NOME_MOTORISTA", "DESCRICAO_TIPO",
                                      "DESCRICAO_MOTORISTA", "P_EMPRESA", "ID_PESAGEM", "KM_DIFERENCA", "P_VEICULO",
                                      "DESC_DATA_ENTRADA", "P_DATA", "P_FILTRO_DATA", "P_USUARIO"});
    // Movement 1 twice (two weighings); 2, without company, under every company; 4 at the
    // last second of the window; 3 is another company's and 5 after the window.
    const QString window = QStringLiteral("|10/03/2024 à 12/03/2024|Período por Entrada:|KERVO");
    // Driver 50 has no name typed in the movement, so the description ends after the dash, while
    // the name comes from the register. The distance is 1500 - 1200 = 300.
    const QString one = QStringLiteral("1|JOÃO MOTORISTA|CARRETA|50 - |1 - Frigorífico Sul|");
    // No company gives a bare dash, and no odometer readings give a null distance. The plate is
    // registered twice, and the active vehicle, BITREM, is the one shown.
    const QString two = QStringLiteral("2|Fulano|BITREM|Fulano| - |<null>|<null>|<Todos>|");
    // Driver 99 is not in the register, so the typed name is used. The plate's only vehicle is
    // inactive and is still shown. The entry at 23:59:30 appears without its seconds.
    const QString four = QStringLiteral("4|Beltrano|TOCO|Beltrano|1 - Frigorífico Sul|<null>|");
    // In text order, as columns() sorts: the two weighings of movement 1, then 2 and 4.
    QCOMPARE(rows, QStringList({one + "700|300|<Todos>|10/03/2024 08:00" + window,
                                one + "701|300|<Todos>|10/03/2024 08:00" + window, two + "10/03/2024 09:00" + window,
                                four + "<null>|<Todos>|12/03/2024 23:59" + window}));
}

void TestDialect::gatehouseListFilters_data()
{
    QTest::addColumn<QString>("database");
    QTest::addColumn<QVariantMap>("binds");
    QTest::addColumn<QStringList>("movements");
    for (const QString &db : databases()) {
        const QByteArray name = db.toUtf8();
        const char *d = name.constData();
        // Movement 2 left at 18:00 and is therefore not pending.
        QTest::addRow("%s: pending by entry", d)
            << db << listBinds("E", "P", "") << QStringList({"1|700", "1|701", "4|<null>"});
        // The plate X acts as no plate: the same rows as with the field left empty.
        QTest::addRow("%s: plate X lists all", d)
            << db << listBinds("E", "T", "X") << QStringList({"1|700", "1|701", "2|<null>", "4|<null>"});
        // The plate is stored as 'ABC 1234' and found without its blank. Movement 3 has the same
        // plate but belongs to company 2.
        QTest::addRow("%s: plate without blanks", d)
            << db << listBinds("E", "T", "ABC1234") << QStringList({"1|700", "1|701"});
        // Blanks are taken out of the stored plate but not out of the typed one, so this finds
        // nothing.
        QTest::addRow("%s: plate typed with a blank", d) << db << listBinds("E", "T", "ABC 1234") << QStringList();
        // A pending movement has no exit date, so no row can meet both conditions; with every
        // movement asked for, the next row finds the one that left.
        QTest::addRow("%s: pending by exit date", d) << db << listBinds("S", "P", "") << QStringList();
        QTest::addRow("%s: all by exit date", d) << db << listBinds("S", "T", "") << QStringList({"2|<null>"});
    }
}

void TestDialect::gatehouseListFilters()
{
    DATABASE_OF_ROW(db, PgGatehouseTables);
    QFETCH(QVariantMap, binds);
    QFETCH(QStringList, movements);
    if (db == m_db.get())
        m_db->exec(GatehouseTables);
    const Translation t = translate(gatehouseList(), db->dialect());
    QCOMPARE(columns(*db, t.statements.front(), binds, {"SEQUENCIAL_CONTROLE_VEICULO", "ID_PESAGEM"}), movements);
}

void TestDialect::oracleTargetKeepsText()
{
    // The colons are placed where a parameter must not be seen: ':c' stands in a literal and :d in
    // a comment. :Bb begins like :b but is another name, and :B repeats it in another case.
    const QString sql = QStringLiteral("select x.a(+) from t x where x.b = :b and ':c' = :Bb -- :d\n and :B is null");
    const Translation t = translate(sql, Dialect::Oracle);
    QCOMPARE(t.statements.size(), size_t(1));
    // For Oracle the text stays exactly as written, outer-join mark and comment included; only the
    // parameter names are taken from it.
    QCOMPARE(t.statements.front().sql, sql);
    QCOMPARE(t.params, QStringList({"B", "BB"}));
    QVERIFY(!t.isBlock);
    // A block is recognised for Oracle too, although its text is not split.
    QVERIFY(translate(QStringLiteral("BEGIN x; END;"), Dialect::Oracle).isBlock);
}

// The PostgreSQL text of the names and constructs whose spelling differs from SQLite's.
void TestDialect::postgresText_data()
{
    QTest::addColumn<QString>("oracle");
    QTest::addColumn<QString>("postgres");
    // Names without quotes are put in upper case and quoted, since PostgreSQL would fold them to
    // lower case; a quoted name keeps its letters.
    QTest::newRow("schema, table and column names")
        << "select c.placa from KERVO_PEC.CONTROLE_VEICULO c where c.\"Código\" = :p"
        << "SELECT \"C\".\"PLACA\" FROM \"KERVO_PEC\".\"CONTROLE_VEICULO\" AS \"C\" WHERE \"C\".\"Código\" = $1";
    // The schema stands apart, but package and routine make one quoted name with a dot, as
    // PgRoutines creates them.
    QTest::newRow("routine and package routine")
        << "select KERVO_FRO.DESCRICAO_EQUIPAMENTO(x.a), KERVO.PKG_KERVO.SET_EMPRESA(:e) from dual x"
        << "SELECT \"KERVO_FRO\".\"DESCRICAO_EQUIPAMENTO\"(\"X\".\"A\") AS \"KERVO_FRO.DESCRICAO_EQUIPAMENTO(X.A)\", "
           "\"KERVO\".\"PKG_KERVO.SET_EMPRESA\"($1) AS \"KERVO.PKG_KERVO.SET_EMPRESA(:E)\" FROM ora.dual AS \"X\"";
    // nextval() and currval() take the name as a text, so the quoted identifiers stand inside a
    // literal.
    QTest::newRow("sequences")
        << "select S.SEQ.NEXTVAL, S.SEQ.CURRVAL from dual"
        << "SELECT nextval('\"S\".\"SEQ\"') AS \"NEXTVAL\", currval('\"S\".\"SEQ\"') AS \"CURRVAL\" FROM ora.dual";
    // IS NOT DISTINCT FROM makes two nulls equal, as DECODE needs. A DECODE without a default has
    // no ELSE and gives null.
    QTest::newRow("DECODE, SYSDATE, USER, MINUS")
        << "select decode(a, null, sysdate) d from t minus select user from dual"
        << "SELECT CASE WHEN \"A\" IS NOT DISTINCT FROM NULL THEN ora.sysdate() END AS \"D\" FROM \"T\" "
           "EXCEPT SELECT ora.user() AS \"USER\" FROM ora.dual";
    // PostgreSQL takes the backslash as an escape unless told otherwise, while Oracle has no
    // escape by default. The empty ESCAPE turns it off, so 'a\%' looks for a backslash.
    QTest::newRow("subquery in FROM named, LIKE without escape")
        << "select * from (select nome from k.a) where nome like 'a\\%'"
        << "SELECT * FROM (SELECT \"NOME\" FROM \"K\".\"A\") AS kdb_1 WHERE \"NOME\" LIKE 'a\\%' ESCAPE ''";
    // The cast keeps the division from being an integer one. Numbers pass through ora.to_char()
    // before they are joined, for Oracle's way of writing them.
    QTest::newRow("division and concatenation")
        << "select a / 2 || 'x' from t"
        << "SELECT ora.concat(ora.to_char((CAST(\"A\" AS numeric) / 2)), 'x') AS \"A/2||'X'\" FROM \"T\"";
    // PostgreSQL would give a bare literal the type of the column beside it. The cast keeps it a
    // text, so the comparison of a text with a number or date is the one chosen.
    QTest::newRow("a text compared with a value typed as text")
        << "select id from k.l where valor = '1' and upper(valor) like '%1%'"
        << "SELECT \"ID\" FROM \"K\".\"L\" WHERE \"VALOR\" = CAST('1' AS text) AND upper(\"VALOR\") LIKE '%1%' ESCAPE "
           "''";
    // The text form is for the result alone. Conditions and order use ctid itself, with the
    // parameter cast to tid, so the comparison is by the row's place and not by letters.
    QTest::newRow("ROWID delivered as text, compared and sorted as the row's place")
        << "select rowid, t.rowid r from k.t t where rowid = :p and t.rowid in (:q) order by rowid"
        << "SELECT CAST(\"T\".ctid AS text) AS \"ROWID\", CAST(\"T\".ctid AS text) AS \"R\" "
           "FROM \"K\".\"T\" AS \"T\" WHERE \"T\".ctid = CAST($1 AS tid) AND \"T\".ctid IN "
           "(CAST($2 AS tid)) ORDER BY \"T\".ctid NULLS LAST";
    // After a UNION, ORDER BY can name the result's columns but not a column of a table, so ctid
    // cannot stand there.
    QTest::newRow("ROWID after a set operation names the result column")
        << "select rowid from a union all select rowid from b order by rowid"
        << "SELECT CAST(\"A\".ctid AS text) AS \"ROWID\" FROM \"A\" UNION ALL "
           "SELECT CAST(\"B\".ctid AS text) AS \"ROWID\" FROM \"B\" ORDER BY \"ROWID\" NULLS LAST";
    QTest::newRow("a quoted ROWID is a column") << "select \"ROWID\" from t where \"ROWID\" = :p"
                                                << "SELECT \"ROWID\" FROM \"T\" WHERE \"ROWID\" = $1";
}

// On a server no statement carries the role's password, as a literal or as a bound value:
// the statement names the role and the password for the connection's challenge and proof.
void TestDialect::setRoleOnAServer()
{
    // Needs no server, as the statement is only translated. One password is quoted and holds an
    // apostrophe, the other is bare; both must come through as written.
    const Translation t = translate(QStringLiteral("SET ROLE KERVO_USER IDENTIFIED BY \"p'w\", OUTRO IDENTIFIED BY x1"),
                                    Dialect::Postgres);
    QCOMPARE(t.statements.size(), size_t(1));
    // There is no SQL text and no parameter to send; what the connection needs stands in roles.
    QVERIFY(t.statements.front().sql.isEmpty());
    QVERIFY(t.statements.front().params.isEmpty());
    using Role = std::pair<QString, QString>;
    QCOMPARE(t.statements.front().roles, (std::vector<Role>{{QStringLiteral("KERVO_USER"), QStringLiteral("p'w")},
                                                            {QStringLiteral("OUTRO"), QStringLiteral("x1")}}));
}

void TestDialect::postgresText()
{
    QFETCH(QString, oracle);
    QFETCH(QString, postgres);
    QCOMPARE(translate(oracle, Dialect::Postgres).statements.front().sql, postgres);
}

void TestDialect::cacheSharesTranslations()
{
    const QString list = gatehouseList();
    const auto first = translateCached(list, Dialect::Sqlite);
    // The same object, not just an equal one: the second call must not translate again.
    QCOMPARE(translateCached(list, Dialect::Sqlite).get(), first.get());
    QCOMPARE(first->statements.front().sql, translate(list, Dialect::Sqlite).statements.front().sql);
    // The target is part of the key, or Oracle would be sent the SQLite text.
    QVERIFY(translateCached(list, Dialect::Oracle).get() != first.get());

    const QStringList texts = {list, QStringLiteral("select nvl(:a, 1) from dual"),
                               QStringLiteral("select 2 from dual")};
    // Worked out beforehand without the cache, so the threads have an independent text to compare
    // with.
    std::vector<QString> expected;
    for (const QString &text : texts)
        expected.push_back(translate(text, Dialect::Sqlite).statements.front().sql);
    // The threads only count their mismatches; QCOMPARE is left to the test's own thread, after
    // they have ended.
    std::atomic<int> mismatches = 0;
    std::vector<std::thread> threads;
    threads.reserve(4);
    for (int n = 0; n < 4; ++n) {
        // Takes everything by reference, which holds because the threads are joined before these
        // variables go.
        threads.emplace_back([&] {
            for (int i = 0; i < 300; ++i) {
                // Goes round the three texts, so each thread asks for each of them 100 times, and
                // the threads meet on the same entries.
                const qsizetype k = i % texts.size();
                if (translateCached(texts[k], Dialect::Sqlite)->statements.front().sql != expected[k])
                    ++mismatches;
            }
        });
    }
    for (std::thread &t : threads)
        t.join();
    QCOMPARE(mismatches.load(), 0);

    // Searches for long typed words come one after another: the cache holds at most a few
    // MiB of them, and still keeps the statements of every day.
    for (int i = 0; i < 40; ++i) {
        // Half a million characters of two bytes each make 1 MiB a word, so 40 of them would pass
        // the limit of 20 MiB if none were dropped. The number at the end keeps the words
        // different once the letters repeat after 26.
        const QString word = QString(qsizetype(512) * 1024, QLatin1Char(char('a' + i % 26))) + QString::number(i);
        translateCached(QStringLiteral("select * from (select 1 x from dual) where 'x' like '%") + word +
                            QStringLiteral("%'"),
                        Dialect::Sqlite);
        // Checked after each search, not just at the end, so the limit must hold all the way.
        QVERIFY2(translationCacheBytes() <= qint64(20) * 1024 * 1024,
                 qPrintable(QString::number(translationCacheBytes())));
    }
    // Two calls still share one object. It is not compared with the first one, so the list may
    // have been dropped and translated again in between.
    QCOMPARE(translateCached(list, Dialect::Sqlite).get(), translateCached(list, Dialect::Sqlite).get());
}

// The lists' date masks are written straight as bytes; every such mask, on dates across
// the range (a time a hair below midnight included), reads exactly as the general format
// writes it, and masks with names, signs or fill mode are left to the general format.
void TestDialect::digitDateMasksWriteWhatTheGeneralFormatWrites()
{
    const QStringList digitMasks = {"DD/MM/YYYY HH24:MI", "DD/MM/YYYY",    "YYYY-MM-DD HH24:MI:SS",
                                    "DD/MM/YY HH:MI",     "YYY Y RRRR RR", "HH24MISS",
                                    "\"dia\" DD"};
    // Each has something formatDigits() leaves alone: fill mode, names, AM, the day of the year,
    // or a quoted text that is not plain ASCII.
    const QStringList otherMasks = {"FMDD/MM/YYYY", "DD MON YYYY", "Day", "HH:MI AM", "DDD", "\"às\" HH24"};
    for (const QString &mask : otherMasks)
        QVERIFY2(!OracleDates::isDigitMask(mask), qPrintable(mask));
    // 45650.999999 is a tenth of a second before midnight, so rounding to seconds may carry into
    // the next day, and both writers must carry alike. 2958465.999988 is late on 31/12/9999, and
    // the last value lies far before day 0.
    QList<double> days = {1.0, 2.5, 45650.0, 45650.999999, 45650.9999999999, 2958465.999988, -693593.0};
    // Five hundred dates from 1998 to 2049; the uneven step gives each one another time of day.
    for (int i = 0; i < 500; ++i)
        days << 36000.0 + i * 37.123456789;
    for (const QString &mask : digitMasks) {
        QVERIFY2(OracleDates::isDigitMask(mask), qPrintable(mask));
        for (const double d : days) {
            char text[128];
            // Gives the number of bytes written, which is what the text is read by below, so no
            // terminating zero is needed. The size of the buffer goes along.
            const int length = OracleDates::formatDigits(d, mask, text, int(sizeof text));
            const QString general = OracleDates::format(d, mask);
            // A negative length means the value was declined. That is accepted only where the
            // general format begins with a minus sign; for any other date the fast way must
            // deliver.
            if (length < 0) {
                QVERIFY2(general.startsWith(QLatin1Char('-')), qPrintable(general));
                continue;
            }
            QCOMPARE(QString::fromUtf8(text, length), general);
        }
    }
}

// Runs with a QCoreApplication, so the test needs no display.
QTEST_GUILESS_MAIN(TestDialect)
#include "tst_dialect.moc"
