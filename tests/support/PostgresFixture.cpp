/*
 * Writes fixture rows into a throwaway PostgreSQL database and opens sessions on it. The
 * constructor creates the database and its user, then opens the owner's connection m_db, through
 * which the row writers insert, update and delete. Administrative work, such as creating and
 * dropping roles, goes through separate connections to server(). Parent rows are written before
 * the rows that name them, with helpers that look up or create brands, models, types and roles on
 * the way. Names and passwords drawn in the constructor are used again by the log-on methods and
 * by the destructor.
 */
#include "PostgresFixture.h"

#include "enterprise/EnterpriseNames.h"
#include "enterprise/Secrets.h"
#include "enterprise/postgres/PostgresDb.h"

using enterprise::PgConnection;

namespace {

// writeRole() stores this in CODIGO_TIPO_ENTIDADE; the id of the same row is 100 higher, so 105.
constexpr int kEmployeeTypeCode = 5;

// The orNull overloads turn an unset field into an invalid QVariant, which is bound as SQL NULL.
// Here only the presence of a value counts: an optional holding 0 is written as 0, not as NULL.
template<typename T>
QVariant orNull(const std::optional<T> &value)
{
    return value ? QVariant::fromValue(*value) : QVariant();
}

QVariant orNull(const QDateTime &at)
{
    return at.isValid() ? QVariant(at) : QVariant();
}

QVariant orNull(const QDate &day)
{
    return day.isValid() ? QVariant(day) : QVariant();
}

// An empty text and a null one both become NULL, so a column written through this overload never
// receives an empty string.
QVariant orNull(const QString &text)
{
    return text.isEmpty() ? QVariant() : QVariant(text);
}

QVariant orNull(const QByteArray &bytes)
{
    return bytes.isEmpty() ? QVariant() : QVariant(bytes);
}

// A role name cannot be a bound parameter, so it is quoted into the statement, which also keeps
// its upper case. IF EXISTS lets the cleanup go on when the role is already gone.
void dropUser(PgConnection &server, const QString &user)
{
    server.exec(QStringLiteral("DROP ROLE IF EXISTS %1").arg(server.quotedIdentifier(user)));
}

} // namespace

PostgresFixture::PostgresFixture()
    : m_password(enterprise::randomSecret(16)), m_rolePassword(enterprise::randomSecret(29))
{
    // Unique on a server that several test processes share at once.
    const QString tag = enterprise::randomSecret(10).toLower();
    // Both names share one tag: a tag of "ab12" gives the database kervo_teste_ab12 and the user
    // KT_AB12. The user is in upper case, as the names that addUser() and permit() write are.
    m_database = QStringLiteral("kervo_teste_") + tag;
    m_user = QStringLiteral("KT_") + tag.toUpper();
    // A copy of the server's schema template: each case gets a database of its own cheaply.
    static const QString schemaTemplate = enterprise::postgresSchemaTemplate(server());
    enterprise::createPostgresDatabase(server(), m_database, {{m_user, m_password}}, m_rolePassword, schemaTemplate);
    // Opened last, because the database must exist before anything can connect to it.
    m_db = std::make_unique<PgConnection>(server(), m_database);
}

PostgresFixture::~PostgresFixture()
{
    // The fixture's own connection has to close first: PostgreSQL by default refuses to drop a
    // database that still has sessions. For the same reason tests should let go of sessions from
    // logOn() before the fixture ends.
    m_db.reset();
    try {
        // The database goes before the roles, since PostgreSQL will not drop a role that still
        // holds privileges, such as the CONNECT right addUser() grants on this database.
        enterprise::dropPostgresDatabase(server(), m_database);
        PgConnection admin(server());
        dropUser(admin, m_user);
        for (const QString &user : m_extraUsers)
            dropUser(admin, user);
    } catch (const enterprise::PgError &e) {
        // A destructor must not let the exception out, so a failed cleanup is only reported and
        // does not fail the test.
        qWarning("PostgresFixture: %s", e.what());
    }
}

