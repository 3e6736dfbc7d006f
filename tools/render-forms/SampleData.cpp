/*
 * Builds a temporary database for the forms to draw from and hands out open queries over it. The
 * constructor creates the file, fills it through a raw connection with generated movements and
 * three small AMOSTRA_ tables, and only then opens m_database on it. The three query methods go
 * through opened() and give the caller a query it owns. Those queries read tables that the
 * constructor made, so the SampleData has to stay alive while they are in use.
 */
#include "SampleData.h"

#include "enterprise/EnterpriseDb.h"
#include "enterprise/SqliteConnection.h"
#include "enterprise/demo/DemoGenerator.h"

#include <QDateTime>

namespace {

// The insert loop indexes this array directly, so its count of 12 must not exceed the plates here;
// the drivers are taken modulo 6 and repeat.
const char *const plates[] = {"ABC1D23",  "MNO 4521", "QRS8J10",  "BRA2E19", "KLM 7730", "FGH3C44",
                              "TUV 1188", "JKL5B67",  "XYZ 9034", "DEF6A02", "GHI 3315", "PQR4H81"};
const char *const drivers[] = {"JOÃO CARLOS DA SILVA", "MARIA APARECIDA SOUZA", "PEDRO HENRIQUE LIMA",
                               "ANTÔNIO FERREIRA",     "LUCAS MARTINS ROCHA",   "JOSÉ ROBERTO ALVES"};

} // namespace

SampleData::SampleData()
{
    const QString path = m_dir.filePath(QStringLiteral("amostra.db"));
    // Kept in a variable because m_database must log in below with the same password the user is
    // created with.
    const QString password = enterprise::randomSecret(12);
    enterprise::createDatabase(path, {{QStringLiteral("PORTARIA"), password}}, enterprise::randomSecret(12),
                               enterprise::HashStrength::Minimal);
    {
        // The enclosing block ends the prepared statement and then this connection before
        // m_database opens the same file.
        enterprise::SqliteConnection raw(path);
        // A small plant whose last movements arrive today, for the gatehouse screens.
        enterprise::demo::DemoGenerator(
            raw, {.seed = 7, .movements = 3000, .endDate = QDate::currentDate(), .user = QStringLiteral("PORTARIA")})
            .run();
        raw.exec(QStringLiteral(
            "CREATE TABLE AMOSTRA_MOVIMENTO (PLACA_VEICULO VARCHAR2(10), DESC_DATA_CHEGADA DATE, KM_CHEGADA NUMBER,"
            " DESC_DATA_ENTRADA DATE, DESC_DATA_SAIDA DATE, KM_SAIDA NUMBER, NOME_MOTORISTA VARCHAR2(60),"
            " USUARIO_CRIACAO VARCHAR2(30), DATA_CRIACAO DATE);"
            "CREATE TABLE AMOSTRA_EMPRESA (CODIGO_EMPRESA NUMBER, DESCRICAO VARCHAR2(60));"
            "CREATE TABLE AMOSTRA_CRITERIO (ORDEM NUMBER, CONECTOR VARCHAR2(2), CAMPO VARCHAR2(30),"
            " OPERADOR VARCHAR2(15), VALOR1 VARCHAR2(40), VALOR2 VARCHAR2(40));"
            "INSERT INTO AMOSTRA_EMPRESA VALUES (1, 'FRIGORÍFICO SUL - MATRIZ'), (2, 'FRIGORÍFICO SUL - FILIAL NORTE');"
            "INSERT INTO AMOSTRA_CRITERIO VALUES (1, 'E', 'PLACA_VEICULO', 'INICIADO', 'ABC', NULL),"
            " (2, 'E', 'KM_CHEGADA', 'ENTRE', '1000', '250000'), (3, 'OU', 'NOME_MOTORISTA', 'CONTENDO', 'SILVA', "
            "NULL)"));
        // The values go in by position, so the nine placeholders must follow the column order of
        // the CREATE TABLE above.
        auto insert =
            raw.prepare(QStringLiteral("INSERT INTO AMOSTRA_MOVIMENTO VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)"));
        const QDateTime start(QDate(2024, 3, 18), QTime(6, 10));
        for (int i = 0; i < 12; ++i) {
            // Arrivals are 47 minutes apart and the wait grows by a minute per row: for i = 1 the
            // arrival is 06:57, the entry 13 minutes later at 07:10 and the exit 95 minutes after
            // that, at 08:45.
            const QDateTime arrival = start.addSecs(qint64(i) * 47 * 60);
            const QDateTime entry = arrival.addSecs(12 * 60 + i * 60);
            insert.bind(1, QString::fromUtf8(plates[i]));
            insert.bind(2, arrival);
            insert.bind(3, 18250.4 + i * 10873.9);
            insert.bind(4, entry);
            // Rows 0, 3, 6 and 9 get neither exit time nor exit km, so the list also shows
            // vehicles that are still inside.
            insert.bind(5, i % 3 == 0 ? QVariant() : QVariant(entry.addSecs(qint64(95) * 60)));
            insert.bind(6, i % 3 == 0 ? QVariant() : QVariant(18410.0 + i * 10901.3));
            insert.bind(7, QString::fromUtf8(drivers[i % 6]));
            insert.bind(8, i % 2 ? QStringLiteral("PORTARIA") : QStringLiteral("VIGILANTE1"));
            insert.bind(9, arrival.addSecs(-120));
            insert.step();
            // SQLite accepts new bindings only after a stepped statement has been reset.
            insert.reset();
        }
    }
    m_database.setDatabaseName(QStringLiteral("Data_Base"));
    m_database.setParams({QStringLiteral("SERVER NAME=") + path, QStringLiteral("USER NAME=PORTARIA"),
                          QStringLiteral("PASSWORD=") + password});
    m_database.open();
}

SampleData::~SampleData()
{
    // The members are destroyed after this body, and m_dir then removes the folder, so the file is
    // closed first.
    m_database.close();
}

namespace {

std::unique_ptr<kdb::Query> opened(const QString &sql)
{
    auto q = std::make_unique<kdb::Query>();
    q->setSql(sql);
    q->setCachedUpdates(true);
    q->open();
    return q;
}

} // namespace

std::unique_ptr<kdb::Query> SampleData::movements()
{
    auto q = opened(QStringLiteral("SELECT * FROM AMOSTRA_MOVIMENTO ORDER BY PLACA_VEICULO"));
    // Works on the fields of the already opened query; 18250.4 is shown with grouped thousands and
    // one decimal.
    for (const char *km : {"KM_CHEGADA", "KM_SAIDA"})
        q->fieldByName(QString::fromLatin1(km)).displayFormat = QStringLiteral("##,###,##0.0");
    return q;
}

std::unique_ptr<kdb::Query> SampleData::companies()
{
    return opened(QStringLiteral("SELECT CODIGO_EMPRESA, DESCRICAO FROM AMOSTRA_EMPRESA ORDER BY CODIGO_EMPRESA"));
}

// ORDEM fixes the row order without being selected. The rows read: plate begins with ABC, and
// arrival km between 1000 and 250000, or driver contains SILVA.
std::unique_ptr<kdb::Query> SampleData::criteria()
{
    return opened(
        QStringLiteral("SELECT CONECTOR, CAMPO, OPERADOR, VALOR1, VALOR2 FROM AMOSTRA_CRITERIO ORDER BY ORDEM"));
}
