/*
 * Builds a throwaway enterprise database in a temporary folder and writes rows straight into its
 * tables, so tests can run against a real file. The constructor creates the file with one user and
 * random passwords, then opens m_db, the connection the row writers share. openConnection and
 * logOn hand out further connections to the same file, and logOnParams gives the same log-on as
 * text. Writers that need parent rows can find or create them first: vehicle goes through
 * ensureModel and ensureNamed, and driver through writeEmployee, ensureEntityType and writeRole.
 */
#include "EnterpriseFixture.h"

#include "enterprise/EnterpriseDb.h"
#include "enterprise/EnterpriseNames.h"
#include "enterprise/SqliteError.h"

#include <QDir>

using enterprise::SqliteConnection;

namespace {

const QString kTestUser = QStringLiteral("KERVO_TESTE");
constexpr int kEmployeeTypeCode = 5;

// An empty optional becomes SQL NULL, while a present 0 stays 0.
template<typename T>
QVariant orNull(const std::optional<T> &value)
{
    return value ? QVariant::fromValue(*value) : QVariant();
}

// SQL parameters count from 1 and the list from 0, so binds.at(0) fills ?1. The lists below must
// keep the order of the statement's numbers.
void run(SqliteConnection &db, const QString &sql, const QVariantList &binds)
{
    enterprise::SqliteStatement stmt = db.prepare(sql);
    for (int i = 0; i < binds.size(); ++i)
        stmt.bind(i + 1, binds.at(i));
    stmt.execute();
}

void run(SqliteConnection &db, const char *sql, const QVariantList &binds)
{
    run(db, QString::fromUtf8(sql), binds);
}

} // namespace

EnterpriseFixture::EnterpriseFixture()
    : m_user(kTestUser), m_password(enterprise::randomSecret(16)), m_rolePassword(enterprise::randomSecret(29))
{
    if (!m_dir.isValid())
        throw enterprise::SqliteError(QStringLiteral("no temporary folder: ") + m_dir.errorString(), 0);
    m_path = m_dir.filePath(QStringLiteral("enterprise.db"));
    // Cheap hashes: tests log on hundreds of times.
    enterprise::createDatabase(m_path, {{m_user, m_password}}, m_rolePassword, enterprise::HashStrength::Minimal);
    m_db = openConnection();
}

// KERVO_BUILD_BIN, when set, wins over the folder compiled in. Set but empty still counts as set
// and gives a path relative to the working folder.
QString EnterpriseFixture::extensionPath()
{
    const QString bin = qEnvironmentVariableIsSet("KERVO_BUILD_BIN") ? qEnvironmentVariable("KERVO_BUILD_BIN")
                                                                     : QStringLiteral(KERVO_TEST_BIN_DIR);
    return QDir(bin).filePath(QLatin1String(enterprise::kExtensionFileName));
}

QStringList EnterpriseFixture::logOnParams() const
{
    return {QStringLiteral("SERVER NAME=") + m_path, QStringLiteral("USER NAME=") + m_user,
            QStringLiteral("PASSWORD=") + m_password, QStringLiteral("EXTENSION=") + extensionPath()};
}

// SQLite keeps an extension's functions per connection, so it is loaded into each one made here,
// before ora_logon or ora_nextval is called. The timeout lets a connection wait up to five seconds
// for another's lock on the shared file.
std::unique_ptr<SqliteConnection> EnterpriseFixture::openConnection() const
{
    auto db = std::make_unique<SqliteConnection>(m_path);
    db->setBusyTimeout(5000);
    db->loadExtension(extensionPath(), enterprise::kExtensionEntryPoint);
    return db;
}

// Each call starts a session of its own; m_db goes through openConnection alone and is not logged
// on.
std::unique_ptr<SqliteConnection> EnterpriseFixture::logOn() const
{
    auto db = openConnection();
    db->scalar(QStringLiteral("SELECT ora_logon(?1, ?2)"), {m_user, m_password});
    return db;
}

// The name is stored in capitals here and in permit, so the two match however the caller writes
// it. Of the password only the hash is stored.
void EnterpriseFixture::addUser(const QString &user, const QString &password)
{
    run(*m_db, R"(INSERT INTO "KERVO.USUARIO" (NOME_USUARIO, SENHA_HASH) VALUES (?1, ?2))",
        {user.toUpper(), enterprise::hashPassword(password, enterprise::HashStrength::Minimal)});
}