QString PostgresFixture::conninfo() const
{
    // When a keyword appears twice in a conninfo string, libpq takes the last one, so this dbname
    // overrides one already in server(). It works for the keyword=value form, not for a URI.
    return server() + QStringLiteral(" dbname=") + m_database;
}

QStringList PostgresFixture::logOnParams() const
{
    return testServerParams(m_database) << QStringLiteral("USER NAME=") + m_user
                                        << QStringLiteral("PASSWORD=") + m_password;
}

std::unique_ptr<PgConnection> PostgresFixture::logOn() const
{
    // Each call opens a new connection that the caller owns, separate from m_db, so its rights are
    // those of the test user and not of the owner.
    return logOn(m_user, m_password);
}

std::unique_ptr<PgConnection> PostgresFixture::logOn(const QString &user, const QString &password) const
{
    return std::make_unique<PgConnection>(server(), m_database, user, password);
}

std::unique_ptr<PgConnection> PostgresFixture::logOnWithRole() const
{
    auto session = logOn();
    // The role is enabled on the connection that is returned, with the password the constructor
    // gave to createPostgresDatabase().
    session->query(QStringLiteral("SELECT ora.set_role($1, $2)"),
                   {QString::fromLatin1(enterprise::kRoleName), m_rolePassword});
    return session;
}

void PostgresFixture::addUser(const QString &user, const QString &password)
{
    // Unique per fixture, as the fixture's own user is.
    PgConnection admin(server());
    // The multi-argument arg() fills all places in one pass, so a percent sign inside a quoted
    // name or verifier is not taken for a placeholder, and %1 serves both statements. The role
    // gets a SCRAM verifier instead of the plain password. CONNECT is granted on this fixture's
    // database only.
    admin.exec(QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD %2; GRANT CONNECT ON DATABASE %3 TO %1")
                   .arg(admin.quotedIdentifier(user.toUpper()),
                        admin.quotedLiteral(admin.scramVerifier(user.toUpper(), password)),
                        admin.quotedIdentifier(m_database)));
    // Noted only after the role was created, so the destructor does not drop a role whose creation
    // failed here. The name is kept in upper case; logOn() passes names on unchanged, so a test
    // must log on with the upper-case form.
    m_extraUsers.append(user.toUpper());
    m_db->query(QStringLiteral(R"(INSERT INTO "KERVO"."USUARIO" ("NOME_USUARIO") VALUES ($1))"), {user.toUpper()});
}

void PostgresFixture::permit(const QString &user, qint64 company)
{
    // The name is put in upper case to match the USUARIO row that addUser() writes.
    m_db->query(QStringLiteral(R"(INSERT INTO "KERVO"."USUARIO_EMPRESA" ("NOME_USUARIO", "CODIGO_EMPRESA")
                                  VALUES ($1, $2))"),
                {user.toUpper(), company});
}

void PostgresFixture::setClockOffset(qint64 seconds)
{
    enterprise::setPostgresClockOffset(conninfo(), seconds);
}

void PostgresFixture::owner(qint64 code, const QString &name, const QString &document)
{
    m_db->query(QStringLiteral(R"(INSERT INTO "KERVO_FRO"."PROPRIETARIO" ("CODIGO_PROPRIETARIO", "NOME", "CNPJ_CPF")
                                  VALUES ($1, $2, $3))"),
                {code, name, document});
}

void PostgresFixture::carrier(qint64 code, const QString &name, const QString &cgc)
{
    // The table's columns put CGC before the name, unlike the parameters of this method, so the
    // values are bound as code, cgc, name.
    m_db->query(
        QStringLiteral(R"(INSERT INTO "KERVO_VEN"."TRANSPORTADORA" ("CODIGO_TRANSPORTADORA", "CGC", "RAZAO_SOCIAL")
                                  VALUES ($1, $2, $3))"),
        {code, cgc, name});
}

void PostgresFixture::company(qint64 code, const QString &name, const QByteArray &logo)
{
    // The default empty logo is stored as NULL.
    m_db->query(QStringLiteral(R"(INSERT INTO "KERVO_FIS"."EMPRESA" ("CODIGO_EMPRESA", "RAZAO_SOCIAL", "LOGOTIPO")
                                  VALUES ($1, $2, $3))"),
                {code, name, orNull(logo)});
}

