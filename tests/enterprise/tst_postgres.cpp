// The enterprise database on a PostgreSQL server (KERVO_TEST_PG), through raw libpq
// connections of its users: objects, log-on, the role's password, the package functions,
// what each session keeps to itself and the readable error messages.
#include "db/DayNumber.h"
#include "enterprise/EnterpriseDb.h"
#include "enterprise/EnterpriseNames.h"
#include "enterprise/Secrets.h"
#include "enterprise/SqliteConnection.h"
#include "enterprise/demo/DemoGenerator.h"
#include "enterprise/demo/PostgresDemoTarget.h"
#include "enterprise/postgres/PostgresDb.h"
#include "tests/support/PostgresFixture.h"

#include "db/RoleProof.h"

#include <QProcess>
#include <QtTest>

#include <functional>

using enterprise::PgConnection;
using enterprise::PgError;

namespace {

// The error when the action fails (its SQLSTATE and text), nothing when it succeeds.
struct Failure
{
    // Empty means success; the tests compare it exactly, as in 42501 for a missing right.
    QString state;
    // Begins with the SQLSTATE when there is one, as in "42P01: relation ... does not exist", so
    // the tests mostly search it for a part.
    QString text;
};

// Catches only PgError. An exception of another type passes through to the caller, so it is not
// mistaken for a refusal by the server.
Failure failure(const std::function<void()> &action)
{
    try {
        action();
    } catch (const PgError &e) {
        return {e.sqlState(), e.text()};
    }
    return {};
}

const QString kRole = QString::fromLatin1(enterprise::kRoleName);

} // namespace

// Tests share the one fixture made in initTestCase and open their own sessions on it. m_fx->db()
// reads the catalogs and private tables that the users' sessions are refused, logOn() gives a
// session without the role and logOnWithRole() one that has it. Sessions commit each statement
// unless a test says BEGIN, so what a test writes is seen by those after it. The slots run in the
// order declared here, and later tests count on the rows of initTestCase being as they were.
class TestPostgresDatabase : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void schemaObjects_data();
    void schemaObjects();
    void datesAreWholeSecondTimestamps();
    void logOn_data();
    void logOn();
    void setRole_data();
    void setRole();
    void roleNeedsItsPassword();
    void roleByChallengeAndProof_data();
    void roleByChallengeAndProof();
    void rolePasswordIsHashed();
    void permissaoEmpresa_data();
    void permissaoEmpresa();
    void packageStateIsPerSession_data();
    void packageStateIsPerSession();
    void sessionTableIsPrivate();
    void mensagemErro_data();
    void mensagemErro();
    void mensagemErroWhenLocked();
    void pendingPlateIsUnique();
    void sequenceForTheRole();
    void sysdateFollowsClockOffset_data();
    void sysdateFollowsClockOffset();
    void descricaoEquipamento_data();
    void descricaoEquipamento();
    void descricaoEquipamentoFollowsChanges_data();
    void descricaoEquipamentoFollowsChanges();
    void eachFixtureHasItsOwnDatabase();
    void copyOfTheSchemaTemplateMatchesTheScripts();
    void demoPlantAsOnSqlite();
    void demoCommand();

private:
    std::unique_ptr<PostgresFixture> m_fx;
};

void TestPostgresDatabase::initTestCase()
{
    KERVO_REQUIRE_POSTGRES();
    m_fx = std::make_unique<PostgresFixture>();
    // Two companies but a permit for the first alone: permissaoEmpresa needs one that exists and
    // is not permitted, besides one that does not exist at all.
    m_fx->company(1, QStringLiteral("Frigorífico Sul"));
    m_fx->company(2, QStringLiteral("Frigorífico Norte"));
    m_fx->permit(m_fx->user(), 1);
    // Brand, model and type are left to the fixture's defaults. The description tests expect them
    // to read "VOLVO FH 540 - CAVALO MECÂNICO", so changing the defaults changes those tests.
    m_fx->vehicle({.code = 10, .plate = QStringLiteral("ABC 1234")});
    // The empty brand and model leave only the type to describe vehicle 11, the case without a
    // separator.
    m_fx->vehicle({.code = 11,
                   .plate = QStringLiteral("XYZ1D23"),
                   .brand = QString(),
                   .model = QString(),
                   .type = QStringLiteral("CARRETA BOIADEIRA")});
    // The exit date keeps this movement out of the unique index of pending plates. Later tests
    // update this row by its key, 1.
    m_fx->movement({.key = 1, .plate = QStringLiteral("ABC1234"), .vehicle = 10, .exit = QDateTime::currentDateTime()});
    m_fx->weighing({.id = 1, .movement = 1});
}

void TestPostgresDatabase::cleanupTestCase()
{
    // Destroying the fixture drops its database and roles, as eachFixtureHasItsOwnDatabase checks.
    // On an empty pointer reset() does nothing, which covers a run whose initTestCase made no
    // fixture.
    m_fx.reset();
}

void TestPostgresDatabase::schemaObjects_data()
{
    QTest::addColumn<QString>("query"); // counts the object; $1 schema, $2 name
    QTest::addColumn<QString>("schema");
    QTest::addColumn<QString>("name");

    // %1 is the kind letter of pg_class: r for a table, v for a view, S for a sequence, i for an
    // index. It is filled in by arg(), while $1 and $2 stay in the text as parameters of the
    // query.
    const QString relation =
        QStringLiteral("SELECT count(*) FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
                       "WHERE n.nspname = $1 AND c.relname = $2 AND c.relkind = '%1'");
    // Arguments are not looked at, so a second overload of a function would make the count 2 and
    // fail the row just as a missing one does.
    const QString function =
        QStringLiteral("SELECT count(*) FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace "
                       "WHERE n.nspname = $1 AND p.proname = $2");
    const auto row = [](const QString &query, const char *schema, const char *name) {
        QTest::newRow(qPrintable(QStringLiteral("%1.%2").arg(QLatin1String(schema), QLatin1String(name))))
            << query << QString::fromLatin1(schema) << QString::fromLatin1(name);
    };
    // The first element spells out std::pair because the list's type is deduced from it; the
    // braces after it could not be deduced alone.
    for (const auto &[schema, table] : {std::pair{"KERVO", "USUARIO"},
                                        {"KERVO", "PARAMETRO"},
                                        {"KERVO", "USUARIO_EMPRESA"},
                                        {"KERVO_FIS", "EMPRESA"},
                                        {"KERVO_FIS", "INCONSISTENCIA_CONTABILIZACAO"},
                                        {"KERVO_VEN", "ENTIDADE"},
                                        {"KERVO_VEN", "TIPO_ENTIDADE"},
                                        {"KERVO_VEN", "RELACIONAMENTO_ENTIDADE"},
                                        {"KERVO_VEN", "TRANSPORTADORA"},
                                        {"KERVO_RH", "FUNCIONARIO"},
                                        {"KERVO_FRO", "PROPRIETARIO"},
                                        {"KERVO_FRO", "MARCA"},
                                        {"KERVO_FRO", "MODELO"},
                                        {"KERVO_FRO", "TIPO_EQUIPAMENTO"},
                                        {"KERVO_FRO", "EQUIPAMENTO"},
                                        {"KERVO_PEC", "CONTROLE_VEICULO"},
                                        {"KERVO_PEC", "PESAGEM"}})
        row(relation.arg(QLatin1Char('r')), schema, table);
    for (const auto &[schema, view] : {std::pair{"KERVO", "KERVO_SESSION"},
                                       {"KERVO_VEN", "V_ENTIDADE"},
                                       {"KERVO_RH", "V_FUNCIONARIO_ATIVO"},
                                       {"KERVO_FRO", "V_EQUIPAMENTO"}})
        row(relation.arg(QLatin1Char('v')), schema, view);
    row(relation.arg(QLatin1Char('S')), "KERVO_PEC", "SQ_CONTROLE_VEICULO");
    row(relation.arg(QLatin1Char('i')), "KERVO_PEC", "UK_CONTROLE_VEICULO_PENDENTE");
    // PostgreSQL has no packages, so "PKG_KERVO.SET_EMPRESA" is one function name with a dot
    // inside it. It is compared whole with proname, and calls must put it in a single pair of
    // double quotes.
    for (const auto &[schema, routine] : {std::pair{"KERVO", "SET_NLS_PARAMETERS"},
                                          {"KERVO", "PKG_KERVO.SET_EMPRESA"},
                                          {"KERVO", "PKG_KERVO.GET_EMPRESA"},
                                          {"KERVO", "PKG_KERVO.GET_NO_DELETE"},
                                          {"KERVO", "PERMISSAO_EMPRESA"},
                                          {"KERVO", "PKG_ERRO.MENSAGEM_ERRO"},
                                          {"KERVO_FRO", "DESCRICAO_EQUIPAMENTO"},
                                          {"KERVO_FIS", "PKG_CONTABIL.CONTABILIZA"},
                                          {"KERVO_FIS", "PKG_INCONSISTENCIA_CONTABIL.GRAVA_INCONSISTENCIA"},
                                          {"ora", "set_role"},
                                          {"ora", "sysdate"}})
        row(function, schema, routine);
}