void EnterpriseFixture::permit(const QString &user, qint64 company)
{
    run(*m_db, R"(INSERT INTO "KERVO.USUARIO_EMPRESA" (NOME_USUARIO, CODIGO_EMPRESA) VALUES (?1, ?2))",
        {user.toUpper(), company});
}

void EnterpriseFixture::setClockOffset(qint64 seconds)
{
    // The qualified name reaches the free function; plain setClockOffset would find this method.
    // The offset goes by path, not through m_db.
    enterprise::setClockOffset(m_path, seconds);
}

void EnterpriseFixture::company(qint64 code, const QString &name, const QByteArray &logo)
{
    run(*m_db, R"(INSERT INTO "KERVO_FIS.EMPRESA" (CODIGO_EMPRESA, RAZAO_SOCIAL, LOGOTIPO)
                  VALUES (?1, ?2, ?3))",
        {code, name, logo});
}

void EnterpriseFixture::owner(qint64 code, const QString &name, const QString &document)
{
    run(*m_db, R"(INSERT INTO "KERVO_FRO.PROPRIETARIO" (CODIGO_PROPRIETARIO, NOME, CNPJ_CPF)
                  VALUES (?1, ?2, ?3))",
        {code, name, document});
}

void EnterpriseFixture::carrier(qint64 code, const QString &name, const QString &cgc)
{
    run(*m_db, R"(INSERT INTO "KERVO_VEN.TRANSPORTADORA" (CODIGO_TRANSPORTADORA, CGC, RAZAO_SOCIAL)
                  VALUES (?1, ?2, ?3))",
        {code, cgc, name});
}

// Returns the key of the row with this name, adding the row if there is none. Table and column
// names cannot be bound and are put into the text, so they must be constants from the code; the
// name itself is bound.
qint64 EnterpriseFixture::ensureNamed(const char *table, const char *keyColumn, const char *nameColumn,
                                      const QString &name)
{
    const QString find = QStringLiteral(R"(SELECT %2 FROM "%1" WHERE %3 = ?1)")
                             .arg(QLatin1String(table), QLatin1String(keyColumn), QLatin1String(nameColumn));
    if (const QVariant key = m_db->scalar(find, {name}); !key.isNull())
        return key.toLongLong();
    // coalesce covers the empty table, where max is null: the first key is 1.
    const qint64 key = m_db->scalar(QStringLiteral(R"(SELECT coalesce(max(%2), 0) + 1 FROM "%1")")
                                        .arg(QLatin1String(table), QLatin1String(keyColumn)))
                           .toLongLong();
    run(*m_db,
        QStringLiteral(R"(INSERT INTO "%1" (%2, %3) VALUES (?1, ?2))")
            .arg(QLatin1String(table), QLatin1String(keyColumn), QLatin1String(nameColumn)),
        {key, name});
    return key;
}

// The model name is looked up within its brand, but the new code is the highest of all brands plus
// one: if brand 1 has models 1 and 2, the first model of brand 2 gets 3.
qint64 EnterpriseFixture::ensureModel(const QString &brandName, const QString &modelName)
{
    const qint64 brand = ensureNamed("KERVO_FRO.MARCA", "CODIGO_MARCA", "DESCRICAO_MARCA", brandName);
    const QVariant found = m_db->scalar(QStringLiteral(R"(SELECT CODIGO_MODELO FROM "KERVO_FRO.MODELO"
                                                           WHERE CODIGO_MARCA = ?1 AND DESCRICAO_MODELO = ?2)"),
                                        {brand, modelName});
    if (!found.isNull())
        return found.toLongLong();
    const qint64 model = m_db->scalar(QStringLiteral(R"(SELECT coalesce(max(CODIGO_MODELO), 0) + 1
                                                          FROM "KERVO_FRO.MODELO")"))
                             .toLongLong();
    run(*m_db, R"(INSERT INTO "KERVO_FRO.MODELO" (CODIGO_MODELO, CODIGO_MARCA, DESCRICAO_MODELO)
                  VALUES (?1, ?2, ?3))",
        {model, brand, modelName});
    return model;
}