// Returns the key of the row with this name, creating the row when there is none, so vehicles of
// one brand or type share it. The table must arrive already quoted with its schema, as it goes
// into the statement as it is; the column names are quoted here.
qint64 PostgresFixture::ensureNamed(const QString &table, const QString &keyColumn, const QString &nameColumn,
                                    const QString &name)
{
    const QVariant found = m_db->scalar(
        QStringLiteral(R"(SELECT "%2" FROM %1 WHERE "%3" = $1)").arg(table, keyColumn, nameColumn), {name});
    if (found.isValid())
        return found.toLongLong();
    // The new key is one above the highest: 8 when the highest is 7, and 1 in an empty table,
    // where max() gives NULL and coalesce turns it into 0. Two writers could compute the same key,
    // but rows are written through the single connection m_db.
    return m_db
        ->scalar(QStringLiteral(R"(INSERT INTO %1 ("%2", "%3")
                                   SELECT coalesce(max("%2"), 0) + 1, $1 FROM %1 RETURNING "%2")")
                     .arg(table, keyColumn, nameColumn),
                 {name})
        .toLongLong();
}

void PostgresFixture::vehicle(const VehicleRow &row)
{
    QVariant model;
    // A model belongs to a brand, so both are needed; with only one of them given, neither is
    // written and CODIGO_MODELO stays NULL.
    if (!row.brand.isEmpty() && !row.model.isEmpty()) {
        const qint64 brand = ensureNamed(QStringLiteral(R"("KERVO_FRO"."MARCA")"), QStringLiteral("CODIGO_MARCA"),
                                         QStringLiteral("DESCRICAO_MARCA"), row.brand);
        // The search includes the brand, so the same model name under two brands makes two rows.
        // Codes are still counted over the whole table, which is why ensureNamed() is not enough
        // here.
        model = m_db->scalar(QStringLiteral(R"(SELECT "CODIGO_MODELO" FROM "KERVO_FRO"."MODELO"
                                               WHERE "CODIGO_MARCA" = $1 AND "DESCRICAO_MODELO" = $2)"),
                             {brand, row.model});
        if (!model.isValid())
            model = m_db->scalar(
                QStringLiteral(R"(INSERT INTO "KERVO_FRO"."MODELO" ("CODIGO_MODELO", "CODIGO_MARCA", "DESCRICAO_MODELO")
                                  SELECT coalesce(max("CODIGO_MODELO"), 0) + 1, $1::numeric, $2 FROM "KERVO_FRO"."MODELO"
                                  RETURNING "CODIGO_MODELO")"),
                {brand, row.model});
    }
    const QVariant type = row.type.isEmpty() ? QVariant()
                                             : QVariant(ensureNamed(QStringLiteral(R"("KERVO_FRO"."TIPO_EQUIPAMENTO")"),
                                                                    QStringLiteral("CODIGO_TIPO_EQUIPAMENTO"),
                                                                    QStringLiteral("DESCRICAO_TIPO"), row.type));
    if (row.owner)
        m_db->query(QStringLiteral(R"(INSERT INTO "KERVO_FRO"."PROPRIETARIO" ("CODIGO_PROPRIETARIO", "NOME", "CNPJ_CPF")
                                      VALUES ($1::numeric, 'PROPRIETÁRIO ' || $1::numeric, to_char($1::numeric, 'FM00000000') || '/0001-00')
                                      ON CONFLICT DO NOTHING)"),
                    {*row.owner});
    m_db->query(QStringLiteral(R"(INSERT INTO "KERVO_FRO"."EQUIPAMENTO" ("CODIGO_EQUIPAMENTO", "NUMERO_PLACA",
                                      "CODIGO_MODELO", "CODIGO_TIPO_EQUIPAMENTO", "CODIGO_PROPRIETARIO",
                                      "ATIVO_INATIVO", "DATA_BAIXA", "SITUACAO_BLOQUEIO")
                                  VALUES ($1, $2, $3, $4, $5, $6, $7, $8))"),
                {row.code, orNull(row.plate), model, type, orNull(row.owner),
                 row.active ? QStringLiteral("A") : QStringLiteral("I"), orNull(row.writtenOff),
                 row.blocked ? QStringLiteral("B") : QStringLiteral("D")});
}

