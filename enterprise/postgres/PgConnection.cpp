/*
 * Runs SQL on a PostgreSQL server through libpq's blocking calls. Connecting merges the conninfo
 * with the separate arguments; after that, statements and the start and end of a COPY pass their
 * result through one check, which either hands back the owned result or throws a PgError built
 * from its fields. Query parameters are turned into libpq's parallel arrays, and cells are read
 * back from text-format results. A COPY must go through begin, data and end in that order before
 * the connection is used for other statements.
 */
#include "enterprise/postgres/PgConnection.h"

#include <QDate>
#include <QDateTime>

#include <libpq-fe.h>

#include <vector>

namespace enterprise {

namespace {

// Builds the what() text: state 23505, message "duplicate key" and detail "Key (id)=(7)" give
// "23505: duplicate key", then "DETAIL: Key (id)=(7)" on the next line. An empty state drops its
// prefix and colon.
QString errorText(const QString &sqlState, const QString &message, const QString &detail)
{
    QString text = sqlState.isEmpty() ? message : sqlState + QStringLiteral(": ") + message;
    if (!detail.isEmpty())
        text += QStringLiteral("\nDETAIL: ") + detail;
    return text;
}

// libpq returns a null pointer for a field the error doesn't have, which becomes a null QString
// here. The text is copied, so it outlives the result.
QString field(const PGresult *result, int code)
{
    const char *value = PQresultErrorField(result, code);
    return value ? QString::fromUtf8(value).trimmed() : QString();
}

constexpr Oid kByteaOid = 17;

// The parameters as libpq wants them; the arrays stay valid as long as this object.
struct Parameters
{
    explicit Parameters(const QVariantList &values)
    {
        storage.reserve(values.size());
        for (const QVariant &value : values) {
            // A null still takes a slot in storage, types and formats, because libpq matches the
            // arrays by position. Type 0 leaves the server to infer the parameter's type.
            if (value.isNull()) {
                storage.emplace_back();
                types.push_back(0);
                formats.push_back(0);
                continue;
            }
            switch (value.typeId()) {
            case QMetaType::QByteArray:
                // Bytes go in binary format (1), so they need no escaping and may contain zero
                // bytes; the length array tells libpq where they end.
                storage.push_back(value.toByteArray());
                types.push_back(kByteaOid);
                formats.push_back(1);
                break;
            case QMetaType::QDateTime:
                // Written to the second with no zone: 14:07:09.250 is sent as 14:07:09, in the
                // wall-clock time of the QDateTime itself.
                storage.push_back(value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toUtf8());
                types.push_back(0);
                formats.push_back(0);
                break;
            case QMetaType::QDate:
                storage.push_back(value.toDate().toString(Qt::ISODate).toUtf8());
                types.push_back(0);
                formats.push_back(0);
                break;
            case QMetaType::Double:
            case QMetaType::Float:
                // 17 significant digits are enough for a double to read back as the same value;
                // 0.1 goes out as 0.10000000000000001.
                storage.push_back(QByteArray::number(value.toDouble(), 'g', 17));
                types.push_back(0);
                formats.push_back(0);
                break;
            default:
                storage.push_back(value.toString().toUtf8());
                types.push_back(0);
                formats.push_back(0);
            }
        }
        // Pointers are taken in a second pass, once storage has stopped growing. A null pointer is
        // what libpq reads as NULL; an empty string keeps a real pointer and stays an empty
        // string.
        for (std::size_t i = 0; i < storage.size(); ++i) {
            const bool isNull = values.at(qsizetype(i)).isNull();
            pointers.push_back(isNull ? nullptr : storage[i].constData());
            lengths.push_back(int(storage[i].size()));
        }
    }

