#include "db/ConnectionParameters.h"
#include "db/DbError.h"
#include "db/Driver.h"
#include "db/Secret.h"
#include "db/SqliteHandles.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

#include <algorithm>
#include <optional>
#include <vector>

#include <dlfcn.h>
#include <unistd.h>
#include <sqlite3.h>

namespace kdb {

namespace {

// A taken key is a conflict callers may catch by kind; every other failure is plain.
[[noreturn]] void throwStatementError(const QString &msg, int code)
{
    if (code == SQLITE_CONSTRAINT_UNIQUE || code == SQLITE_CONSTRAINT_PRIMARYKEY)
        throw UniqueViolation(msg, code);
    if ((code & 0xff) == SQLITE_READONLY)
        throw DatabaseError(
            QStringLiteral("O banco de dados está disponível somente para leitura: nada foi gravado (") + msg +
                QLatin1Char(')'),
            code);
    throw DatabaseError(msg, code);
}

[[noreturn]] void fail(sqlite3 *db, int rc)
{
    const int code = db ? sqlite3_extended_errcode(db) : rc;
    const QString msg = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
    throwStatementError(msg, code);
}

bool onlyBlanks(QByteArrayView text)
{
    for (char c : text) {
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r' && c != '\f' && c != ';')
            return false;
    }
    return true;
}

std::optional<FieldType> typeFromDeclaration(const char *decl)
{
    if (!decl)
        return std::nullopt;
    const QByteArray d = QByteArray(decl).toUpper();
    if (d.contains("DATE") || d.contains("TIME"))
        return FieldType::DateTime;
    if (d.contains("BLOB") || d.contains("RAW"))
        return FieldType::Blob;
    if (d.contains("CLOB") || d.contains("LONG") || d.contains("MEMO"))
        return FieldType::Memo;
    if (d.contains("CHAR") || d.contains("TEXT"))
        return FieldType::Text;
    return FieldType::Float;
}

class SqliteStatement final : public DriverStatement
{
public:
    SqliteStatement(sqlite3 *db, sqlite3_stmt *stmt) : m_db(db), m_stmt(stmt) {}

    int parameterCount() const override { return sqlite3_bind_parameter_count(m_stmt.get()); }

    void bind(int index, const Value &v) override
    {
        int rc = SQLITE_OK;
        switch (v.kind()) {
        case Value::Kind::Null: rc = sqlite3_bind_null(m_stmt.get(), index); break;
        case Value::Kind::Float: rc = sqlite3_bind_double(m_stmt.get(), index, v.toDouble()); break;
        case Value::Kind::Integer: rc = sqlite3_bind_int64(m_stmt.get(), index, v.toInteger()); break;
        case Value::Kind::Boolean: rc = sqlite3_bind_int(m_stmt.get(), index, v.toBool() ? 1 : 0); break;
        case Value::Kind::DateTime: rc = sqlite3_bind_double(m_stmt.get(), index, v.toDateTime().days); break;
        case Value::Kind::Text: {
            // Oracle keeps no empty text: '' is null.
            const QByteArray utf8 = storableUtf8(v.toString());
            rc = utf8.isEmpty()
                     ? sqlite3_bind_null(m_stmt.get(), index)
                     : sqlite3_bind_text(m_stmt.get(), index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
            break;
        }
        case Value::Kind::Bytes: {
            const QByteArray b = v.toBytes();
            rc = b.isEmpty() ? sqlite3_bind_null(m_stmt.get(), index)
                             : sqlite3_bind_blob(m_stmt.get(), index, b.constData(), int(b.size()), SQLITE_TRANSIENT);
            break;
        }
        }
        if (rc != SQLITE_OK)
            fail(m_db, rc);
    }

    bool step() override
    {
        const int rc = sqlite3_step(m_stmt.get());
        if (rc == SQLITE_ROW)
            return true;
        if (rc == SQLITE_DONE) {
            m_changes = sqlite3_changes64(m_db);
            return false;
        }
        const int code = sqlite3_extended_errcode(m_db);
        const QString msg = QString::fromUtf8(sqlite3_errmsg(m_db));
        sqlite3_reset(m_stmt.get());
        throwStatementError(msg, code);
    }

    int columnCount() const override { return sqlite3_column_count(m_stmt.get()); }
    QString columnName(int c) const override { return QString::fromUtf8(sqlite3_column_name(m_stmt.get(), c)); }
    std::optional<FieldType> declaredType(int c) const override
    {
        return typeFromDeclaration(sqlite3_column_decltype(m_stmt.get(), c));
    }

    Value column(int c) const override
    {
        switch (sqlite3_column_type(m_stmt.get(), c)) {
        case SQLITE_INTEGER: return Value(double(sqlite3_column_int64(m_stmt.get(), c)));
        case SQLITE_FLOAT: return Value(sqlite3_column_double(m_stmt.get(), c));
        case SQLITE_TEXT: {
            const auto *p = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt.get(), c));
            return Value::fromUtf8(p, sqlite3_column_bytes(m_stmt.get(), c));
        }
        case SQLITE_BLOB: {
            const auto *p = static_cast<const char *>(sqlite3_column_blob(m_stmt.get(), c));
            return Value(QByteArray(p, sqlite3_column_bytes(m_stmt.get(), c)));
        }
        default: return Value();
        }
    }