void TestPostgresDatabase::schemaObjects()
{
    QFETCH(QString, query);
    QFETCH(QString, schema);
    QFETCH(QString, name);
    // Names are compared with their case: a table created without quotes would be stored in lower
    // case and count 0 here.
    QCOMPARE(m_fx->db().scalar(query, {schema, name}).toInt(), 1);
}

void TestPostgresDatabase::datesAreWholeSecondTimestamps()
{
    // Every column that Oracle declares DATE; none may be a date alone or keep fractions.
    const QVariant wrong = m_fx->db().scalar(
        QStringLiteral("SELECT string_agg(table_name || '.' || column_name || ' ' || data_type, ', ') "
                       "  FROM information_schema.columns "
                       " WHERE table_schema LIKE 'KERVO%' "
                       "   AND (column_name LIKE 'DATA%' OR column_name = 'PREVISAO_RETORNO') "
                       "   AND NOT (data_type = 'timestamp without time zone' AND datetime_precision = 0)"));
    QVERIFY2(wrong.isNull(), qPrintable(wrong.toString()));
    auto session = m_fx->logOnWithRole();
    // A column of whole seconds rounds and does not cut off, so 12.7 must come back as 13. The
    // role is needed for the update, which is committed: movement 1 keeps this arrival.
    session->exec(QStringLiteral(R"(UPDATE "KERVO_PEC"."CONTROLE_VEICULO"
                                     SET "DATA_CHEGADA" = '2024-05-02 10:11:12.7' WHERE "SEQUENCIAL_CONTROLE_VEICULO" = 1)"));
    QCOMPARE(session
                 ->scalar(QStringLiteral(R"(SELECT "DATA_CHEGADA"::text FROM "KERVO_PEC"."CONTROLE_VEICULO"
                                                WHERE "SEQUENCIAL_CONTROLE_VEICULO" = 1)"))
                 .toString(),
             QStringLiteral("2024-05-02 10:11:13"));
}

void TestPostgresDatabase::logOn_data()
{
    QTest::addColumn<QString>("user"); // "*": the fixture's
    QTest::addColumn<bool>("rightPassword");
    QTest::addColumn<bool>("accepted");

    QTest::newRow("right password") << QStringLiteral("*") << true << true;
    QTest::newRow("wrong password") << QStringLiteral("*") << false << false;
    // The password is the fixture's own, so only the name can be the cause of the refusal.
    QTest::newRow("unknown user") << QStringLiteral("NINGUEM_KERVO") << true << false;
}

void TestPostgresDatabase::logOn()
{
    QFETCH(QString, user);
    QFETCH(bool, rightPassword);
    QFETCH(bool, accepted);
    if (user == QLatin1String("*"))
        user = m_fx->user();
    // Adding a letter to the right password makes a wrong one whatever the fixture generated.
    const QString password = rightPassword ? m_fx->password() : m_fx->password() + QLatin1Char('x');
    std::unique_ptr<PgConnection> session;

    // The session is declared outside the lambda so that it is still open for the check of
    // session_user below.
    const Failure error = failure([&] { session = m_fx->logOn(user, password); });

    QCOMPARE(error.state.isEmpty(), accepted);
    if (accepted) {
        QCOMPARE(session->scalar(QStringLiteral("SELECT session_user::text")).toString(), user);
        return;
    }
    QVERIFY(!error.text.contains(password));
    // Asked through the fixture's connection, because the refused user has no session to ask with.
    // A wrong password and an unknown user must read the same, so the message does not tell which
    // of the two it was.
    QCOMPARE(
        m_fx->db().scalar(QStringLiteral(R"(SELECT "KERVO"."PKG_ERRO.MENSAGEM_ERRO"($1))"), {error.text}).toString(),
        QStringLiteral("Usuário ou senha inválidos."));
}

void TestPostgresDatabase::setRole_data()
{
    QTest::addColumn<QString>("role");
    QTest::addColumn<QString>("password"); // "*" stands for the right one
    QTest::addColumn<QString>("error");

    const QString invalid = QStringLiteral("ORA-01979: missing or invalid password for role 'KERVO_USER'");
    QTest::newRow("right password") << kRole << QStringLiteral("*") << QString();
    QTest::newRow("role in lower case") << QStringLiteral("kervo_user") << QStringLiteral("*") << QString();
    QTest::newRow("wrong password") << kRole << QStringLiteral("SENHAERRADA123") << invalid;
    QTest::newRow("no password") << kRole << QString() << invalid;
    // The right password for KERVO_USER goes with it, so the row fails on the role's name and has
    // its own error number.
    QTest::newRow("unknown role") << QStringLiteral("KERVO_ADMIN") << QStringLiteral("*")
                                  << QStringLiteral("ORA-01924: role 'KERVO_ADMIN' not granted or does not exist");
}

void TestPostgresDatabase::setRole()
{
    QFETCH(QString, role);
    QFETCH(QString, password);
    QFETCH(QString, error);
    if (password == QLatin1String("*"))
        password = m_fx->rolePassword();
    // A fresh session for each row: it starts without the role, which the reading below depends
    // on.
    auto session = m_fx->logOn();
    const QString read = QStringLiteral(R"(SELECT count(*) FROM "KERVO_PEC"."CONTROLE_VEICULO")");

    const Failure actual = failure([&] {
        session->query(QStringLiteral("SELECT ora.set_role($1, $2)"), {role, password});
    });

    QVERIFY2(actual.text.contains(error), qPrintable(actual.text));
    // Needed besides the search above, since every text contains an empty string: without it, an
    // error in a row that expects none would go unnoticed.
    QCOMPARE(actual.text.isEmpty(), error.isEmpty());
    // An empty password is left out because contains() of an empty string is true for any text,
    // and the check would fail for no reason.
    if (!password.isEmpty())
        QVERIFY(!actual.text.contains(password));
    // The role's rights, and only with the role; the user stays who logged on.
    const Failure reading = failure([&] { session->scalar(read); });
    // 42501 is the SQLSTATE for insufficient privilege. The refused rows must still be unable to
    // read the table, not merely have shown an error.
    QCOMPARE(reading.state, error.isEmpty() ? QString() : QStringLiteral("42501"));
    // session_user keeps the name that logged on even after the role is taken; current_user would
    // show the role instead.
    QCOMPARE(session->scalar(QStringLiteral("SELECT session_user::text")).toString(), m_fx->user());
    // The membership that let the session take the role is gone again.
    QCOMPARE(m_fx->db()
                 .scalar(QStringLiteral("SELECT count(*) FROM pg_auth_members m JOIN pg_roles u ON u.oid = m.member "
                                        "WHERE u.rolname = $1"),
                         {m_fx->user()})
                 .toInt(),
             0);
}

// The role taken without its password ever reaching the server: a challenge, then a proof
// good for that challenge alone. Nothing the server shows of the session holds the password.
void TestPostgresDatabase::roleByChallengeAndProof_data()
{
    QTest::addColumn<QString>("attempt");
    QTest::newRow("the right password") << "right";
    QTest::newRow("a wrong password") << "wrong";
    QTest::newRow("a proof used twice") << "replayed";
    QTest::newRow("a proof for a challenge since replaced") << "replaced";
    QTest::newRow("a proof for another role's challenge") << "other role";
    QTest::newRow("not a proof") << "garbage";
}

void TestPostgresDatabase::roleByChallengeAndProof()
{
    QFETCH(QString, attempt);
    auto session = m_fx->logOn();
    const QString role = QString::fromLatin1(enterprise::kRoleName);
    // Just the "wrong" row changes the password. The others use the right one, so their refusals
    // must come from the challenge or the proof.
    const QString password = attempt == QLatin1String("wrong") ? QStringLiteral("Errada1") : m_fx->rolePassword();
    // The answer is one text of three parts joined by colons. proofFor reads them by position:
    // bytes in hex, a whole number, and a text passed on as it is.
    const auto challenge = [&](const QString &r) {
        return session->scalar(QStringLiteral("SELECT ora.desafio_papel($1)"), {r}).toString().split(u':');
    };
    // Works out the proof on this side, from the password and the three parts, and gives it in
    // hex. Only the result goes to the server; the password stays in this process.
    const auto proofFor = [&](const QStringList &c) {
        return QString::fromLatin1(
            kdb::roleproof::proof(password, QByteArray::fromHex(c.at(0).toLatin1()), c.at(1).toInt(), role, c.at(2))
                .toHex());
    };
    // Sends a proof in the same session that asked for the challenge, and gives back the error, if
    // there was one.
    const auto answer = [&](const QString &proof) {
        return failure([&] { session->query(QStringLiteral("SELECT ora.set_role_prova($1, $2)"), {role, proof}); });
    };
    Failure result;
    if (attempt == QLatin1String("replayed")) {
        const QString proof = proofFor(challenge(role));
        // The first use has to succeed, otherwise the second refusal would say nothing about using
        // a proof twice.
        QCOMPARE(answer(proof).text, QString());
        // Gives back the role won by the first answer. Without this the reading further down would
        // succeed with that role and hide that the second answer was refused.
        session->exec(QStringLiteral("RESET ROLE"));
        result = answer(proof);
    } else if (attempt == QLatin1String("replaced")) {
        const QString proof = proofFor(challenge(role));
        // The result is not needed: asking again is what makes the proof already worked out belong
        // to an old challenge.
        challenge(role);
        result = answer(proof);
    } else if (attempt == QLatin1String("other role")) {
        // No challenge is given for a role the server does not know; the request itself fails,
        // with the number of an unknown role.
        const Failure unknown = failure([&] { challenge(QStringLiteral("OUTRO_PAPEL")); });
        QVERIFY(unknown.text.contains(QStringLiteral("ORA-01924")));
        result = answer(proofFor(challenge(role)).replace(0, 2, QStringLiteral("00")));
    } else if (attempt == QLatin1String("garbage")) {
        // Leaves a challenge open, so that the refusal is about the text sent and not about
        // answering without having asked.
        challenge(role);
        result = answer(QStringLiteral("' or 1=1 --"));
    } else {
        // Shared by "right" and "wrong", which differ only in the password that went into the
        // proof.
        result = answer(proofFor(challenge(role)));
    }
    const bool taken = attempt == QLatin1String("right");
    QVERIFY2(result.text.isEmpty() == taken, qPrintable(result.text));
    if (!taken)
        QVERIFY2(result.text.contains(QStringLiteral("ORA-01979")), qPrintable(result.text));
    const Failure reading =
        failure([&] { session->scalar(QStringLiteral(R"(SELECT count(*) FROM "KERVO_PEC"."CONTROLE_VEICULO")")); });
    // Being told "no" is not enough: a refused session must also still lack the role's rights,
    // with 42501 on the table.
    QCOMPARE(reading.state, taken ? QString() : QStringLiteral("42501"));
    const QString seen =
        m_fx->db()
            .scalar(QStringLiteral("SELECT string_agg(coalesce(query, ''), ' ') FROM pg_stat_activity"))
            .toString();
    QVERIFY(!seen.contains(m_fx->rolePassword()));
}

void TestPostgresDatabase::roleNeedsItsPassword()
{
    auto session = m_fx->logOn();
    // The server's role has a name made from the database's name, unlike KERVO_USER, which
    // programs pass to ora.set_role. It is quoted to reach the server with its case and characters
    // intact.
    const QString role = session->quotedIdentifier(enterprise::postgresRoleName(m_fx->database()));

    // SET ROLE needs membership, and the user has none outside the call that checks the password.
    // The three attempts are made before any comparison, in a session that never took the role.
    const Failure plain = failure([&] { session->exec(QStringLiteral("SET ROLE ") + role); });
    // The user tries to make itself a member, which would open the way to SET ROLE without a
    // password.
    const Failure grant = failure(
        [&] { session->exec(QStringLiteral("GRANT %1 TO %2").arg(role, session->quotedIdentifier(m_fx->user()))); });
    const Failure hashes =
        failure([&] { session->scalar(QStringLiteral("SELECT count(*) FROM kervo_private.papel")); });

    QCOMPARE(plain.state, QStringLiteral("42501"));
    QCOMPARE(grant.state, QStringLiteral("42501"));
    QCOMPARE(hashes.state, QStringLiteral("42501"));
    // Nor does the role open the hashes.
    auto withRole = m_fx->logOnWithRole();
    QCOMPARE(failure([&] { withRole->scalar(QStringLiteral("SELECT count(*) FROM kervo_private.papel")); }).state,
             QStringLiteral("42501"));
}

void TestPostgresDatabase::rolePasswordIsHashed()
{
    // Only the key made on the client is kept: the server never had the password to hash.
    const QVariant hash =
        m_fx->db().scalar(QStringLiteral("SELECT senha_hash FROM kervo_private.papel WHERE nome_papel = $1"), {kRole});
    // A missing row might look like a null too; the length check on the key below rules that out,
    // as an absent key gives an empty text.
    QVERIFY2(hash.isNull(), qPrintable(hash.toString()));
    const QString key = m_fx->db()
                            .scalar(QStringLiteral("SELECT encode(chave_guardada, 'hex') FROM kervo_private.papel "
                                                   "WHERE nome_papel = $1"),
                                    {kRole})
                            .toString();
    // 64 hex digits are 32 bytes.
    QCOMPARE(key.size(), 64);
    // The key is read as hex, so the password is turned into hex as well before looking for it
    // inside.
    QVERIFY(!key.contains(QString::fromLatin1(m_fx->rolePassword().toUtf8().toHex())));
    const QVariant users = m_fx->db().scalar(
        QStringLiteral("SELECT string_agg(rolpassword, ' ') FROM pg_authid WHERE rolname = $1"), {m_fx->user()});
    // PostgreSQL stores a SCRAM verifier with this prefix; a password hashed with MD5 would start
    // with "md5" instead.
    QVERIFY2(users.toString().startsWith(QLatin1String("SCRAM-SHA-256$")), "users log on with SCRAM");
}

void TestPostgresDatabase::permissaoEmpresa_data()
{
    QTest::addColumn<QVariant>("company");
    QTest::addColumn<int>("expected");

    QTest::newRow("permitted") << QVariant(1) << 1;
    // Sent as a double, so the function has to accept 1.0 as company 1.
    QTest::newRow("code as a float") << QVariant(1.0) << 1;
    QTest::newRow("not permitted") << QVariant(2) << 0;
    QTest::newRow("no such company") << QVariant(99) << 0;
    QTest::newRow("null company") << QVariant() << 0;
}

void TestPostgresDatabase::permissaoEmpresa()
{
    QFETCH(QVariant, company);
    QFETCH(int, expected);
    auto session = m_fx->logOnWithRole();

    const QVariant allowed = session->scalar(QStringLiteral(R"(SELECT "KERVO"."PERMISSAO_EMPRESA"($1))"), {company});

    // toInt() turns a null into 0, so the rows that expect 0 accept either answer as "not
    // permitted".
    QCOMPARE(allowed.toInt(), expected);
}

void TestPostgresDatabase::packageStateIsPerSession_data()
{
    QTest::addColumn<QString>("variable");
    QTest::addColumn<QVariant>("value");

    QTest::newRow("current company") << QStringLiteral("EMPRESA") << QVariant(7);
    // A double again: the setter has to take 3.0 as well as an integer.
    QTest::newRow("company code as a float") << QStringLiteral("EMPRESA") << QVariant(3.0);
    QTest::newRow("no insert") << QStringLiteral("NO_INSERT") << QVariant(1);
    QTest::newRow("no update") << QStringLiteral("NO_UPDATE") << QVariant(1);
    // 0 is a value to be kept, which is not the same as never having been set.
    QTest::newRow("no delete") << QStringLiteral("NO_DELETE") << QVariant(0);
}

void TestPostgresDatabase::packageStateIsPerSession()
{
    QFETCH(QString, variable);
    QFETCH(QVariant, value);
    // The variable becomes part of the function's name: NO_INSERT gives "PKG_KERVO.SET_NO_INSERT"
    // here and "PKG_KERVO.GET_NO_INSERT" in the next line. The value itself is a parameter.
    const QString set = QStringLiteral(R"(SELECT "KERVO"."PKG_KERVO.SET_%1"($1))").arg(variable);
    const QString get = QStringLiteral(R"(SELECT "KERVO"."PKG_KERVO.GET_%1"())").arg(variable);
    auto a = m_fx->logOnWithRole();
    // The same user a second time, so what keeps the two apart must be the session and not the
    // user's name.
    auto b = m_fx->logOnWithRole();

    QVERIFY(a->scalar(get).isNull()); // unset until the host sets it
    a->query(set, {value});

    // Compared as doubles because the value may be sent as an integer or a float, and the getter's
    // type need not be the same.
    QCOMPARE(a->scalar(get).toDouble(), value.toDouble());
    QVERIFY(b->scalar(get).isNull());
    // Setting null returns the variable to its unset state; there is no separate call for that.
    a->query(set, {QVariant()});
    QVERIFY(a->scalar(get).isNull());
}

void TestPostgresDatabase::sessionTableIsPrivate()
{
    auto a = m_fx->logOnWithRole();
    auto b = m_fx->logOnWithRole();
    const QString count = QStringLiteral(R"(SELECT count(*) FROM "KERVO"."KERVO_SESSION")");
    a->exec(QStringLiteral(R"(INSERT INTO "KERVO"."KERVO_SESSION" ("NAME", "C_VALUE", "N_VALUE")
                              VALUES ('*BDE*LANGUAGE', '2', 1), ('*BDE*SERVER NAME', 'x', 2))"));
    // The same NAME as one of the first session's rows: names may repeat between sessions, so a
    // key on the name alone would break this insert.
    b->exec(QStringLiteral(R"(INSERT INTO "KERVO"."KERVO_SESSION" ("NAME", "C_VALUE") VALUES ('*BDE*LANGUAGE', '3'))"));

    QCOMPARE(a->scalar(count).toInt(), 2);
    QCOMPARE(b->scalar(count).toInt(), 1);
    // Neither reads, changes nor deletes the other's rows.
    b->exec(QStringLiteral(R"(UPDATE "KERVO"."KERVO_SESSION" SET "C_VALUE" = 'b')"));
    b->exec(QStringLiteral(R"(DELETE FROM "KERVO"."KERVO_SESSION" WHERE "NAME" LIKE '*BDE*%')"));
    QCOMPARE(a->scalar(QStringLiteral(R"(SELECT "C_VALUE" FROM "KERVO"."KERVO_SESSION"
                                          WHERE "NAME" = '*BDE*LANGUAGE')"))
                 .toString(),
             QStringLiteral("2"));
    // The delete did work on its own single row, so the first session's rows were spared by the
    // separation and not by a failing statement.
    QCOMPARE(b->scalar(count).toInt(), 0);
    // KERVO_SESSION is a view; the table beneath it holds the rows of all sessions and must not be
    // readable directly.
    QCOMPARE(failure([&] { b->scalar(QStringLiteral("SELECT count(*) FROM kervo_private.sessao_dados")); }).state,
             QStringLiteral("42501"));
    // A session's rows go a day after it ended, at a session's write: until then a session
    // that lost its connection can take them back.
    a.reset();
    QTRY_VERIFY(m_fx->db()
                    .scalar(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE usename = $1"), {m_fx->user()})
                    .toInt() == 1);
    const QString all = QStringLiteral("SELECT count(*) FROM kervo_private.sessao_dados");
    b->exec(QStringLiteral(R"(INSERT INTO "KERVO"."KERVO_SESSION" ("NAME") VALUES ('X'))"));
    // The two rows of the ended session and the new 'X'. This counts the whole table, so rows left
    // there by an earlier test would upset it.
    QCOMPARE(m_fx->db().scalar(all).toInt(), 3);
    // Moves the time of death back past the one-day limit instead of waiting for it. Null minus an
    // interval stays null, so rows without such a time are not touched.
    m_fx->db().exec(
        QStringLiteral("UPDATE kervo_private.sessao_dados SET morto_desde = morto_desde - interval '25 hours'"));
    b->exec(QStringLiteral(R"(INSERT INTO "KERVO"."KERVO_SESSION" ("NAME") VALUES ('Y'))"));
    // This write cleared the two old rows, leaving 'X' and 'Y' of the living session.
    QCOMPARE(m_fx->db().scalar(all).toInt(), 2);
}

void TestPostgresDatabase::mensagemErro_data()
{
    // The server's own texts and checks, or "=" and the text of an error that only a failing
    // server or network can give; the writes users run into are tst_packages' cases, on both
    // databases.
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QString>("message");

    // The engine's driver passes the server's message alone.
    QTest::newRow("duplicate key, message alone")
        << QStringLiteral("=duplicate key value violates unique constraint \"CONTROLE_VEICULO_pkey\"")
        << QStringLiteral("Registro duplicado: já existe um registro com o mesmo valor em "
                          "SEQUENCIAL_CONTROLE_VEICULO.");
    // A key of several columns has to name all of them, in the order of the key and separated by
    // commas.
    QTest::newRow("unique key of two columns")
        << QStringLiteral("=duplicate key value violates unique constraint \"USUARIO_EMPRESA_pkey\"")
        << QStringLiteral("Registro duplicado: já existe um registro com o mesmo valor em "
                          "NOME_USUARIO, CODIGO_EMPRESA.");
    // No column is known for a constraint outside the schema, so the message falls back to one
    // without a field name.
    QTest::newRow("duplicate key of an unknown index")
        << QStringLiteral("=23505: duplicate key value violates unique constraint \"OUTRO_key\"")
        << QStringLiteral("Registro duplicado: já existe um registro com esta mesma chave.");
    QTest::newRow("pending plate, message alone")
        << QStringLiteral("=duplicate key value violates unique constraint \"UK_CONTROLE_VEICULO_PENDENTE\"")
        << QStringLiteral("Já existe um veículo cadastrado com esta mesma placa, que ainda não possui "
                          "Data de Saída! Por favor, verifique!");
    QTest::newRow("not null, message alone")
        << QStringLiteral(
               "=null value in column \"PLACA_VEICULO\" of relation \"CONTROLE_VEICULO\" violates not-null constraint")
        << QStringLiteral("É obrigatório informar o campo PLACA_VEICULO.");
    // The field's name is read off the constraint: TAMANHO_DESTINO gives DESTINO. A width check
    // named in another way would not lead to this message.
    QTest::newRow("width, message alone")
        << QStringLiteral("=new row for relation \"CONTROLE_VEICULO\" violates check constraint \"TAMANHO_DESTINO\"")
        << QStringLiteral("O valor informado é grande demais para o campo DESTINO.");
    QTest::newRow("foreign key, message alone")
        << QStringLiteral(
               "=insert or update on table \"PESAGEM\" violates foreign key constraint \"PESAGEM_CODIGO_EMPRESA_fkey\"")
        << QStringLiteral("Não é possível gravar: o registro faz referência a um cadastro que não existe, "
                          "ou existem registros que dependem dele.");
    QTest::newRow("lock timeout, message alone") << QStringLiteral("=canceling statement due to lock timeout")
                                                 << QStringLiteral("O banco de dados está ocupado por outro usuário.\n"
                                                                   "Aguarde alguns instantes e tente novamente.");
    // PostgreSQL's text for a value too long for its type names no column, so the message cannot
    // either. The update needs rows to fail on: the fixture's vehicles provide them.
    QTest::newRow("column of a fixed width")
        << QStringLiteral(R"(UPDATE "KERVO_FRO"."EQUIPAMENTO" SET "SITUACAO_BLOQUEIO" = 'BD')")
        << QStringLiteral("O valor informado é grande demais para o campo.");
    // A check that is not about width has no message of its own, so the constraint's name is shown
    // to help find the rule. The insert is refused and leaves no entity 9 behind.
    QTest::newRow("other check")
        << QStringLiteral(
               R"(INSERT INTO "KERVO_VEN"."ENTIDADE" ("ID_ENTIDADE", "NOME", "TIPO_PESSOA") VALUES (9, 'X', 'Q'))")
        << QStringLiteral("O valor informado não é permitido (ENTIDADE_TIPO_PESSOA_check).");
    // The table's name has an S too many. An error without a translation comes back unchanged,
    // SQLSTATE included, so that nothing is lost to whoever reads it.
    QTest::newRow("any other error keeps its text")
        << QStringLiteral(R"(SELECT * FROM "KERVO_PEC"."CONTROLE_VEICULOS")")
        << QStringLiteral("42P01: relation \"KERVO_PEC.CONTROLE_VEICULOS\" does not exist");
    QTest::newRow("connection lost")
        << QStringLiteral("=server closed the connection unexpectedly")
        << QStringLiteral("A conexão com o banco de dados foi perdida.\nFeche o sistema e entre novamente.");
    QTest::newRow("server shut down")
        << QStringLiteral("=57P01: terminating connection due to administrator command")
        << QStringLiteral("A conexão com o banco de dados foi perdida.\nFeche o sistema e entre novamente.");
    QTest::newRow("deadlock") << QStringLiteral("=40P01: deadlock detected")
                              << QStringLiteral("O banco de dados está ocupado por outro usuário.\n"
                                                "Aguarde alguns instantes e tente novamente.");
    // The function also knows texts in Oracle's form, and gives the lost connection the same
    // message as for the server's own wording.
    QTest::newRow("Oracle's texts still read")
        << QStringLiteral("=ORA-03113: end-of-file on communication channel")
        << QStringLiteral("A conexão com o banco de dados foi perdida.\nFeche o sistema e entre novamente.");
}

void TestPostgresDatabase::mensagemErro()
{
    QFETCH(QString, statement);
    QFETCH(QString, message);
    auto session = m_fx->logOnWithRole();
    // "=" marks a text to translate as it stands, with the sign cut off. Without it the statement
    // is run and its error text taken, which is empty if it unexpectedly succeeds.
    const QString raw =
        statement.startsWith(QLatin1Char('=')) ? statement.mid(1) : failure([&] { session->exec(statement); }).text;
    QVERIFY2(!raw.isEmpty(), "the statement should have failed");

    // The same session can be asked right after the error, because the statement ran outside an
    // explicit transaction and left none to roll back.
    const QVariant readable = session->scalar(QStringLiteral(R"(SELECT "KERVO"."PKG_ERRO.MENSAGEM_ERRO"($1))"), {raw});

    QCOMPARE(readable.toString(), message);
}

void TestPostgresDatabase::mensagemErroWhenLocked()
{
    auto writer = m_fx->logOnWithRole();
    auto session = m_fx->logOnWithRole();
    const QString update = QStringLiteral(R"(UPDATE "KERVO_PEC"."CONTROLE_VEICULO" SET "DESTINO" = 'X'
                                              WHERE "SEQUENCIAL_CONTROLE_VEICULO" = 1)");
    // The open transaction holds the lock on row 1 until the ROLLBACK below.
    writer->exec(QStringLiteral("BEGIN; ") + update);
    // Without a limit the test would hang: the second update would wait for the first, and the
    // ROLLBACK that frees it comes later in this same thread.
    session->exec(QStringLiteral("SET lock_timeout = '100ms'"));
    const Failure locked = failure([&] { session->exec(update); });
    writer->exec(QStringLiteral("ROLLBACK"));

    // 55P03 is the state for a lock that could not be had, here after 100 ms.
    QCOMPARE(locked.state, QStringLiteral("55P03"));
    QCOMPARE(
        session->scalar(QStringLiteral(R"(SELECT "KERVO"."PKG_ERRO.MENSAGEM_ERRO"($1))"), {locked.text}).toString(),
        QStringLiteral("O banco de dados está ocupado por outro usuário.\n"
                       "Aguarde alguns instantes e tente novamente."));
}

void TestPostgresDatabase::pendingPlateIsUnique()
{
    auto session = m_fx->logOnWithRole();
    // Autocommitted like the other statements, so these rows stay until the delete at the end.
    // Keys from 700 up keep them apart from the fixture's.
    const QString insert = QStringLiteral(
        R"(INSERT INTO "KERVO_PEC"."CONTROLE_VEICULO" ("SEQUENCIAL_CONTROLE_VEICULO", "PLACA_VEICULO", "CODIGO_EMPRESA", "DATA_SAIDA")
           VALUES ($1, $2, $3, $4))");
    const QDateTime left(QDate(2024, 5, 2), QTime(10, 0));

    session->query(insert, {700, QStringLiteral("UNQ 7000"), 1, QVariant()});
    // Exited movements of the plate, in any spelling, do not count.
    session->query(insert, {701, QStringLiteral("UNQ7000"), 1, left});
    session->query(insert, {702, QStringLiteral("UNQ 7000"), 2, left});
    // Another company and another spelling, but still refused: the plate must be unique among
    // pending movements of all companies, with blanks ignored.
    const Failure otherCompany = failure([&] {
        session->query(insert, {703, QStringLiteral("UNQ7000"), 2, QVariant()});
    });
    // Giving 700 an exit takes it out of the pending ones and frees the plate for 704, whose
    // insert would throw if the plate were still taken.
    session->exec(QStringLiteral(R"(UPDATE "KERVO_PEC"."CONTROLE_VEICULO" SET "DATA_SAIDA" = '2024-05-02 11:00'
                                    WHERE "SEQUENCIAL_CONTROLE_VEICULO" = 700)"));
    session->query(insert, {704, QStringLiteral("UNQ7000"), 2, QVariant()});
    // Clearing the exit of an old one makes it pending again: refused while another is.
    const Failure reopened = failure([&] {
        session->exec(QStringLiteral(R"(UPDATE "KERVO_PEC"."CONTROLE_VEICULO" SET "DATA_SAIDA" = NULL
                                        WHERE "SEQUENCIAL_CONTROLE_VEICULO" = 701)"));
    });

    QCOMPARE(otherCompany.state, QStringLiteral("23505"));
    QVERIFY2(otherCompany.text.contains(QLatin1String("UK_CONTROLE_VEICULO_PENDENTE")), qPrintable(otherCompany.text));
    QCOMPARE(reopened.state, QStringLiteral("23505"));
    // Removes 700, 701, 702 and 704; the refused 703 was never stored. Left in place, they would
    // be seen by later tests.
    m_fx->db().exec(
        QStringLiteral(R"(DELETE FROM "KERVO_PEC"."CONTROLE_VEICULO" WHERE "SEQUENCIAL_CONTROLE_VEICULO" >= 700)"));
}

void TestPostgresDatabase::sequenceForTheRole()
{
    auto a = m_fx->logOnWithRole();
    auto b = m_fx->logOnWithRole();
    // nextval takes the name as text and folds it to lower case unless it is in double quotes,
    // hence the quotes inside the literal.
    const QString next = QStringLiteral(R"(SELECT nextval('"KERVO_PEC"."SQ_CONTROLE_VEICULO"'))");
    const QString current = QStringLiteral(R"(SELECT currval('"KERVO_PEC"."SQ_CONTROLE_VEICULO"'))");

    const qint64 first = a->scalar(next).toLongLong();
    // Numbers go out one at a time across sessions. A sequence that caches a block for each
    // session would break this, as would another session drawing a number in between.
    QCOMPARE(b->scalar(next).toLongLong(), first + 1);
    QCOMPARE(a->scalar(current).toLongLong(), first); // the session's own last value
    QVERIFY(first > 1);                               // after the keys the fixture chose
    // The temporary session has logged on but not taken the role, and the sequence must be closed
    // to it just as the tables are.
    QCOMPARE(failure([&] { m_fx->logOn()->scalar(next); }).state, QStringLiteral("42501"));
}

void TestPostgresDatabase::sysdateFollowsClockOffset_data()
{
    QTest::addColumn<qint64>("offset");
    QTest::newRow("none") << qint64(0);
    // 10805 seconds. The five odd seconds show that the offset is applied exactly and not in whole
    // hours.
    QTest::newRow("server three hours ahead") << qint64(3 * 3600 + 5);
    QTest::newRow("server two days behind") << qint64(-2 * 86400);
}

void TestPostgresDatabase::sysdateFollowsClockOffset()
{
    QFETCH(qint64, offset);
    auto session = m_fx->logOn(); // SYSDATE needs no role
    // Set after the session was opened, so a session already running has to follow the change.
    m_fx->setClockOffset(offset);
    // Both clocks are read in one statement, to keep the time between the two readings out of the
    // comparison.
    const QString sysdate = QStringLiteral("SELECT to_char(ora.sysdate(), 'YYYY-MM-DD HH24:MI:SS.MS'),"
                                           "       to_char(localtimestamp, 'YYYY-MM-DD HH24:MI:SS.MS')");

    const enterprise::PgRows rows = session->query(sysdate);
    // Put back before anything is checked, because a failing check leaves the function at once and
    // the offset would stay for the next tests.
    m_fx->setClockOffset(0);

    const QString format = QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz");
    const QDateTime shifted = QDateTime::fromString(rows.value(0, 0).toString(), format);
    const QDateTime server = QDateTime::fromString(rows.value(0, 1).toString(), format);
    QVERIFY2(shifted.isValid() && server.isValid(), qPrintable(rows.value(0, 0).toString()));
    QCOMPARE(shifted.time().msec(), 0); // whole seconds
    // One second of play, because sysdate drops the fraction that the server's clock keeps. With
    // an offset of 10805, 10:00:00.700 gives 13:00:05.000; that is 10804.3 seconds later, which
    // secsTo() cuts to 10804, one less than the offset.
    QVERIFY2(qAbs(server.secsTo(shifted) - offset) <= 1,
             qPrintable(shifted.toString(Qt::ISODate) + QLatin1String(" against ") + server.toString(Qt::ISODate)));
}

void TestPostgresDatabase::descricaoEquipamento_data()
{
    QTest::addColumn<QVariant>("code");
    QTest::addColumn<QVariant>("description");

    QTest::newRow("brand, model and type")
        << QVariant(10) << QVariant(QStringLiteral("VOLVO FH 540 - CAVALO MECÂNICO"));
    QTest::newRow("code as a float") << QVariant(10.0) << QVariant(QStringLiteral("VOLVO FH 540 - CAVALO MECÂNICO"));
    // With neither brand nor model the " - " goes as well, and the type stands alone.
    QTest::newRow("type only") << QVariant(11) << QVariant(QStringLiteral("CARRETA BOIADEIRA"));
    // Code 12 must not exist in the fixture: an unknown vehicle gives null, not an empty text.
    QTest::newRow("unknown code") << QVariant(12) << QVariant();
    QTest::newRow("null code") << QVariant() << QVariant();
}

void TestPostgresDatabase::descricaoEquipamento()
{
    QFETCH(QVariant, code);
    QFETCH(QVariant, description);
    auto session = m_fx->logOnWithRole();

    const QVariant actual =
        session->scalar(QStringLiteral(R"(SELECT "KERVO_FRO"."DESCRICAO_EQUIPAMENTO"($1))"), {code});

    // Null and an empty text look the same after toString(), so being null is compared on its own.
    QCOMPARE(actual.isNull(), description.isNull());
    QCOMPARE(actual.toString(), description.toString());
}

// A change of the equipment, its model, brand or type shows in the description at once, in
// the transaction that makes it (rolled back after each case).
void TestPostgresDatabase::descricaoEquipamentoFollowsChanges_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<int>("code");
    QTest::addColumn<QVariant>("description");

    QTest::newRow("brand renamed") << R"(UPDATE "KERVO_FRO"."MARCA" SET "DESCRICAO_MARCA" = 'SCANIA')" << 10
                                   << QVariant(QStringLiteral("SCANIA FH 540 - CAVALO MECÂNICO"));
    // The blanks show how the parts are joined. The one in front is kept, giving two between VOLVO
    // and FH, while the one at the end is gone before " - ".
    QTest::newRow("model renamed") << R"(UPDATE "KERVO_FRO"."MODELO" SET "DESCRICAO_MODELO" = ' FH 460 ')" << 10
                                   << QVariant(QStringLiteral("VOLVO  FH 460 - CAVALO MECÂNICO"));
    // The WHERE leaves the type of vehicle 11 as it is; only the type used by vehicle 10 is
    // renamed.
    QTest::newRow("type renamed") << R"(UPDATE "KERVO_FRO"."TIPO_EQUIPAMENTO" SET "DESCRICAO_TIPO" = 'TRUCK'
                                        WHERE "DESCRICAO_TIPO" = 'CAVALO MECÂNICO')"
                                  << 10 << QVariant(QStringLiteral("VOLVO FH 540 - TRUCK"));
    // The brand disappears along with the model, since the equipment reaches its brand through the
    // model.
    QTest::newRow("model taken off") << R"(UPDATE "KERVO_FRO"."EQUIPAMENTO" SET "CODIGO_MODELO" = NULL
                                           WHERE "CODIGO_EQUIPAMENTO" = 10)"
                                     << 10 << QVariant(QStringLiteral("CAVALO MECÂNICO"));
    // Vehicle 11 borrows the model of vehicle 10 and gets its brand with it, while keeping its own
    // type.
    QTest::newRow("model given") << R"(UPDATE "KERVO_FRO"."EQUIPAMENTO" SET "CODIGO_MODELO" =
                                       (SELECT "CODIGO_MODELO" FROM "KERVO_FRO"."EQUIPAMENTO" WHERE "CODIGO_EQUIPAMENTO" = 10)
                                       WHERE "CODIGO_EQUIPAMENTO" = 11)"
                                 << 11 << QVariant(QStringLiteral("VOLVO FH 540 - CARRETA BOIADEIRA"));
    QTest::newRow("code changed") << R"(UPDATE "KERVO_FRO"."EQUIPAMENTO" SET "CODIGO_EQUIPAMENTO" = 12
                                        WHERE "CODIGO_EQUIPAMENTO" = 10)"
                                  << 12 << QVariant(QStringLiteral("VOLVO FH 540 - CAVALO MECÂNICO"));
    // The other side of the case above: once 10 has become 12, nothing may be left under the old
    // code.
    QTest::newRow("old code of a changed one") << R"(UPDATE "KERVO_FRO"."EQUIPAMENTO" SET "CODIGO_EQUIPAMENTO" = 12
                                                     WHERE "CODIGO_EQUIPAMENTO" = 10)"
                                               << 10 << QVariant();
    QTest::newRow("removed") << R"(DELETE FROM "KERVO_FRO"."EQUIPAMENTO" WHERE "CODIGO_EQUIPAMENTO" = 10)" << 10
                             << QVariant();
    // A new vehicle with a type alone, taken from vehicle 11, so it must read like that one.
    QTest::newRow("added") << R"(INSERT INTO "KERVO_FRO"."EQUIPAMENTO" ("CODIGO_EQUIPAMENTO", "CODIGO_TIPO_EQUIPAMENTO")
                                 SELECT 13, "CODIGO_TIPO_EQUIPAMENTO" FROM "KERVO_FRO"."EQUIPAMENTO"
                                  WHERE "CODIGO_EQUIPAMENTO" = 11)"
                           << 13 << QVariant(QStringLiteral("CARRETA BOIADEIRA"));
}