void EnterpriseFixture::vehicle(const VehicleRow &row)
{
    // Both names are needed; with either one empty the vehicle has no model, and no brand is
    // created.
    const QVariant model =
        row.brand.isEmpty() || row.model.isEmpty() ? QVariant() : QVariant(ensureModel(row.brand, row.model));
    const QVariant type = row.type.isEmpty()
                              ? QVariant()
                              : QVariant(ensureNamed("KERVO_FRO.TIPO_EQUIPAMENTO", "CODIGO_TIPO_EQUIPAMENTO",
                                                     "DESCRICAO_TIPO", row.type));
    // An owner already written under this code is kept, since the insert is then ignored.
    // Otherwise a placeholder gives the vehicle a row to refer to: owner 7 becomes PROPRIETÁRIO 7
    // with 00000007/0001-00.
    if (row.owner)
        run(*m_db,
            R"(INSERT OR IGNORE INTO "KERVO_FRO.PROPRIETARIO" (CODIGO_PROPRIETARIO, NOME, CNPJ_CPF)
                      VALUES (?1, 'PROPRIETÁRIO ' || ?1, printf('%08d/0001-00', ?1)))",
            {*row.owner});
    run(*m_db,
        R"(INSERT INTO "KERVO_FRO.EQUIPAMENTO" (CODIGO_EQUIPAMENTO, NUMERO_PLACA, CODIGO_MODELO,
                      CODIGO_TIPO_EQUIPAMENTO, CODIGO_PROPRIETARIO, ATIVO_INATIVO, DATA_BAIXA,
                      SITUACAO_BLOQUEIO)
                  VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8))",
        {row.code, row.plate, model, type, orNull(row.owner), row.active ? QStringLiteral("A") : QStringLiteral("I"),
         row.writtenOff, row.blocked ? QStringLiteral("B") : QStringLiteral("D")});
}

void EnterpriseFixture::ensureEntityType(int code, const QString &description)
{
    // Ids differ from codes, so a join on the wrong column finds nothing.
    run(*m_db, R"(INSERT OR IGNORE INTO "KERVO_VEN.TIPO_ENTIDADE" (ID_TIPO_ENTIDADE,
                      CODIGO_TIPO_ENTIDADE, DESCRICAO) VALUES (100 + ?1, ?1, ?2))",
        {code, description});
}

// The type's key is found through its code. If the type is not there the SELECT yields nothing and
// no role is written, without an error, so ensureEntityType has to run first.
void EnterpriseFixture::writeRole(qint64 entity, int typeCode)
{
    run(*m_db, R"(INSERT INTO "KERVO_VEN.RELACIONAMENTO_ENTIDADE" (ID_ENTIDADE, ID_TIPO_ENTIDADE)
                  SELECT ?1, ID_TIPO_ENTIDADE FROM "KERVO_VEN.TIPO_ENTIDADE"
                   WHERE CODIGO_TIPO_ENTIDADE = ?2)",
        {entity, typeCode});
}

// Writes the person, the employee and the employee role, and returns the entity so driver can add
// a second role to it. Code 42 without further data gets entity 100042 and CPF 00000000042; a CPF
// that is empty but not null is stored as given.
qint64 EnterpriseFixture::writeEmployee(const EmployeeRow &row)
{
    const qint64 entity = row.entity.value_or(row.code + 100000);
    const QString cpf = row.cpf.isNull() ? QStringLiteral("%1").arg(row.code, 11, 10, QLatin1Char('0')) : row.cpf;
    run(*m_db, R"(INSERT INTO "KERVO_VEN.ENTIDADE" (ID_ENTIDADE, NOME, CPF_CNPJ, TIPO_PESSOA)
                  VALUES (?1, ?2, ?3, 'F'))",
        {entity, row.name, cpf});
    // An active employee has no DATA_DEMISSAO; an inactive one gets the same fixed value whoever
    // it is.
    run(*m_db, R"(INSERT INTO "KERVO_RH.FUNCIONARIO" (CODIGO_FUNCIONARIO, NOME, ID_ENTIDADE,
                      DATA_DEMISSAO, FOTO, NOME_ARQUIVO_FOTO)
                  VALUES (?1, ?2, ?3, CASE WHEN ?4 THEN NULL ELSE 45000 END, ?5, ?6))",
        {row.code, row.name, entity, row.active, row.photo, row.photoFile});
    ensureEntityType(kEmployeeTypeCode, QStringLiteral("FUNCIONÁRIO"));
    writeRole(entity, kEmployeeTypeCode);
    return entity;
}

