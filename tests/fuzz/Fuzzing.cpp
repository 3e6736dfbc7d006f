/*
 * Feeds altered SQL texts to the statement translator and odd arguments to the functions that
 * translated SQL calls in SQLite. Seeds come from a fixture file, the gatehouse statements and a
 * few written here; mutate() alters one, and translateAndRun() translates it for three dialects
 * and runs the SQLite result in a Sandbox. callRuntimeFunction() leaves out the translator and
 * calls one function directly. A refusal by the translator or an SQLite error is an accepted
 * answer, while another exception, or a function call that cannot be prepared, is thrown as a
 * finding. The caller's Random makes the choices, so the number and order of draws decide what a
 * run does.
 */
#include "Fuzzing.h"

#include "enterprise/EnterpriseDb.h"
#include "gatehouse/MovementStatements.h"

#include "db/DbError.h"
#include "db/OracleDialect.h"

#include <QFile>

#include <sqlite3.h>

#include <cmath>
#include <stdexcept>

namespace fuzz {

namespace {

// Throws logic_error, whereas a Sandbox that cannot be set up throws runtime_error, so a caller
// can tell the two apart. The input is escaped so that control characters in it stay readable in
// the message.
[[noreturn]] void finding(const QString &what, const QString &input)
{
    throw std::logic_error((what + QStringLiteral("\n  input: ") + escaped(input)).toStdString());
}

// Pieces the mutator inserts: the constructs the translator treats specially, numbers at
// the edges, quotes and comments left open, and characters that end a statement early.
const QStringList &dictionary()
{
    // Built once, on the first call, and shared from then on.
    static const QStringList words = [] {
        QStringList w = {"(",
                         ")",
                         "(+)",
                         "||",
                         "'",
                         "q'[",
                         "]'",
                         "q'{x}'",
                         "n'a'",
                         "\"",
                         "\"Código\"",
                         "--",
                         "/*",
                         "*/",
                         ";",
                         ":",
                         ":1",
                         ":nome",
                         ",",
                         ".",
                         "*",
                         "/",
                         "-",
                         "+",
                         "=",
                         "<>",
                         "!=",
                         ">=",
                         " NOT ",
                         " AND ",
                         " OR ",
                         "SELECT ",
                         " FROM ",
                         " DUAL",
                         " WHERE ",
                         "BEGIN ",
                         " END;",
                         "DECLARE ",
                         "NVL(",
                         "NVL2(",
                         "DECODE(",
                         "TO_CHAR(",
                         "TO_DATE(",
                         "TO_NUMBER(",
                         "RPAD(",
                         "LPAD(",
                         "SUBSTR(",
                         "INSTR(",
                         "TRUNC(",
                         "ROUND(",
                         "REPLACE(",
                         "CONCAT(",
                         "GREATEST(",
                         "TRIM(",
                         "CHR(",
                         "1e300",
                         "1e18",
                         "-1e18",
                         "9e999",
                         "0",
                         "-0.5",
                         "4000",
                         "4001",
                         " CASE WHEN ",
                         " THEN ",
                         " ELSE ",
                         " END",
                         " UNION ALL ",
                         " IN (",
                         " EXISTS (",
                         " LIKE ",
                         " ESCAPE ",
                         " BETWEEN ",
                         " IS NULL",
                         "SYSDATE",
                         "USER",
                         " kervo_pec.sq_controle_veiculo.NEXTVAL",
                         ".CURRVAL",
                         "'DD/MM/YYYY HH24:MI:SS'",
                         "'FM999G999D99'",
                         "'J'",
                         "'MM'",
                         "DATE '2024-02-30'",
                         " ORDER BY ",
                         " GROUP BY ",
                         " HAVING ",
                         " LEFT JOIN ",
                         " ON ",
                         "SET ROLE X IDENTIFIED BY ",
                         "é",
                         "ção",
                         "\u202e",
                         "\n",
                         " ",
                         "\t",
                         "@",
                         "#",
                         "$",
                         "/* Clausula WHERE */",
                         "/* Clausula ORDER BY */"};
        // A NUL would end a string literal when it is converted to QString, so it is added as a
        // character, along with other invisible ones.
        w << QString(QChar(0)) << QString(QChar(1)) << QString(QChar(0x1b)) << QString(QChar(0x7f))
          << QString(QChar(0xfeff));
        return w;
    }();
    return words;
}

QString mutateOnce(QString text, const QString &other, Random &random)
{
    const int size = int(text.size());
    // The position may equal the size, so a piece can also go at the end, and an empty text still
    // gives below() an argument of 1.
    const int at = random.below(size + 1);
    // Seven outcomes: 0 to 5 have their own case and 6 falls to the default.
    switch (random.below(7)) {
    case 0: // insert a piece of the dictionary
        return text.insert(at, dictionary().at(random.below(int(dictionary().size()))));
    // A count that runs past the end just removes what is left.
    case 1: // drop a range
        return text.remove(at, 1 + random.below(12));
    case 2: { // repeat a range: grows nesting and chains
        const QString piece = text.mid(at, 1 + random.below(16));
        // Mostly 1 to 8 copies, now and then 150 to 349. With up to 16 characters in a piece that
        // adds as many as 5584, enough for deep nesting if the piece holds an opening bracket.
        const int times = random.chance(10) ? 150 + random.below(200) : 1 + random.below(8);
        return text.insert(at, piece.repeated(times));
    }
    // 32 + below(95) covers printable ASCII, 32 to 126; the other branch draws from everything
    // under 0x3000, control characters included. An empty text has no character to replace and is
    // returned as it is.
    case 3: // one character for another, any character
        if (size > 0)
            text[random.below(size)] =
                QChar(char16_t(random.chance(70) ? 32 + random.below(95) : random.below(0x3000)));
        return text;
    // Keeps the start of this text and takes the end of the other, each cut at its own random
    // place. An empty other text adds nothing.
    case 4: // splice with another statement
        return text.left(at) + other.mid(random.below(int(other.size()) + 1));
    case 5: // cut short
        return text.left(at);
    // The leading blank keeps the number from running into a word before it.
    default: // a number at the edge where a number stands
        return text.insert(at, random.chance(50) ? QStringLiteral(" 1e300") : QStringLiteral(" -1e18"));
    }
}

// Values at and beyond the edges of what functions take.
void bindRandom(sqlite3_stmt *stmt, int index, Random &random)
{
    // Several are too big for an integer type: 2.5e9 for 32 bits, 9.3e18 for signed 64 bits, and
    // the infinities for both. A function that converts without checking the range would show it
    // here.
    static const double numbers[] = {0,      -0.0,    0.5,     -1,      1,       2,      31,       4000,     4001,
                                     1e9,    2.5e9,   -2.5e9,  1e18,    -1e18,   9.3e18, -9.3e18,  1e300,    -1e300,
                                     1e-300, 45000.5, 2958465, 2958466, -693594, -1e6,   HUGE_VAL, -HUGE_VAL};
    static const char *const texts[] = {"",
                                        "a",
                                        "abc",
                                        "é",
                                        "DD/MM/YYYY",
                                        "FM999G999D99",
                                        "9999999999999999999999",
                                        "1e300",
                                        "-1e18",
                                        "31/12/9999 23:59:59",
                                        "01/01/0001",
                                        "%_%",
                                        "\\",
                                        "J",
                                        "MM",
                                        "HH24",
                                        "FMDay, DD \"de\" Month",
                                        "0,5",
                                        "x\x01y",
                                        "RR",
                                        "YYYY-MM-DD\"T\"HH24"};
    // Of five outcomes two are numbers, so they come up twice as often as null, a listed text or a
    // run of letters.
    switch (random.below(5)) {
    case 0: sqlite3_bind_null(stmt, index); return;
    case 1:
    case 2: sqlite3_bind_double(stmt, index, numbers[random.below(int(std::size(numbers)))]); return;
    case 3: {
        const char *t = texts[random.below(int(std::size(texts)))];
        sqlite3_bind_text(stmt, index, t, -1, SQLITE_TRANSIENT);
        return;
    }
    default: {
        // One letter repeated, normally up to 40 times and occasionally up to 5000, to reach
        // length limits.
        const QByteArray t = QByteArray(1 + random.below(random.chance(5) ? 5000 : 40), char('a' + random.below(26)));
        // SQLITE_TRANSIENT makes SQLite take its own copy. That is needed because the byte array
        // is gone at the end of this block, before the statement is stepped.
        sqlite3_bind_text(stmt, index, t.constData(), int(t.size()), SQLITE_TRANSIENT);
    }
    }
}

// Runs a prepared statement a bounded number of steps; SQLite errors are answers.
void runBounded(sqlite3 *db, sqlite3_stmt *stmt, Random &random)
{
    // SQLite numbers parameters from 1, not 0.
    for (int i = 1; i <= sqlite3_bind_parameter_count(stmt); ++i)
        bindRandom(stmt, i, random);
    // Stops after 20 rows, or sooner on any result other than a row, so the end of the data, an
    // error and an interruption are treated alike.
    for (int rows = 0; rows < 20 && sqlite3_step(stmt) == SQLITE_ROW; ++rows) {
        // Asking for text makes SQLite convert each value, so numbers go through its formatting as
        // well.
        for (int c = 0; c < sqlite3_column_count(stmt); ++c)
            sqlite3_column_text(stmt, c);
    }
    (void)db;
}

// Semicolons count as blanks here, and an empty rest is accepted. A comment is not: a statement
// followed by one is prepared but not run.
bool onlyBlanks(const char *tail)
{
    for (; *tail; ++tail) {
        if (*tail != ' ' && *tail != '\t' && *tail != '\n' && *tail != '\r' && *tail != ';')
            return false;
    }
    return true;
}

} // namespace

Sandbox::Sandbox(const QString &extensionPath)
{
    if (sqlite3_open(":memory:", &m_db) != SQLITE_OK)
        throw std::runtime_error("cannot open an in-memory database");
    // Turns off SQLite's habit of reading an unknown double-quoted name as a string, in queries
    // and in schema statements. A wrongly quoted name then fails instead of quietly becoming text.
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
    // A statement that loops (a recursive view, a huge join) is stopped, not waited for.
    sqlite3_progress_handler(
        m_db, 100000, [](void *) { return 1; }, nullptr);
    // The handler set above returns non-zero, so its first call, after about 100000 virtual
    // machine instructions, interrupts the statement. It is already in force for the schema below.
    char *error = nullptr;
    if (sqlite3_exec(m_db, enterprise::schemaSql().toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK)
        throw std::runtime_error(std::string("schema: ") + (error ? error : ""));
    kdb::registerOracleRuntime(m_db);
    // Opens the C call for loading extensions, not the SQL function load_extension(), and is
    // closed again once the one library is in, before any statement under test runs.
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 1, nullptr);
    // encodeName() gives the path in the form the file system expects. With no entry point named,
    // SQLite looks for its default ones.
    if (sqlite3_load_extension(m_db, QFile::encodeName(extensionPath).constData(), nullptr, &error) != SQLITE_OK)
        throw std::runtime_error(std::string("extension: ") + (error ? error : ""));
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr);
}