void TestPostgresDatabase::descricaoEquipamentoFollowsChanges()
{
    QFETCH(QString, change);
    QFETCH(int, code);
    QFETCH(QVariant, description);
    auto session = m_fx->logOnWithRole();

    session->exec(QStringLiteral("BEGIN"));
    session->exec(change);
    // Asked in the same session before the transaction ends, as no other session could see the
    // change yet.
    const QVariant actual =
        session->scalar(QStringLiteral(R"(SELECT "KERVO_FRO"."DESCRICAO_EQUIPAMENTO"($1))"), {code});
    session->exec(QStringLiteral("ROLLBACK"));

    QCOMPARE(actual.isNull(), description.isNull());
    QCOMPARE(actual.toString(), description.toString());
    // After the rollback the old description must be back as well; one that was refreshed outside
    // the transaction would still show the change here.
    QCOMPARE(session->scalar(QStringLiteral(R"(SELECT "KERVO_FRO"."DESCRICAO_EQUIPAMENTO"(10))")).toString(),
             QStringLiteral("VOLVO FH 540 - CAVALO MECÂNICO"));
}

void TestPostgresDatabase::eachFixtureHasItsOwnDatabase()
{
    QString database;
    QString user;
    {
        // The braces end the second fixture's life before the checks below. Its names are copied
        // out first, because they are needed after it is gone.
        PostgresFixture other;
        database = other.database();
        user = other.user();
        QVERIFY(database != m_fx->database());
        // Another database's user cannot log on here, nor take this database's role.
        QCOMPARE(failure([&] { m_fx->logOn(user, other.password()); }).state, QStringLiteral("42501"));
        // The other way round: a user in its own database offers this database's role password,
        // and is refused because each database has its own.
        QVERIFY(failure([&] {
                    other.logOn()->query(QStringLiteral("SELECT ora.set_role($1, $2)"), {kRole, m_fx->rolePassword()});
                }).text.contains(QLatin1String("ORA-01979")));
    }
    PgConnection admin(PostgresFixture::server());
    QCOMPARE(admin.scalar(QStringLiteral("SELECT count(*) FROM pg_database WHERE datname = $1"), {database}).toInt(),
             0);
    // Roles belong to the whole server, so dropping the database does not remove them; the fixture
    // has to drop its user and its role too.
    QCOMPARE(admin
                 .scalar(QStringLiteral("SELECT count(*) FROM pg_roles WHERE rolname IN ($1, $2)"),
                         {user, enterprise::postgresRoleName(database)})
                 .toInt(),
             0);
}