    void appendRow(std::vector<Value> &out) const override
    {
        const int n = sqlite3_column_count(m_stmt.get());
        for (int c = 0; c < n; ++c) {
            switch (sqlite3_column_type(m_stmt.get(), c)) {
            case SQLITE_INTEGER: out.emplace_back(double(sqlite3_column_int64(m_stmt.get(), c))); break;
            case SQLITE_FLOAT: out.emplace_back(sqlite3_column_double(m_stmt.get(), c)); break;
            case SQLITE_TEXT: {
                const auto *p = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt.get(), c));
                out.emplace_back(Value::Utf8, p, qsizetype(sqlite3_column_bytes(m_stmt.get(), c)));
                break;
            }
            case SQLITE_BLOB: {
                const auto *p = static_cast<const char *>(sqlite3_column_blob(m_stmt.get(), c));
                out.emplace_back(QByteArray(p, sqlite3_column_bytes(m_stmt.get(), c)));
                break;
            }
            default: out.emplace_back(); break;
            }
        }
    }

    CellView cellView(int c) const override
    {
        switch (sqlite3_column_type(m_stmt.get(), c)) {
        case SQLITE_INTEGER:
        case SQLITE_FLOAT: return {CellView::Kind::Number, sqlite3_column_double(m_stmt.get(), c), {}};
        case SQLITE_TEXT: {
            const auto *p = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt.get(), c));
            return {CellView::Kind::Text, 0, QByteArrayView(p, sqlite3_column_bytes(m_stmt.get(), c))};
        }
        case SQLITE_BLOB: {
            const auto *p = static_cast<const char *>(sqlite3_column_blob(m_stmt.get(), c));
            return {CellView::Kind::Bytes, 0, QByteArrayView(p, sqlite3_column_bytes(m_stmt.get(), c))};
        }
        default: return {};
        }
    }

    void reset() override
    {
        sqlite3_reset(m_stmt.get());
        sqlite3_clear_bindings(m_stmt.get());
    }

    qint64 rowsAffected() const override { return m_changes; }

private:
    sqlite3 *m_db;
    SqliteStmt m_stmt;
    qint64 m_changes = 0;
};

// The folder the engine's own library was installed in.
QDir libraryFolder()
{
    Dl_info info{};
    if (dladdr(reinterpret_cast<void *>(&libraryFolder), &info) && info.dli_fname)
        return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).canonicalPath();
    return QDir::current();
}

// The enterprise extension runs as the gate's user: it is loaded only from the folder the
// engine was installed in, so that whoever can edit a settings file cannot make the programs
// run a library of their choice. A bare name resolves there, not in the working folder.
QString extensionPath(const QString &setting)
{
    const QDir folder = libraryFolder();
    const QString path = folder.filePath(setting.isEmpty() ? QStringLiteral(KDB_EXTENSION_FILE) : setting);
    const QFileInfo file(path);
    if (!file.isFile())
        throw ConnectionError(QStringLiteral("Extensão do banco de dados não encontrada: %1").arg(path),
                              SQLITE_CANTOPEN);
    if (QFileInfo(file.canonicalFilePath()).path() != folder.canonicalPath())
        throw ConnectionError(QStringLiteral("A extensão do banco de dados %1 não está na pasta de instalação (%2): "
                                             "ela não foi carregada")
                                  .arg(path, folder.canonicalPath()),
                              SQLITE_CANTOPEN);
    return file.canonicalFilePath();
}