Sandbox::~Sandbox()
{
    // sqlite3_close() refuses while a statement is still open, so whoever prepares one on this
    // handle must finalize it first.
    sqlite3_close(m_db);
}

// A line starting with "-- @" ends one seed and begins the next; other lines starting with "--"
// are dropped. So "-- @a", "select 1", "-- note", "from dual" gives a single seed of two lines. If
// the file cannot be opened, the seeds added further down are still returned.
QStringList seedStatements(const QString &fixtureFile)
{
    QStringList seeds;
    QFile f(fixtureFile);
    if (f.open(QIODevice::ReadOnly)) {
        QString current;
        for (const QString &line : QString::fromUtf8(f.readAll()).split(u'\n')) {
            // Must be tested before the plain "--" below, which would match the marker too and
            // join two statements into one.
            if (line.startsWith(QLatin1String("-- @"))) {
                if (!current.trimmed().isEmpty())
                    seeds << current.trimmed();
                current.clear();
            } else if (!line.startsWith(QLatin1String("--"))) {
                current += line + u'\n';
            }
        }
        // The last statement has no marker after it to close it.
        if (!current.trimmed().isEmpty())
            seeds << current.trimmed();
    }
    // The list holds functions, not texts; each is called here and its lines are joined into one
    // seed.
    for (auto statement : {MovementStatements::listQuery, MovementStatements::insertStatement,
                           MovementStatements::modifyStatement, MovementStatements::movimentoAberto,
                           MovementStatements::consultaVeiculo, MovementStatements::listaMotoristas})
        seeds << statement().join(u'\n');
    // These put the special constructs together in valid statements: repeated named parameters, a
    // quoted format with inner quotes, a q-quoted string holding a semicolon and a quote, and the
    // (+) join mark. Mutations then start close to such cases.
    seeds << QStringLiteral("select decode(:a, null, 'n', 1, 'um', 'outro') d, nvl2(:b, 1, 2) e, "
                            "to_char(sysdate, 'FMDay, DD \"de\" Month YYYY') f from dual")
          << QStringLiteral("select rpad(nvl(:t, 'x'), 10, '.') || lpad(:n, 5, '0') r, substr(:t, -3, 2) s, "
                            "instr(:t, 'a', -1, 2) i, trunc(:d, 'MM') m, round(:n, 2) o from dual")
          << QStringLiteral("select to_number('1.234,5', '9G999D9') n, to_date('31/12/2024 23:59', "
                            "'DD/MM/YYYY HH24:MI') d, q'[a;'b]' q from dual where 'a' like :p escape '\\'")
          << QStringLiteral("select a.x from (select 1 x from dual union all select 2 from dual) a, "
                            "kervo_fis.empresa e where e.codigo_empresa(+) = a.x and not (a.x in (1, 2) or "
                            "exists (select 1 from dual)) order by 1 desc nulls first");
    return seeds;
}