// The fixtures copy the server's schema template; a copy has the same objects, rights and
// rows as a database the scripts build, and asking for the template again makes no other.
void TestPostgresDatabase::copyOfTheSchemaTemplateMatchesTheScripts()
{
    const QString server = PostgresFixture::server();
    // A random tag keeps the names of this run apart from those of another one on the same server.
    const QString tag = enterprise::randomSecret(8).toLower();
    const QString built = QStringLiteral("kervo_roteiro_") + tag;
    const QString copied = QStringLiteral("kervo_copia_") + tag;
    const QString rolePassword = enterprise::randomSecret(20);
    const QString schemaTemplate = enterprise::postgresSchemaTemplate(server);
    QCOMPARE(enterprise::postgresSchemaTemplate(server), schemaTemplate);
    enterprise::createPostgresDatabase(server, built, {}, rolePassword);
    // The guard also runs when a check fails and leaves the function early, so the database does
    // not stay on the server.
    auto dropBuilt = qScopeGuard([&] { enterprise::dropPostgresDatabase(server, built); });
    // The template as last argument is the only difference from the call above: this database is
    // copied, the other one built by the scripts.
    enterprise::createPostgresDatabase(server, copied, {}, rolePassword, schemaTemplate);
    auto dropCopied = qScopeGuard([&] { enterprise::dropPostgresDatabase(server, copied); });

    // What the database holds, with its own name and role's name written alike.
    const auto contents = [&](const QString &database) {
        // Local to the call, so the connection is closed on return. PostgreSQL refuses to drop a
        // database that still has connections.
        PgConnection db(server, database);
        const QString role = enterprise::postgresRoleName(database);
        QStringList lines;
        // Each query gives one text column: relations with their kind, functions with their
        // rights, the grants on tables, the role's settings and the parameters. The connecting
        // user's own grants are left out. An object type not queried here can differ without being
        // noticed.
        for (const char *sql :
             {"SELECT n.nspname || '.' || c.relname || ':' || c.relkind::text FROM pg_class c"
              " JOIN pg_namespace n ON n.oid = c.relnamespace WHERE n.nspname !~ '^(pg_|information_schema)'",
              "SELECT p.oid::regprocedure::text || ':' || coalesce(array_to_string(p.proacl, ','), '') FROM pg_proc p"
              " JOIN pg_namespace n ON n.oid = p.pronamespace WHERE n.nspname !~ '^(pg_|information_schema)'",
              "SELECT table_schema || '.' || table_name || ':' || grantee || ':' || privilege_type"
              " FROM information_schema.role_table_grants WHERE grantee <> current_user",
              "SELECT nome_papel || ':' || papel_pg || ':' || iteracoes FROM kervo_private.papel",
              "SELECT \"NOME_PARAMETRO\" || '=' || \"VALOR\" FROM \"KERVO\".\"PARAMETRO\""}) {
            const enterprise::PgRows rows = db.query(QString::fromLatin1(sql));
            for (int row = 0; row < rows.count(); ++row)
                lines << rows.value(row, 0).toString().replace(role, QStringLiteral("<papel>"));
        }
        // The queries have no ORDER BY, and the two databases may give their rows in a different
        // order.
        lines.sort();
        return lines;
    };
    const QStringList fromScripts = contents(built);
    // Two empty lists would be equal too; this makes sure that there was something to compare.
    QVERIFY(fromScripts.size() > 100);
    QCOMPARE(contents(copied), fromScripts);

    // One template, and no half-built one left behind.
    PgConnection admin(server);
    QCOMPARE(admin
                 .scalar(QStringLiteral("SELECT count(*) FROM pg_database WHERE datname = $1 AND datistemplate"),
                         {schemaTemplate})
                 .toInt(),
             1);
    // starts_with and not LIKE, because the underscore would be a wildcard there.
    QCOMPARE(admin
                 .scalar(QStringLiteral("SELECT count(*) FROM pg_database WHERE starts_with(datname, $1)"),
                         {schemaTemplate + QLatin1Char('_')})
                 .toInt(),
             0);
}