void EnterpriseFixture::employee(const EmployeeRow &row)
{
    writeEmployee(row);
}

void EnterpriseFixture::driver(const EmployeeRow &row)
{
    const qint64 entity = writeEmployee(row);
    ensureEntityType(enterprise::kDriverEntityTypeCode, QStringLiteral("MOTORISTA"));
    writeRole(entity, enterprise::kDriverEntityTypeCode);
}

// A chosen key of 50 moves a sequence standing at 10 to 51; one standing at 80 stays there,
// because max does not lower it.
qint64 EnterpriseFixture::nextMovementKey(const std::optional<qint64> &key)
{
    const QString sequence = QLatin1String(enterprise::kMovementSequence);
    if (!key)
        return m_db->scalar(QStringLiteral("SELECT ora_nextval(?1)"), {sequence}).toLongLong();
    // A key chosen by the test is never handed out by the sequence afterwards.
    run(*m_db, R"(UPDATE "KERVO.SEQUENCIA" SET PROXIMO_VALOR = max(PROXIMO_VALOR, ?1 + 1)
                   WHERE NOME_SEQUENCIA = ?2)",
        {*key, sequence});
    return *key;
}

// The returned key is what a weighing's movement and removeMovement take. The twenty binds follow
// the column list, so a new column has to go into both at the same place.
qint64 EnterpriseFixture::movement(const MovementRow &row)
{
    const qint64 key = nextMovementKey(row.key);
    run(*m_db, R"(INSERT INTO "KERVO_PEC.CONTROLE_VEICULO" (SEQUENCIAL_CONTROLE_VEICULO,
                      PLACA_VEICULO, PLACA_CAVALO, CODIGO_VEICULO, CODIGO_EMPRESA, DATA_CHEGADA,
                      KM_CHEGADA, DATA_ENTRADA, DATA_SAIDA, KM_SAIDA, CODIGO_MOTORISTA, MOTORISTA,
                      DESTINO, MOTIVO, PREVISAO_RETORNO, CODIGO_OBJETO_CUSTO, DATA_CRIACAO,
                      USUARIO_CRIACAO, FOTO, NOME_ARQUIVO_FOTO)
                  VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16,
                          ?17, ?18, ?19, ?20))",
        {key,
         row.plate,
         row.tractorPlate,
         orNull(row.vehicle),
         orNull(row.company),
         row.arrival,
         orNull(row.kmArrival),
         row.entry,
         row.exit,
         orNull(row.kmExit),
         orNull(row.driverCode),
         row.driverName,
         row.destination,
         row.reason,
         row.expectedReturn,
         orNull(row.costObject),
         row.createdAt,
         row.createdBy,
         row.photo,
         row.photoFile});
    return key;
}

void EnterpriseFixture::weighing(const WeighingRow &row)
{
    run(*m_db, R"(INSERT INTO "KERVO_PEC.PESAGEM" (ID_PESAGEM, SEQUENCIAL_CONTROLE_VEICULO,
                      CODIGO_EMPRESA, DATA_PESAGEM) VALUES (?1, ?2, ?3, ?4))",
        {row.id, orNull(row.movement), orNull(row.company), row.at});
}

// An empty logo clears the column to NULL. A company that does not exist changes nothing and
// raises no error.
void EnterpriseFixture::setLogo(qint64 company, const QByteArray &logo)
{
    run(*m_db, R"(UPDATE "KERVO_FIS.EMPRESA" SET LOGOTIPO = ?1 WHERE CODIGO_EMPRESA = ?2)",
        {logo.isEmpty() ? QVariant() : QVariant(logo), company});
}

void EnterpriseFixture::removeCompany(qint64 code)
{
    run(*m_db, R"(DELETE FROM "KERVO_FIS.EMPRESA" WHERE CODIGO_EMPRESA = ?1)", {code});
}

void EnterpriseFixture::removeMovement(qint64 key)
{
    run(*m_db, R"(DELETE FROM "KERVO_PEC.CONTROLE_VEICULO" WHERE SEQUENCIAL_CONTROLE_VEICULO = ?1)", {key});
}