qint64 PostgresFixture::writeEmployee(const EmployeeRow &row)
{
    // By default the entity id differs from the employee code (7 gives 100007), so a query that
    // confuses the two does not match by chance.
    const qint64 entity = row.entity.value_or(row.code + 100000);
    // Only a null cpf is replaced, by the code padded to eleven digits: 7 gives "00000000007". An
    // empty but non-null one is written as given.
    const QString cpf = row.cpf.isNull() ? QStringLiteral("%1").arg(row.code, 11, 10, QLatin1Char('0')) : row.cpf;
    m_db->query(QStringLiteral(R"(INSERT INTO "KERVO_VEN"."ENTIDADE" ("ID_ENTIDADE", "NOME", "CPF_CNPJ", "TIPO_PESSOA")
                                  VALUES ($1, $2, $3, 'F'))"),
                {entity, row.name, cpf});
    // An active employee has no dismissal date; an inactive one gets a fixed date in the past. The
    // flag is bound as text and cast to boolean in the statement.
    m_db->query(QStringLiteral(R"(INSERT INTO "KERVO_RH"."FUNCIONARIO" ("CODIGO_FUNCIONARIO", "NOME", "ID_ENTIDADE",
                                      "DATA_DEMISSAO", "FOTO", "NOME_ARQUIVO_FOTO")
                                  VALUES ($1, $2, $3, CASE WHEN $4::boolean THEN NULL ELSE DATE '2023-03-15' END, $5, $6))"),
                {row.code, row.name, entity, row.active ? QStringLiteral("true") : QStringLiteral("false"),
                 orNull(row.photo), orNull(row.photoFile)});
    writeRole(entity, kEmployeeTypeCode, QStringLiteral("FUNCIONÁRIO"));
    return entity;
}

// Gives an entity a role, creating the role's type on first use. Later calls with the same code
// reuse that row, and its first description stays.
void PostgresFixture::writeRole(qint64 entity, int typeCode, const QString &description)
{
    // Ids differ from codes, so a join on the wrong column finds nothing.
    m_db->query(QStringLiteral(
                    R"(INSERT INTO "KERVO_VEN"."TIPO_ENTIDADE" ("ID_TIPO_ENTIDADE", "CODIGO_TIPO_ENTIDADE", "DESCRICAO")
                                  VALUES (100 + $1::numeric, $1, $2) ON CONFLICT DO NOTHING)"),
                {typeCode, description});
    // The type's id is looked up by its code, so the link also holds when the type row existed
    // before with another id.
    m_db->query(QStringLiteral(R"(INSERT INTO "KERVO_VEN"."RELACIONAMENTO_ENTIDADE" ("ID_ENTIDADE", "ID_TIPO_ENTIDADE")
                                  SELECT $1::numeric, "ID_TIPO_ENTIDADE" FROM "KERVO_VEN"."TIPO_ENTIDADE"
                                   WHERE "CODIGO_TIPO_ENTIDADE" = $2)"),
                {entity, typeCode});
}

void PostgresFixture::employee(const EmployeeRow &row)
{
    writeEmployee(row);
}

void PostgresFixture::driver(const EmployeeRow &row)
{
    // A driver is an employee with a second role: writeEmployee() writes the entity and the
    // employee row, and its returned id receives the driver role. Calling employee() for the same
    // row as well would insert it twice.
    writeRole(writeEmployee(row), enterprise::kDriverEntityTypeCode, QStringLiteral("MOTORISTA"));
}