class SqliteConnection final : public DriverConnection
{
public:
    explicit SqliteConnection(const ConnectionParameters &params)
    {
        const QString path = params.value(QStringLiteral("SERVER NAME")).trimmed();
        if (path.isEmpty())
            throw ConnectionError(QStringLiteral("Nenhum banco de dados informado (SERVER NAME)"), SQLITE_CANTOPEN);
        const QFileInfo file(path);
        if (!file.isFile())
            throw ConnectionError(QStringLiteral("Banco de dados não encontrado: %1").arg(path), SQLITE_CANTOPEN);
        // SQLite would take an empty file for a new database; here it only means a lost one.
        if (file.size() == 0)
            throw ConnectionError(
                QStringLiteral("O arquivo %1 está vazio: não é um banco de dados da empresa").arg(path), SQLITE_NOTADB);
        const int busyTimeout = busyTimeoutOf(params);
        // A database on read-only media (or a file we may not write) is read as it is: the
        // write-ahead log's index cannot be made beside it, so it is opened as unchanging.
        const bool readOnly = !writable(path) || !writable(file.absolutePath());
        open(path, readOnly ? Open::ReadOnly : Open::ReadWrite, busyTimeout);
        // Touch the schema now, so that a file that is not a database fails here.
        if (!touchSchema() && readOnly) {
            m_db.reset();
            open(path, Open::Unchanging, busyTimeout);
        }
        if (!touchSchema())
            throwConnect(QStringLiteral("O arquivo %1 não é um banco de dados: ").arg(path));
        if (scalarText("SELECT count(*) FROM sqlite_schema WHERE name = 'KERVO.USUARIO'") != QLatin1String("1"))
            throwConnect(QStringLiteral("O arquivo %1 não é um banco de dados da empresa: não tem as tabelas do KERVO")
                             .arg(path),
                         SQLITE_NOTADB);
        if (!readOnly)
            useWriteAheadLog(path);
        registerOracleRuntime(m_db.get());
        loadExtension(params.value(QStringLiteral("EXTENSION")).trimmed());
        QString password = params.value(QStringLiteral("PASSWORD"));
        try {
            logOn(params.value(QStringLiteral("USER NAME")), password);
        } catch (...) {
            wipe(password);
            throw;
        }
        wipe(password);
    }

    Dialect dialect() const override { return Dialect::Sqlite; }

    std::unique_ptr<DriverStatement> prepare(const QString &sql) override
    {
        const QByteArray utf8 = sql.toUtf8();
        sqlite3_stmt *stmt = nullptr;
        const char *tail = nullptr;
        const int rc =
            sqlite3_prepare_v3(m_db.get(), utf8.constData(), int(utf8.size()), SQLITE_PREPARE_PERSISTENT, &stmt, &tail);
        if (rc != SQLITE_OK)
            fail(m_db.get(), rc);
        auto prepared = std::make_unique<SqliteStatement>(m_db.get(), stmt);
        if (!stmt) // only blanks or comments
            throw UsageError(QStringLiteral("Comando SQL vazio"));
        // SQLite stops at a NUL or after the first statement; what it left unread would
        // never run, so the statement is refused rather than run cut short.
        if (!onlyBlanks(QByteArrayView(tail, utf8.constData() + utf8.size() - tail)))
            throw UsageError(QStringLiteral("O comando SQL tem texto após o seu fim (caractere nulo ou "
                                            "um segundo comando): nada foi executado"));
        return prepared;
    }

    void execute(const QString &sql) override
    {
        const int rc = sqlite3_exec(m_db.get(), sql.toUtf8().constData(), nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK)
            fail(m_db.get(), rc);
    }

    bool inTransaction() const override { return !sqlite3_get_autocommit(m_db.get()); }

    // The runtime checks the password against the hash the database keeps; it is bound,
    // so no statement text (nor the translations kept by text) ever holds it.
    void setRole(const QString &role, const QString &password) override
    {
        callWithSecret("SELECT ora_set_role(?1, ?2)", role, password);
    }

