// The PostgreSQL text of every fixed statement of the system is valid PostgreSQL: each is
// translated and parsed by PostgreSQL's own parser (libpg_query), no server needed.
#include "gatehouse/MovementStatements.h"
#include "search/SearchStatement.h"

#include "db/DbError.h"
#include "db/OracleDialect.h"

#include <QtTest>

#include <pg_query.h>

using namespace kdb;

// Feeds Oracle text through translate() for the Postgres dialect and hands each resulting
// statement to libpg_query. QtTest calls statementsParse() once for each row that
// statementsParse_data() adds, and one row may translate into several statements. The parser
// judges grammar alone, so a misspelled table or column still passes here.
// parserCatchesBrokenText() checks the helper parseError() itself, with one text it must reject
// and one it must accept.
class TestPostgresText : public QObject
{
    Q_OBJECT

private slots:
    void statementsParse_data();
    void statementsParse();
    void parserCatchesBrokenText();
};

namespace {

// PostgreSQL's parser's complaint, or an empty text when it reads the statement.
QString parseError(const QString &sql)
{
    // pg_query_parse() takes a NUL-terminated char pointer, which QByteArray::constData()
    // supplies.
    const QByteArray utf8 = sql.toUtf8();
    PgQueryParseResult result = pg_query_parse(utf8.constData());
    QString error;
    if (result.error)
        error = QString::fromUtf8(result.error->message) + QStringLiteral(" at %1").arg(result.error->cursorpos);
    // The result belongs to the caller and is freed whether or not the parse failed. The message
    // has to be copied into the QString before this call, because the error it comes from is
    // released here.
    pg_query_free_parse_result(result);
    return error;
}

} // namespace

void TestPostgresText::statementsParse_data()
{
    QTest::addColumn<QString>("oracle");
    using namespace MovementStatements;
    // Lines are joined with real line breaks, so a "--" comment inside a statement ends where its
    // line does. The name becomes the row's tag in the test report.
    const auto add = [](const char *name, const QStringList &lines) { QTest::newRow(name) << lines.join(u'\n'); };
    add("gatehouse list", listQuery());
    add("company list", companyList());
    add("modify movement", modifyStatement());
    add("insert movement", insertStatement());
    add("delete movement", deleteStatement());
    add("check vehicle", confereVeiculo());
    add("open movement", movimentoAberto());
    add("vehicle", consultaVeiculo());
    add("vehicle by plate", consultaVeiculoPlaca());
    add("driver", consultaMotorista());
    add("vehicle lookup", listaVeiculos());
    add("driver lookup", listaMotoristas());
    add("read photograph", leFoto());
    add("store photograph", gravaFoto());
    add("clear photograph", apagaFoto());
    // The lookups' statements around the caller's: searched and sorted by a column.
    const QStringList wrapped = search::wrappedStatement(listaVeiculos().join(u'\n'), QStringLiteral("Código"));
    add("lookup wrapped and sorted", wrapped);
    // The apostrophe in the searched value would end its literal early if it were copied as typed,
    // so this row parses only when the condition line escapes it. The const list is reused by the
    // title sort below, which therefore starts without this condition.
    add("lookup searched", search::withSearchCondition(
                               wrapped, search::conditionLine(QStringLiteral("Descrição"), QStringLiteral("Contendo"),
                                                              QStringLiteral("car'ga"), search::CaseOption::Upper)));
    add("lookup sorted by title", search::withTitleSort(wrapped, QStringLiteral("Placa")));
    // The statements of the boundary, the framework, the filter builder and the accounting
    // report, as they write them.
    add("user rights", {"SELECT NVL(kervo.pkg_kervo.get_NO_INSERT,0) NO_INSERT, "
                        "NVL(kervo.pkg_kervo.get_NO_UPDATE,0) NO_UPDATE, "
                        "NVL(kervo.pkg_kervo.get_NO_DELETE,0) NO_DELETE from DUAL"});
    // PostgreSQL's grammar has no :name placeholders, so this row depends on the translation
    // rewriting the bind.
    add("company name", {"select RAZAO_SOCIAL NOME from KERVO_FIS.EMPRESA WHERE Codigo_Empresa=:empresa"});
    add("company logo",
        {"SELECT LOGOTIPO FROM KERVO_FIS.EMPRESA", " WHERE CODIGO_EMPRESA = KERVO.PKG_KERVO.GET_EMPRESA"});
    add("user", {"select user \"USER\" from dual"});
    add("current company", {"select KERVO.PKG_KERVO.Get_Empresa EMPRESA from dual"});
    add("sequence", {"SELECT KERVO_PEC.SQ_CONTROLE_VEICULO.NEXTVAL SEQUENCIAL FROM DUAL"});
    add("server clock", {"SELECT SYSDATE \"Data\" FROM DUAL"});
    add("session rows", {"select * from kervo.kervo_session where name like '*BDE*%' order by n_value"});
    // A BEGIN ... END block around a call is not a statement in PostgreSQL's SQL grammar; the
    // translation has to unwrap it before parsing.
    add("national settings", {"BEGIN KERVO.SET_NLS_PARAMETERS; END;"});
    add("set company", {"BEGIN KERVO.PKG_KERVO.SET_EMPRESA(:empresa); END;"});
    add("error message", {"select kervo.pkg_erro.mensagem_erro(:1) mensagem from dual"});
    add("record inconsistencies", {"BEGIN  KERVO_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;END;"});
    // Two steps in one block, and a DELETE without FROM, a word that PostgreSQL requires.
    add("clear inconsistencies", {"BEGIN  KERVO_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;  "
                                  "DELETE KERVO_FIS.INCONSISTENCIA_CONTABILIZACAO;END;"});
    add("inconsistencies", {"select i.*, substr(i.descricao_erro, 1, 250) descricao from "
                            "kervo_fis.inconsistencia_contabilizacao i order by i.data, i.especie"});
    add("filter criteria", {"select  rpad(' ',2) conector, rpad(' ',30) campo, rpad(' ',15) operador, "
                            "rpad(' ',40) valor1, rpad(' ',40) valor2 from dual where 1 = 0"});
    // PostgreSQL's SET ROLE has no IDENTIFIED BY part, so this text cannot pass through unchanged.
    // The quoted word also holds an apostrophe, which must not open a literal.
    add("set role", {"SET ROLE KERVO_USER IDENTIFIED BY \"Pw'1\""});
}

void TestPostgresText::statementsParse()
{
    QFETCH(QString, oracle);
    const Translation t = translate(oracle, Dialect::Postgres);
    // Without this check, a translation that yields no statements would skip the loop and pass.
    QVERIFY(!t.statements.empty());
    for (const TranslatedStatement &st : t.statements)
        QVERIFY2(parseError(st.sql).isEmpty(), qPrintable(parseError(st.sql) + QStringLiteral("\n") + st.sql));
}

// The check above can fail: text PostgreSQL reads differently is reported.
void TestPostgresText::parserCatchesBrokenText()
{
    // WHERE with no condition after it is a syntax error.
    QVERIFY(!parseError(QStringLiteral("SELECT * FROM (SELECT 1) WHERE")).isEmpty());
    // $1 needs neither a value nor a type at this stage, so translated statements parse with their
    // parameters unbound.
    QVERIFY(parseError(QStringLiteral("SELECT \"A\" FROM \"K\".\"T\" WHERE \"A\" = $1")).isEmpty());
}

QTEST_GUILESS_MAIN(TestPostgresText)
#include "tst_postgres_text.moc"
