/*
 * Creates, copies and drops enterprise databases on a PostgreSQL server, and sets their clock
 * offset. Server-wide work (databases, roles) goes through an administrative connection, while the
 * contents of a database are written through further connections opened to that database. A new
 * database passes through fixed steps: the database itself, its enterprise role, then schema, key
 * and rights in one transaction, then the users' roles and last their rows. CREATE DATABASE cannot
 * be rolled back, so a failure after it is undone by an explicit drop. Template databases hold the
 * scripts' result under a name derived from the scripts' digest.
 */
#include "enterprise/postgres/PostgresDb.h"

#include "enterprise/EnterpriseNames.h"
#include "enterprise/postgres/PgConnection.h"
#include "PostgresSchemaSql.h"

#include <QStringList>

#include "db/PostgresRuntime.h"
#include "db/RoleProof.h"

#include <QCryptographicHash>
#include <QRandomGenerator>

namespace enterprise {

namespace {

// The broad grants in grantRights cover exactly these schemas; one left out here gives the
// enterprise role no access to its tables.
const char *const kOracleSchemas[] = {"KERVO", "KERVO_FIS", "KERVO_VEN", "KERVO_RH", "KERVO_FRO", "KERVO_PEC"};

// Joins the quoted names into one list, as GRANT accepts several schemas after IN SCHEMA.
QString schemaList(const PgConnection &db)
{
    QStringList names;
    for (const char *schema : kOracleSchemas)
        names.append(db.quotedIdentifier(QString::fromLatin1(schema)));
    return names.join(QStringLiteral(", "));
}

// Roles are shared by the whole server: an existing user keeps its other databases and
// takes the password given now.
void writeUser(PgConnection &server, const QString &database, const Account &account)
{
    // writeUserRows must normalise the name in the same way, or the role and its USUARIO row would
    // differ: " ana " becomes ANA in both.
    const QString user = account.user.trimmed().toUpper();
    const QString role = server.quotedIdentifier(user);
    // CREATE ROLE and ALTER ROLE take no bound parameters, so the verifier goes into the statement
    // as a quoted literal. PostgreSQL stores a ready SCRAM verifier as it stands.
    const QString verifier = server.quotedLiteral(server.scramVerifier(user, account.password));
    const bool exists = server.scalar(QStringLiteral("SELECT 1 FROM pg_roles WHERE rolname = $1"), {user}).isValid();
    // NOINHERIT makes membership in another role count only after SET ROLE. ALTER leaves the other
    // attributes of an existing role as they were.
    server.exec((exists ? QStringLiteral("ALTER ROLE %1 LOGIN PASSWORD %2")
                        : QStringLiteral("CREATE ROLE %1 LOGIN NOINHERIT PASSWORD %2"))
                    .arg(role, verifier));
    // Needed because createPostgresDatabase takes all rights on the database from PUBLIC, CONNECT
    // among them.
    server.exec(QStringLiteral("GRANT CONNECT ON DATABASE %1 TO %2").arg(server.quotedIdentifier(database), role));
}

// The rights of the enterprise role; the users reach them only through SET ROLE with the
// role's password. What every session needs before that (SYSDATE, SET ROLE itself, the
// error messages) is open to all the users of this database.
void grantRights(PgConnection &db, const QString &role)
{
    const QString schemas = schemaList(db);
    const QString r = db.quotedIdentifier(role);
    // The order matters: the REVOKEs narrow what the broad GRANTs before them gave, and would be
    // undone if they came first. ON ALL covers just the objects that exist at this moment, so the
    // scripts must have run. PostgreSQL lets PUBLIC execute new functions by default, hence the
    // REVOKE from PUBLIC before the chosen functions are opened again. In "PKG_ERRO.MENSAGEM_ERRO"
    // the dot is part of one quoted function name.
    db.exec(QStringLiteral("GRANT USAGE ON SCHEMA %1 TO %2;"
                           "GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA %1 TO %2;"
                           "REVOKE INSERT, UPDATE, DELETE ON \"KERVO\".\"USUARIO\", \"KERVO\".\"USUARIO_EMPRESA\","
                           "       \"KERVO\".\"PARAMETRO\" FROM %2;"
                           // The audit trail is written by its trigger alone, with its owner's rights.
                           "REVOKE INSERT, UPDATE, DELETE, TRUNCATE ON \"KERVO_PEC\".\"AUDITORIA_CONTROLE_VEICULO\","
                           "       \"KERVO_PEC\".\"AUDITORIA_CONTROLE_COLUNA\" FROM %2;"
                           "GRANT USAGE, SELECT ON ALL SEQUENCES IN SCHEMA %1 TO %2;"
                           "REVOKE USAGE, UPDATE ON SEQUENCE \"KERVO_PEC\".\"SQ_AUDITORIA_CONTROLE_VEICULO\" FROM %2;"
                           "REVOKE ALL ON ALL FUNCTIONS IN SCHEMA %1 FROM PUBLIC;"
                           "GRANT EXECUTE ON ALL FUNCTIONS IN SCHEMA %1 TO %2;"
                           "GRANT USAGE ON SCHEMA \"KERVO\" TO PUBLIC;"
                           "GRANT EXECUTE ON FUNCTION \"KERVO\".\"PKG_ERRO.MENSAGEM_ERRO\"(text) TO PUBLIC;"
                           "GRANT USAGE ON SCHEMA ora TO PUBLIC;"
                           "REVOKE ALL ON ALL FUNCTIONS IN SCHEMA kervo_private FROM PUBLIC;"
                           "GRANT USAGE ON SCHEMA kervo_private TO PUBLIC;"
                           "GRANT EXECUTE ON FUNCTION kervo_private.sessao(), kervo_private.le_estado(text),"
                           "       kervo_private.grava_estado(text, numeric),"
                           "       kervo_private.admite_papel(text, text), kervo_private.retira_papel(name),"
                           "       kervo_private.desafio_papel(text), kervo_private.admite_papel_prova(text, text),"
                           "       kervo_private.retoma_sessao()"
                           "    TO PUBLIC;"
                           "GRANT SELECT ON kervo_private.descricao_equipamento TO %2;")
                .arg(schemas, r));
}

// The engine's runtime first: the enterprise script replaces its SYSDATE.
void runScripts(PgConnection &db)
{
    db.exec(kdb::postgresRuntimeSql());
    db.exec(postgresSchemaSql());
}

// copied: the database is a copy of the schema template, which holds the scripts' work.
void buildSchema(const QString &server, const QString &database, const QString &role, const QString &rolePassword,
                 bool copied)
{
    // A PostgreSQL session cannot change its database, so the new one needs its own connection.
    PgConnection db(server, database);
    // Scripts, key row, parameter row and grants become visible together at COMMIT; an exception
    // before it leaves none of them behind.
    db.exec(QStringLiteral("SET client_min_messages = warning; BEGIN"));
    if (!copied)
        runScripts(db);
    // The key the role is taken by is made here, so that the server never sees the password
    // it is made from.
    QByteArray salt(16, '\0');
    // fillRange counts 32-bit words, so the 16 bytes are filled as 4 words.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(salt.data()), salt.size() / 4);
    constexpr int iterations = 4096;
    // The key can be derived again only with the same salt and iteration count, so all three go
    // into the same row. Hex carries the bytes as text parameters, which decode turns back into
    // binary.
    const QString storedKey = QString::fromLatin1(kdb::roleproof::storedKey(rolePassword, salt, iterations).toHex());
    db.query(QStringLiteral("INSERT INTO kervo_private.papel (nome_papel, papel_pg, sal, iteracoes, chave_guardada)"
                            " VALUES ($1, $2, decode($3, 'hex'), $4::integer, decode($5, 'hex'))"),
             {QString::fromLatin1(kRoleName), role, QString::fromLatin1(salt.toHex()), QString::number(iterations),
              storedKey});
    // The clock starts without an offset; setPostgresClockOffset replaces this value later.
    db.query(QStringLiteral(R"(INSERT INTO "KERVO"."PARAMETRO" ("NOME_PARAMETRO", "VALOR") VALUES ($1, '0'))"),
             {QString::fromLatin1(kClockOffsetParameter)});
    // Must follow the scripts and needs the role to exist already.
    grantRights(db, role);
    db.exec(QStringLiteral("COMMIT"));
}

// Runs after buildSchema has committed, since the table is not visible to this connection before.
// Two entries that normalise to the same name leave one row, while writeUser gives the role the
// password of the later entry.
void writeUserRows(const QString &server, const QString &database, const QList<Account> &users)
{
    PgConnection db(server, database);
    for (const Account &account : users)
        db.query(QStringLiteral(R"(INSERT INTO "KERVO"."USUARIO" ("NOME_USUARIO") VALUES ($1)
                                   ON CONFLICT DO NOTHING)"),
                 {account.user.trimmed().toUpper()});
}

} // namespace

QString postgresSchemaSql()
{
    return QString::fromUtf8(kPostgresSchemaSql);
}

// Creation and dropping both take the name from here, so that the drop finds the role that was
// made. The database "loja" gives "loja." followed by kRoleName.
QString postgresRoleName(const QString &database)
{
    return database + QLatin1Char('.') + QLatin1String(kRoleName);
}

void createPostgresDatabase(const QString &server, const QString &database, const QList<Account> &users,
                            const QString &rolePassword, const QString &schemaTemplate)
{
    // The limit counts UTF-8 bytes, not characters. PostgreSQL cuts identifiers at 63 bytes, so 40
    // for the database and 1 for the dot leave 22 for kRoleName.
    if (database.isEmpty() || database.toUtf8().size() > 40)
        throw PgError(QStringLiteral("42602"), QStringLiteral("the database name must have 1 to 40 bytes"));
    PgConnection admin(server);
    admin.exec(QStringLiteral("SET client_min_messages = warning"));
    const QString db = admin.quotedIdentifier(database);
    const QString role = postgresRoleName(database);
    // A small template is copied fastest file by file.
    admin.exec(schemaTemplate.isEmpty()
                   ? QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8'").arg(db)
                   : QStringLiteral("CREATE DATABASE %1 TEMPLATE %2 STRATEGY FILE_COPY")
                         .arg(db, admin.quotedIdentifier(schemaTemplate)));
    // The try begins after CREATE DATABASE on purpose: when the name is already taken, the error
    // leaves directly and the existing database is not dropped.
    try {
        admin.exec(QStringLiteral("REVOKE ALL ON DATABASE %1 FROM PUBLIC").arg(db));
        // A role outlives the database it was made for, so one of this name may still be there and
        // is then reused.
        if (!admin.scalar(QStringLiteral("SELECT 1 FROM pg_roles WHERE rolname = $1"), {role}).isValid())
            admin.exec(QStringLiteral("CREATE ROLE %1 NOLOGIN").arg(admin.quotedIdentifier(role)));
        buildSchema(server, database, role, rolePassword, !schemaTemplate.isEmpty());
        for (const Account &account : users)
            writeUser(admin, database, account);
        writeUserRows(server, database, users);
    } catch (...) {
        // A failure of the clean-up is swallowed so that the caller gets the error that stopped
        // the build. Log-in roles already written for users stay on the server.
        try {
            dropPostgresDatabase(server, database);
        } catch (...) {
        }
        throw;
    }
}

QString postgresSchemaTemplate(const QString &server)
{
    // The zero byte marks where one script ends, so text moved from one script to the other
    // changes the digest too.
    const QByteArray scripts = kdb::postgresRuntimeSql().toUtf8() + '\0' + postgresSchemaSql().toUtf8();
    // The name has 13 fixed characters and 16 hex digits, all lower case, digits or underscores,
    // so the statements below can use it without quotes.
    QString name = QStringLiteral("kervo_modelo_") +
                   QString::fromLatin1(QCryptographicHash::hash(scripts, QCryptographicHash::Sha256).toHex().left(16));
    PgConnection admin(server);
    admin.exec(QStringLiteral("SET client_min_messages = warning"));
    const QString exists = QStringLiteral("SELECT 1 FROM pg_database WHERE datname = $1");
    if (admin.scalar(exists, {name}).isValid())
        return name;
    // Built under a name of its own and renamed when whole, so that no one copies it half
    // built; of two processes building at once, the second to finish drops its own.
    const QString building = name + QLatin1Char('_') + QString::number(QRandomGenerator::system()->generate(), 16);
    admin.exec(QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8'").arg(building));
    try {
        {
            // The block closes this connection before the rename, because PostgreSQL refuses to
            // rename a database that has sessions.
            PgConnection db(server, building);
            db.exec(QStringLiteral("SET client_min_messages = warning; BEGIN"));
            runScripts(db);
            db.exec(QStringLiteral("COMMIT"));
        }
        // This publishes the template, and fails if another process has taken the name meanwhile.
        admin.exec(QStringLiteral("ALTER DATABASE %1 RENAME TO %2").arg(building, name));
    } catch (const PgError &) {
        // Errors of the scripts and of the rename both arrive here. If the final name exists by
        // now, another process has finished the same template and it is used; otherwise the error
        // goes on to the caller.
        admin.exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(building));
        if (admin.scalar(exists, {name}).isValid())
            return name;
        throw;
    }
    // The mark lets other roles with CREATEDB copy the database, and makes DROP DATABASE refuse it
    // while it is set.
    admin.exec(QStringLiteral("ALTER DATABASE %1 IS_TEMPLATE true").arg(name));
    return name;
}

void dropPostgresDatabase(const QString &server, const QString &database)
{
    // The database goes first, as PostgreSQL will not drop a role that still holds rights on
    // objects. IF EXISTS lets the same calls clear a build that stopped before its role was made.
    PgConnection admin(server);
    admin.exec(QStringLiteral("SET client_min_messages = warning"));
    admin.exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(admin.quotedIdentifier(database)));
    admin.exec(QStringLiteral("DROP ROLE IF EXISTS %1").arg(admin.quotedIdentifier(postgresRoleName(database))));
}

void setPostgresClockOffset(const QString &conninfo, qint64 seconds)
{
    PgConnection db(conninfo);
    // The new offset replaces the old one and is not added to it: 60 and then 120 leaves 120.
    db.query(QStringLiteral(R"(INSERT INTO "KERVO"."PARAMETRO" ("NOME_PARAMETRO", "VALOR") VALUES ($1, $2)
                               ON CONFLICT ("NOME_PARAMETRO") DO UPDATE SET "VALOR" = EXCLUDED."VALOR")"),
             {QString::fromLatin1(kClockOffsetParameter), QString::number(seconds)});
}

} // namespace enterprise