// Applies one to four changes, each on the result of the one before, so a text can be spliced and
// then cut. Both arguments stay untouched and can be used again.
QString mutate(const QString &seed, const QString &other, Random &random)
{
    QString text = seed;
    const int rounds = 1 + random.below(4);
    for (int i = 0; i < rounds; ++i)
        text = mutateOnce(text, other, random);
    return text;
}

void translateAndRun(Sandbox &sandbox, const QString &text, Random &random)
{
    // All three translations are made to try the translator, though only the SQLite one is run
    // afterwards.
    for (const kdb::Dialect target : {kdb::Dialect::Sqlite, kdb::Dialect::Postgres, kdb::Dialect::Oracle}) {
        kdb::Translation translation;
        try {
            translation = kdb::translate(text, target);
        } catch (const kdb::Error &) {
            continue; // refused, with a message: an answer
        } catch (const std::exception &e) {
            // Thrown from inside a handler, so the other handlers of this try cannot catch it and
            // it leaves the function.
            finding(QStringLiteral("the translator threw %1").arg(QString::fromUtf8(e.what())), text);
        }
        if (target != kdb::Dialect::Sqlite)
            continue;
        for (const kdb::TranslatedStatement &st : translation.statements) {
            // Kept in a variable because the tail pointer set by the prepare call points into
            // these bytes and is read afterwards.
            const QByteArray sql = st.sql.toUtf8();
            sqlite3_stmt *stmt = nullptr;
            const char *tail = nullptr;
            // An SQL text that SQLite rejects is an answer too. On an error the statement is null,
            // so skipping the finalize leaks nothing.
            if (sqlite3_prepare_v2(sandbox.handle(), sql.constData(), int(sql.size()), &stmt, &tail) != SQLITE_OK)
                continue;
            // The engine refuses what SQLite would leave unread; only run what it would run.
            if (stmt && onlyBlanks(tail))
                runBounded(sandbox.handle(), stmt, random);
            // Also reached with a null statement, when the text held nothing but blanks or
            // comments; finalizing null does nothing.
            sqlite3_finalize(stmt);
        }
        // A text may contain BEGIN and leave a transaction open, which would carry over to the
        // next input. With none open the command fails, and that result is ignored on purpose.
        sqlite3_exec(sandbox.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
    }
}

// Calls one function picked at random with an allowed number of arguments, so the values reach it
// even where no translated text would pass them.
void callRuntimeFunction(Sandbox &sandbox, Random &random)
{
    struct Function
    {
        const char *name;
        int minArgs;
        int maxArgs;
    };
    // Names with a dot carry their own double quotes; without them SQLite would not read the name
    // as one function.
    static const Function functions[] = {{"ora_to_char", 1, 3},
                                         {"ora_to_date", 1, 3},
                                         {"ora_to_number", 1, 2},
                                         {"ora_trunc", 1, 2},
                                         {"ora_round", 1, 2},
                                         {"ora_concat", 0, 6},
                                         {"ora_substr", 2, 3},
                                         {"ora_instr", 2, 4},
                                         {"ora_rpad", 2, 3},
                                         {"ora_lpad", 2, 3},
                                         {"upper", 1, 1},
                                         {"lower", 1, 1},
                                         {"like", 2, 3},
                                         {"ora_nextval", 1, 1},
                                         {"ora_currval", 1, 1},
                                         {"\"KERVO.PKG_ERRO.MENSAGEM_ERRO\"", 1, 1},
                                         {"\"KERVO.PKG_KERVO.SET_EMPRESA\"", 1, 1},
                                         {"\"KERVO.PERMISSAO_EMPRESA\"", 1, 1}};
    const Function &f = functions[random.below(int(std::size(functions)))];
    // Both ends are included: 1 to 3 arguments is 1 + below(3).
    const int args = f.minArgs + random.below(f.maxArgs - f.minArgs + 1);
    // Numbered marks, such as "?1, ?2", give each argument its own parameter. With no arguments
    // the list is empty and the call reads "ora_concat()".
    QStringList marks;
    for (int i = 1; i <= args; ++i)
        marks << QStringLiteral("?%1").arg(i);
    const QString sql = QStringLiteral("SELECT %1(%2)").arg(QLatin1String(f.name), marks.join(QLatin1String(", ")));
    sqlite3_stmt *stmt = nullptr;
    // This SQL is built here and well formed, so a failure means that the function is not
    // registered or does not take this many arguments. That is a finding, unlike a rejected
    // translation; errors while stepping are still accepted.
    if (sqlite3_prepare_v2(sandbox.handle(), sql.toUtf8().constData(), -1, &stmt, nullptr) != SQLITE_OK)
        finding(QStringLiteral("cannot prepare %1: %2").arg(sql, QString::fromUtf8(sqlite3_errmsg(sandbox.handle()))),
                sql);
    runBounded(sandbox.handle(), stmt, random);
    sqlite3_finalize(stmt);
}

QString escaped(const QString &text)
{
    QString out = QStringLiteral("\"");
    for (QChar c : text) {
        if (c == u'"' || c == u'\\')
            out += u'\\' + QString(c);
        else if (c == u'\n')
            out += QStringLiteral("\\n");
        else if (c.unicode() < 0x20 || c.unicode() == 0x7f || c.unicode() > 0x7e)
            out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return out + u'"';
}

} // namespace fuzz