// The generator writes the same plant into both databases: every table's rows, and the
// movements and weighings value by value (dates to the second).
void TestPostgresDatabase::demoPlantAsOnSqlite()
{
    // A fixed seed and end date: without them the two runs could differ, and the comparison would
    // mean nothing.
    const enterprise::demo::DemoOptions options{.seed = 7, .movements = 1500, .endDate = QDate(2024, 6, 28)};
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("demo.db"));
    enterprise::createDatabase(path, {}, QStringLiteral("papel"), enterprise::HashStrength::Minimal);
    enterprise::SqliteConnection lite(path);
    enterprise::demo::DemoGenerator(lite, options).run();
    // A fixture of its own, since the shared one has companies, vehicles and movements that would
    // add to the counts.
    PostgresFixture server;
    const auto target = enterprise::demo::postgresDemoTarget(server.db());
    const enterprise::demo::DemoSummary summary = enterprise::demo::DemoGenerator(*target, options).run();

    for (const char *table :
         {"KERVO_FIS.EMPRESA", "KERVO_VEN.ENTIDADE", "KERVO_VEN.RELACIONAMENTO_ENTIDADE", "KERVO_VEN.TRANSPORTADORA",
          "KERVO_FRO.PROPRIETARIO", "KERVO_FRO.MODELO", "KERVO_FRO.EQUIPAMENTO", "KERVO_RH.FUNCIONARIO",
          "KERVO_PEC.CONTROLE_VEICULO", "KERVO_PEC.PESAGEM"}) {
        const QString name = QString::fromLatin1(table);
        // SQLite has the schema and table in one name with a dot, PostgreSQL has them apart:
        // KERVO_FIS.EMPRESA becomes "KERVO_FIS"."EMPRESA".
        const QString pgName =
            QStringLiteral(R"("%1"."%2")").arg(name.section(QLatin1Char('.'), 0, 0), name.section(QLatin1Char('.'), 1));
        QCOMPARE(server.db().scalar(QStringLiteral("SELECT count(*) FROM ") + pgName).toLongLong(),
                 lite.scalar(QStringLiteral(R"(SELECT count(*) FROM "%1")").arg(name)).toLongLong());
    }
    // SQLite gives dates as day numbers. They are written in the format that to_char uses on the
    // other side, and a null becomes the empty text that a null there also turns into.
    const auto when = [](const QVariant &dayNumber) {
        return dayNumber.isNull()
                   ? QString()
                   : kdb::dateTimeOfDayNumber(dayNumber.toDouble()).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    };
    auto movements = lite.prepare(QStringLiteral(
        R"(SELECT SEQUENCIAL_CONTROLE_VEICULO, PLACA_VEICULO, CODIGO_EMPRESA, DATA_CHEGADA, DATA_SAIDA,
                  MOTORISTA, length(FOTO) FROM "KERVO_PEC.CONTROLE_VEICULO" ORDER BY 1)"));
    // Sorted by the key like the SQLite query, because the rows are compared by position. Of the
    // photo only the length is compared.
    const enterprise::PgRows pg = server.db().query(QStringLiteral(
        R"(SELECT "SEQUENCIAL_CONTROLE_VEICULO", "PLACA_VEICULO", "CODIGO_EMPRESA",
                  to_char("DATA_CHEGADA", 'YYYY-MM-DD HH24:MI:SS'), to_char("DATA_SAIDA", 'YYYY-MM-DD HH24:MI:SS'),
                  "MOTORISTA", length("FOTO") FROM "KERVO_PEC"."CONTROLE_VEICULO" ORDER BY 1)"));
    // Goes by the SQLite rows alone; that PostgreSQL has no more of them was settled by the counts
    // above.
    for (int row = 0; movements.step(); ++row) {
        const QStringList expected{movements.column(0).toString(), movements.column(1).toString(),
                                   movements.column(2).toString(), when(movements.column(3)),
                                   when(movements.column(4)),      movements.column(5).toString(),
                                   movements.column(6).toString()};
        QStringList actual;
        for (int column = 0; column < 7; ++column)
            actual.append(pg.value(row, column).toString());
        QCOMPARE(actual, expected);
    }
    // The generator chooses the keys itself, so it has to move the sequence past them. Otherwise
    // the first movement registered by a program would take a key already in use.
    QCOMPARE(server.db().scalar(QStringLiteral(R"(SELECT nextval('"KERVO_PEC"."SQ_CONTROLE_VEICULO"'))")).toLongLong(),
             summary.movements + 1);
}

// kervo-demo --postgres: builds the database once, writes a settings file the host and the
// console can use, keeps every password out of its output and refuses one on its command line.
void TestPostgresDatabase::demoCommand()
{
    QTemporaryDir dir;
    const QString settings = dir.filePath(QStringLiteral("portaria.conf"));
    const QString tag = enterprise::randomSecret(8).toLower();
    const QString database = QStringLiteral("kervo_demo_") + tag;
    const QString user = QStringLiteral("KD_") + tag.toUpper();
    // Runs the program with the same database, user and settings file each time; only the server
    // text and the extra arguments vary. Both output channels are joined, so the searches for
    // passwords cover errors as well. It waits two minutes at most.
    const auto demo = [&](const QString &server, const QStringList &more = {}) {
        QProcess p;
        p.start(qEnvironmentVariable("KERVO_BUILD_BIN") + QStringLiteral("/kervo-demo"),
                QStringList{QStringLiteral("--postgres"), server, QStringLiteral("--database"), database,
                            QStringLiteral("--settings"), settings, QStringLiteral("--user"), user,
                            QStringLiteral("--movements"), QStringLiteral("300")} +
                    more);
        p.waitForFinished(120000);
        return std::pair{p.exitCode(), QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError())};
    };
    // Set before the first run, so a failure halfway is cleaned up too. The database goes first,
    // because PostgreSQL does not drop a role that still has rights in one.
    const auto cleanup = qScopeGuard([&] {
        enterprise::dropPostgresDatabase(PostgresFixture::server(), database);
        PgConnection admin(PostgresFixture::server());
        admin.exec(QStringLiteral("DROP ROLE IF EXISTS ") + admin.quotedIdentifier(user));
    });

    const auto [built, output] = demo(PostgresFixture::server());
    QCOMPARE(built, 0);
    const auto [again, refusal] = demo(PostgresFixture::server());
    // The password is added to the server text itself. The run must stop with exit code 2, unlike
    // the 1 of a database that already exists, and must not repeat the word in its output.
    const auto [inline_, usage] = demo(PostgresFixture::server() + QStringLiteral(" password=segredo"));

    QVERIFY2(output.contains(QStringLiteral("300 movements")), qPrintable(output));
    QFile file(settings);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The file holds two passwords, so neither the group nor others may read it. The mask leaves
    // just those two bits, and both have to be off.
    QCOMPARE(file.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QVERIFY(lines.contains(QStringLiteral("DRIVER=POSTGRES")));
    QVERIFY(lines.contains(QStringLiteral("DATABASE NAME=") + database));
    QVERIFY(lines.contains(QStringLiteral("USER NAME=") + user));
    for (const QString &line : lines)
        if (line.contains(QLatin1String("PASSWORD=")))
            QVERIFY2(!output.contains(line.section(QLatin1Char('='), 1)), "a password was printed");
    QCOMPARE(again, 1);
    QVERIFY2(refusal.contains(QLatin1String("--force")), qPrintable(refusal));
    QCOMPARE(inline_, 2);
    QVERIFY(!usage.contains(QLatin1String("segredo")));
    // The user of the file logs on and takes the role with the file's passwords.
    const auto value = [&](const char *name) {
        for (const QString &line : lines)
            if (line.section(QLatin1Char('='), 0, 0) == QLatin1String(name))
                return line.section(QLatin1Char('='), 1);
        return QString();
    };
    PgConnection session(PostgresFixture::server(), database, user, value("PASSWORD"));
    session.query(QStringLiteral("SELECT ora.set_role('KERVO_USER', $1)"), {value("ROLE PASSWORD")});
    // Still 300 after three runs: the two refused ones added nothing to the database.
    QCOMPARE(session.scalar(QStringLiteral(R"(SELECT count(*) FROM "KERVO_PEC"."CONTROLE_VEICULO")")).toInt(), 300);
}

QTEST_MAIN(TestPostgresDatabase)
#include "tst_postgres.moc"