qint64 PostgresFixture::movement(const MovementRow &row)
{
    qint64 key = 0;
    if (row.key) {
        // The sequence only moves forward: standing at 10, a chosen key of 50 makes the next drawn
        // key 51, while a chosen key of 3 leaves it at 10.
        key = *row.key;
        // A key chosen by the test is never handed out by the sequence afterwards.
        m_db->query(QStringLiteral(R"(SELECT setval('"KERVO_PEC"."SQ_CONTROLE_VEICULO"',
                                          greatest($1::bigint, (SELECT last_value FROM "KERVO_PEC"."SQ_CONTROLE_VEICULO"))))"),
                    {key});
    } else {
        key = m_db->scalar(QStringLiteral(R"(SELECT nextval('"KERVO_PEC"."SQ_CONTROLE_VEICULO"'))")).toLongLong();
    }
    // The values are bound by position, so the list below must keep the order of the columns.
    // Unset fields become NULL, which lets a test describe a movement that has arrived but not yet
    // entered or left.
    m_db->query(QStringLiteral(R"(INSERT INTO "KERVO_PEC"."CONTROLE_VEICULO" ("SEQUENCIAL_CONTROLE_VEICULO",
                      "PLACA_VEICULO", "PLACA_CAVALO", "CODIGO_VEICULO", "CODIGO_EMPRESA", "DATA_CHEGADA",
                      "KM_CHEGADA", "DATA_ENTRADA", "DATA_SAIDA", "KM_SAIDA", "CODIGO_MOTORISTA", "MOTORISTA",
                      "DESTINO", "MOTIVO", "PREVISAO_RETORNO", "CODIGO_OBJETO_CUSTO", "DATA_CRIACAO",
                      "USUARIO_CRIACAO", "FOTO", "NOME_ARQUIVO_FOTO")
                  VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11, $12, $13, $14, $15, $16,
                          $17, $18, $19, $20))"),
                {key,
                 orNull(row.plate),
                 orNull(row.tractorPlate),
                 orNull(row.vehicle),
                 orNull(row.company),
                 orNull(row.arrival),
                 orNull(row.kmArrival),
                 orNull(row.entry),
                 orNull(row.exit),
                 orNull(row.kmExit),
                 orNull(row.driverCode),
                 orNull(row.driverName),
                 orNull(row.destination),
                 orNull(row.reason),
                 orNull(row.expectedReturn),
                 orNull(row.costObject),
                 orNull(row.createdAt),
                 orNull(row.createdBy),
                 orNull(row.photo),
                 orNull(row.photoFile)});
    return key;
}

void PostgresFixture::weighing(const WeighingRow &row)
{
    // The id is the test's own choice, and a weighing may stand without a movement, a company or a
    // time.
    m_db->query(QStringLiteral(R"(INSERT INTO "KERVO_PEC"."PESAGEM" ("ID_PESAGEM", "SEQUENCIAL_CONTROLE_VEICULO",
                                      "CODIGO_EMPRESA", "DATA_PESAGEM") VALUES ($1, $2, $3, $4))"),
                {row.id, orNull(row.movement), orNull(row.company), orNull(row.at)});
}

void PostgresFixture::setLogo(qint64 company, const QByteArray &logo)
{
    // Empty bytes clear the logo to NULL. A company that does not exist is no error; the update
    // then changes no row.
    m_db->query(QStringLiteral(R"(UPDATE "KERVO_FIS"."EMPRESA" SET "LOGOTIPO" = $1 WHERE "CODIGO_EMPRESA" = $2)"),
                {orNull(logo), company});
}

void PostgresFixture::removeCompany(qint64 code)
{
    m_db->query(QStringLiteral(R"(DELETE FROM "KERVO_FIS"."EMPRESA" WHERE "CODIGO_EMPRESA" = $1)"), {code});
}

void PostgresFixture::removeMovement(qint64 key)
{
    // Deleting a key that has no row passes silently, and the sequence is not set back, so the key
    // is not drawn again.
    m_db->query(
        QStringLiteral(R"(DELETE FROM "KERVO_PEC"."CONTROLE_VEICULO" WHERE "SEQUENCIAL_CONTROLE_VEICULO" = $1)"),
        {key});
}