    // The width a column is declared with, VARCHAR2(10) or CHAR(3), is what it holds: the
    // schema's constraints keep to it.
    QHash<QString, int> textWidths(const QString &table) override
    {
        static const QRegularExpression declared(QStringLiteral("^\\s*N?(VAR)?CHAR2?\\s*\\(\\s*(\\d+)"),
                                                 QRegularExpression::CaseInsensitiveOption);
        auto stmt = prepare(QStringLiteral("SELECT name, type FROM pragma_table_info(?1)"));
        stmt->bind(1, Value(table));
        QHash<QString, int> widths;
        while (stmt->step()) {
            const QRegularExpressionMatch m = declared.match(stmt->column(1).toString());
            if (m.hasMatch())
                widths.insert(stmt->column(0).toString().toUpper(), m.captured(2).toInt());
        }
        return widths;
    }

    QString userName() const override
    {
        auto stmt = const_cast<SqliteConnection *>(this)->prepare(QStringLiteral("SELECT ora_user()"));
        return stmt->step() ? stmt->column(0).toString() : QString();
    }

    // PRAGMA data_version moves when another connection commits, and only then: the file is
    // watched as a whole. It belongs to this connection, so it is read here.
    void listen(const QString &) override
    {
        if (m_listeners++ == 0)
            m_dataVersion = dataVersion();
    }
    void unlisten(const QString &) noexcept override { m_listeners = std::max(0, m_listeners - 1); }

    quint64 changesHeard(const QString &) noexcept override
    {
        const std::optional<qint64> version = dataVersion();
        // A file busy for a moment is asked again next time: the version keeps the commit.
        if (version && version != m_dataVersion) {
            m_dataVersion = version;
            ++m_changes;
        }
        return m_changes;
    }

    int noticeSocket() const override { return -1; }

private:
    std::optional<qint64> dataVersion() noexcept
    {
        sqlite3_stmt *raw = nullptr;
        const int prepared = sqlite3_prepare_v2(m_db.get(), "PRAGMA data_version", -1, &raw, nullptr);
        const SqliteStmt stmt(raw);
        if (prepared != SQLITE_OK || sqlite3_step(raw) != SQLITE_ROW)
            return std::nullopt;
        return sqlite3_column_int64(raw, 0);
    }

    // Milliseconds a statement waits for another connection's lock before it fails. A gate's
    // burst of saves queues behind one another well within the default.
    static int busyTimeoutOf(const ConnectionParameters &params)
    {
        const QString text = params.value(QStringLiteral("BUSY TIMEOUT")).trimmed();
        if (text.isEmpty())
            return 30000;
        bool ok = false;
        const int ms = text.toInt(&ok);
        if (!ok || ms < 0 || ms > 600000)
            throw ConnectionError(
                QStringLiteral("BUSY TIMEOUT inválido: '%1' (informe milissegundos, de 0 a 600000)").arg(text),
                SQLITE_MISUSE);
        return ms;
    }

    // Readers never block a save and a save never blocks readers in write-ahead-log mode;
    // every commit is synced in full, so a saved movement survives a power cut.
    enum class Open { ReadWrite, ReadOnly, Unchanging };

    static bool writable(const QString &path) { return ::access(QFile::encodeName(path).constData(), W_OK) == 0; }