    std::vector<QByteArray> storage;
    std::vector<Oid> types;
    std::vector<int> formats;
    std::vector<const char *> pointers;
    std::vector<int> lengths;
};

} // namespace

PgError::PgError(const QString &sqlState, const QString &message, const QString &detail)
    : std::runtime_error(errorText(sqlState, message, detail).toStdString()), m_sqlState(sqlState), m_message(message)
{
}

void PgResultClear::operator()(pg_result *result) const
{
    PQclear(result);
}

void PgConnFinish::operator()(pg_conn *conn) const
{
    PQfinish(conn);
}

int PgRows::count() const
{
    return PQntuples(m_result.get());
}

int PgRows::columns() const
{
    return PQnfields(m_result.get());
}

QVariant PgRows::value(int row, int column) const
{
    // Must come first: PQgetvalue gives an empty string for a NULL cell, which would look like
    // empty text.
    if (PQgetisnull(m_result.get(), row, column))
        return QVariant();
    const char *text = PQgetvalue(m_result.get(), row, column);
    // Results are requested in text format, so a bytea arrives escaped and is decoded here. The
    // decoded buffer belongs to libpq's allocator: it is copied, then released with PQfreemem.
    if (PQftype(m_result.get(), column) == kByteaOid) {
        std::size_t length = 0;
        unsigned char *bytes = PQunescapeBytea(reinterpret_cast<const unsigned char *>(text), &length);
        const QByteArray data(reinterpret_cast<const char *>(bytes), qsizetype(length));
        PQfreemem(bytes);
        return data;
    }
    return QString::fromUtf8(text, PQgetlength(m_result.get(), row, column));
}

PgConnection::PgConnection(const QString &conninfo, const QString &database, const QString &user,
                           const QString &password)
{
    // These buffers are named locals because the values array holds bare pointers into them until
    // the connection call returns.
    const QByteArray info = conninfo.toUtf8();
    const QByteArray db = database.toUtf8();
    const QByteArray usr = user.toUtf8();
    const QByteArray pw = password.toUtf8();
    std::vector<const char *> keys{"dbname"};
    std::vector<const char *> values{info.constData()};
    if (!database.isEmpty()) {
        keys.push_back("dbname");
        values.push_back(db.constData());
    }
    if (!user.isEmpty()) {
        keys.push_back("user");
        values.push_back(usr.constData());
    }
    if (!password.isNull()) {
        keys.push_back("password");
        values.push_back(pw.constData());
    }
    keys.push_back("client_encoding");
    values.push_back("UTF8");
    // libpq takes no count; a null key ends the list.
    keys.push_back(nullptr);
    values.push_back(nullptr);
    // The first dbname is expanded as a conninfo; the later entries override it.
    m_conn.reset(PQconnectdbParams(keys.data(), values.data(), 1));
    // A failed connection still yields an object, which holds the error text; a null one means
    // there was no memory for it. The status therefore has to be checked as well.
    if (!m_conn || PQstatus(m_conn.get()) != CONNECTION_OK) {
        const QString message =
            m_conn ? QString::fromUtf8(PQerrorMessage(m_conn.get())).trimmed() : QStringLiteral("out of memory");
        // libpq gives no SQLSTATE for a refused log-on; its text says what happened.
        const bool refused = message.contains(QLatin1String("password authentication failed")) ||
                             message.contains(QLatin1String("no password supplied"));
        const bool unknown =
            message.contains(QLatin1String("role \"")) && message.contains(QLatin1String("does not exist"));
        const bool denied = message.contains(QLatin1String("permission denied"));
        // The state is derived from the message: role "anna" does not exist gives 28000, while an
        // unreachable host matches none of the tests and gives 08001.
        throw PgError(refused   ? QStringLiteral("28P01")
                      : unknown ? QStringLiteral("28000")
                      : denied  ? QStringLiteral("42501")
                                : QStringLiteral("08001"),
                      message);
    }
}

PgConnection::~PgConnection() = default;

// For failures that leave no result to take a SQLSTATE from; the text is the connection's latest
// error.
void PgConnection::throwConnectionError() const
{
    throw PgError(QStringLiteral("08006"), QString::fromUtf8(PQerrorMessage(m_conn.get())).trimmed());
}

PgResultHandle PgConnection::checked(pg_result *raw, int expected) const
{
    // Owned from the first line, so the result is cleared on the throwing paths too.
    PgResultHandle owned(raw);
    pg_result *result = owned.get();
    if (!result)
        throwConnectionError();
    // A statement without rows is accepted where rows were expected: an INSERT without RETURNING
    // run through query() gives a PgRows with count 0.
    if (PQresultStatus(result) == expected ||
        (expected == PGRES_TUPLES_OK && PQresultStatus(result) == PGRES_COMMAND_OK))
        return owned;
    const QString state = field(result, PG_DIAG_SQLSTATE);
    const QString message = field(result, PG_DIAG_MESSAGE_PRIMARY);
    const QString detail = field(result, PG_DIAG_MESSAGE_DETAIL);
    // A result made by libpq itself may lack the separate fields; then its whole message is used,
    // with 08006 if there is no state either.
    const QString fallback = QString::fromUtf8(PQresultErrorMessage(result)).trimmed();
    if (message.isEmpty())
        throw PgError(state.isEmpty() ? QStringLiteral("08006") : state, fallback);
    throw PgError(state, message, detail);
}

void PgConnection::exec(const QString &sql)
{
    // The last statement must not return rows: a closing SELECT ends with another status than the
    // one expected here and throws, although it ran.
    checked(PQexec(m_conn.get(), sql.toUtf8().constData()), PGRES_COMMAND_OK);
    // A script of several statements leaves only the last result; earlier failures stop it.
}

PgRows PgConnection::query(const QString &sql, const QVariantList &params)
{
    const Parameters p(params);
    // The final 0 asks for text results, which PgRows::value relies on when it decodes a bytea.
    // Unlike exec, this call takes a single statement.
    return PgRows(checked(PQexecParams(m_conn.get(), sql.toUtf8().constData(), int(params.size()), p.types.data(),
                                       p.pointers.data(), p.lengths.data(), p.formats.data(), 0),
                          PGRES_TUPLES_OK));
}

QVariant PgConnection::scalar(const QString &sql, const QVariantList &params)
{
    const PgRows rows = query(sql, params);
    return rows.count() > 0 && rows.columns() > 0 ? rows.value(0, 0) : QVariant();
}

void PgConnection::beginCopy(const QString &copySql)
{
    // From here the server expects copy data until endCopy.
    checked(PQexec(m_conn.get(), copySql.toUtf8().constData()), PGRES_COPY_IN);
}

void PgConnection::putCopyData(const QByteArray &data)
{
    if (PQputCopyData(m_conn.get(), data.constData(), int(data.size())) != 1)
        throwConnectionError();
}

void PgConnection::endCopy()
{
    // The null argument ends the COPY normally; a text there would make the server fail it.
    if (PQputCopyEnd(m_conn.get(), nullptr) != 1)
        throwConnectionError();
    // The server's verdict on the rows arrives only now, so a bad row sent long before is reported
    // here.
    checked(PQgetResult(m_conn.get()), PGRES_COMMAND_OK);
    // Reading on until null tells libpq the command is over; until then it accepts no new one.
    while (const PgResultHandle rest{PQgetResult(m_conn.get())})
        ;
}

// The result includes the surrounding double quotes, with inner ones doubled: a"b becomes "a""b".
QString PgConnection::quotedIdentifier(const QString &name) const
{
    const QByteArray utf8 = name.toUtf8();
    char *quoted = PQescapeIdentifier(m_conn.get(), utf8.constData(), std::size_t(utf8.size()));
    if (!quoted)
        throwConnectionError();
    QString result = QString::fromUtf8(quoted);
    PQfreemem(quoted);
    return result;
}

// The surrounding quotes are included: O'Brien becomes 'O''Brien'. A null QString gives an empty
// literal, not NULL.
QString PgConnection::quotedLiteral(const QString &text) const
{
    const QByteArray utf8 = text.toUtf8();
    char *quoted = PQescapeLiteral(m_conn.get(), utf8.constData(), std::size_t(utf8.size()));
    if (!quoted)
        throwConnectionError();
    QString result = QString::fromUtf8(quoted);
    PQfreemem(quoted);
    return result;
}

// The salt is random, so two calls with the same password give different verifiers; comparing them
// says nothing about the password.
QString PgConnection::scramVerifier(const QString &user, const QString &password) const
{
    char *verifier =
        PQencryptPasswordConn(m_conn.get(), password.toUtf8().constData(), user.toUtf8().constData(), "scram-sha-256");
    if (!verifier)
        throwConnectionError();
    QString result = QString::fromLatin1(verifier);
    PQfreemem(verifier);
    return result;
}

} // namespace enterprise