    void open(const QString &path, Open mode, int busyTimeout)
    {
        int rc = SQLITE_OK;
        sqlite3 *db = nullptr;
        if (mode == Open::Unchanging) {
            const QByteArray uri = QUrl::fromLocalFile(path).toEncoded() + "?immutable=1";
            rc = sqlite3_open_v2(uri.constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX,
                                 nullptr);
        } else {
            rc = sqlite3_open_v2(
                QFile::encodeName(path).constData(), &db,
                (mode == Open::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_NOMUTEX, nullptr);
        }
        m_db.reset(db); // closed with the connection, also when the open failed
        if (rc != SQLITE_OK)
            throwConnect();
        sqlite3_extended_result_codes(m_db.get(), 1);
        sqlite3_db_config(m_db.get(), SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
        sqlite3_db_config(m_db.get(), SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
        sqlite3_busy_timeout(m_db.get(), busyTimeout);
    }

    bool touchSchema()
    {
        return sqlite3_exec(m_db.get(), "PRAGMA foreign_keys=ON; SELECT count(*) FROM sqlite_schema", nullptr, nullptr,
                            nullptr) == SQLITE_OK;
    }

    void useWriteAheadLog(const QString &path)
    {
        if (scalarText("PRAGMA journal_mode").compare(QLatin1String("wal"), Qt::CaseInsensitive) != 0 &&
            scalarText("PRAGMA journal_mode = WAL").compare(QLatin1String("wal"), Qt::CaseInsensitive) != 0)
            throwConnect(QStringLiteral("Não foi possível pôr o banco %1 em modo WAL").arg(path), SQLITE_CANTOPEN);
        if (sqlite3_exec(m_db.get(), "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr) != SQLITE_OK)
            throwConnect();
    }

    // The first column of a statement's first row as text; a failure ends the log-on.
    QString scalarText(const char *sql)
    {
        sqlite3_stmt *raw = nullptr;
        const int prepared = sqlite3_prepare_v2(m_db.get(), sql, -1, &raw, nullptr);
        const SqliteStmt stmt(raw);
        if (prepared != SQLITE_OK)
            throwConnect();
        const int rc = sqlite3_step(raw);
        QString text = rc == SQLITE_ROW ? QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(raw, 0)))
                                        : QString();
        if (rc != SQLITE_ROW && rc != SQLITE_DONE)
            throwConnect();
        return text;
    }

    // Closes the connection and throws; the message leads with context when given, and
    // carries the database's own message unless a code of ours says what happened.
    [[noreturn]] void throwConnect(const QString &context = QString(), int ownCode = 0)
    {
        const int code = ownCode ? ownCode : m_db.get() ? sqlite3_extended_errcode(m_db.get()) : SQLITE_CANTOPEN;
        const QString raw =
            m_db.get() ? QString::fromUtf8(sqlite3_errmsg(m_db.get())) : QStringLiteral("out of memory");
        m_db.reset();
        throw ConnectionError(ownCode ? context : context + raw, code);
    }

    void loadExtension(const QString &setting)
    {
        QString path;
        try {
            path = extensionPath(setting);
        } catch (const ConnectionError &) {
            m_db.reset();
            throw;
        }
        // Loading is enabled for the C API only; SQL's load_extension() stays off.
        sqlite3_db_config(m_db.get(), SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 1, nullptr);
        char *err = nullptr;
        const int rc = sqlite3_load_extension(m_db.get(), QFile::encodeName(path).constData(), nullptr, &err);
        sqlite3_db_config(m_db.get(), SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr);
        if (rc != SQLITE_OK) {
            const QString msg = QString::fromUtf8(err ? err : sqlite3_errstr(rc));
            sqlite3_free(err);
            m_db.reset();
            throw ConnectionError(msg, rc);
        }
    }

    // Runs a runtime function of a name and a password. SQLite reads the password where it
    // lies, without a copy of its own, and the one copy made here is wiped.
    void callWithSecret(const char *sql, const QString &name, const QString &secret)
    {
        const QByteArray first = name.toUtf8();
        QByteArray second = secret.toUtf8();
        sqlite3_stmt *raw = nullptr;
        int rc = sqlite3_prepare_v2(m_db.get(), sql, -1, &raw, nullptr);
        const SqliteStmt stmt(raw);
        if (first.contains('\0') || second.contains('\0')) {
            wipe(second);
            throw UsageError(QStringLiteral("Nome ou senha com caractere nulo"));
        }
        // Read up to the terminating NUL, so that SQLite knows the text ends in one and need
        // not copy it to add one when the function reads it.
        if (rc == SQLITE_OK)
            rc = sqlite3_bind_text(raw, 1, first.constData(), -1, SQLITE_STATIC);
        if (rc == SQLITE_OK)
            rc = second.isEmpty() ? sqlite3_bind_null(raw, 2)
                                  : sqlite3_bind_text(raw, 2, second.constData(), -1, SQLITE_STATIC);
        if (rc == SQLITE_OK)
            rc = sqlite3_step(raw);
        wipe(second);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE)
            fail(m_db.get(), rc);
    }

    void logOn(const QString &user, const QString &password)
    {
        try {
            callWithSecret("SELECT ora_logon(?1, ?2)", user, password);
        } catch (const DatabaseError &e) {
            m_db.reset();
            throw ConnectionError(e.message(), e.code());
        }
    }

    SqliteDb m_db;
    int m_listeners = 0;
    std::optional<qint64> m_dataVersion;
    quint64 m_changes = 0;
};

} // namespace

std::unique_ptr<DriverConnection> openSqliteConnection(const ConnectionParameters &params)
{
    return std::make_unique<SqliteConnection>(params);
}

} // namespace kdb
