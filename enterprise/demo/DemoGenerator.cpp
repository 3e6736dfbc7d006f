#include "enterprise/demo/DemoGenerator.h"

#include "enterprise/DayNumber.h"
#include "enterprise/demo/DemoCatalog.h"
#include "enterprise/demo/DemoPictures.h"
#include "enterprise/EnterpriseNames.h"
#include "enterprise/SqliteConnection.h"

#include <algorithm>

namespace enterprise::demo {

namespace {

// Role types of entities; the ids differ from the codes, as in the enterprise system.
struct EntityType
{
    int id;
    int code;
    const char *description;
};
const EntityType kEntityTypes[] = {{101, 1, "CLIENTE"},
                                   {102, 2, "FORNECEDOR"},
                                   {103, 3, "TRANSPORTADORA"},
                                   {105, 5, "FUNCIONÁRIO"},
                                   {107, kDriverEntityTypeCode, "MOTORISTA"}};

constexpr qint64 kFirstVehicle = 1001;
constexpr qint64 kFirstEmployee = 101;
constexpr qint64 kDayMinutes = 1440;
constexpr qint64 kMovementsPerDay = 300;
constexpr qint64 kProgressStep = 50000;

QString stripped(const QString &plate)
{
    return QString(plate).remove(QLatin1Char(' '));
}

QString toggledBlank(const QString &plate)
{
    return plate.contains(QLatin1Char(' ')) ? stripped(plate)
                                            : plate.left(3) + QLatin1Char(' ') + plate.mid(3);
}

template <typename T>
void bindOptional(SqliteStatement &stmt, int index, const std::optional<T> &value)
{
    if (value)
        stmt.bindInt(index, *value);
    else
        stmt.bindNull(index);
}

} // namespace

struct DemoGenerator::Movement
{
    qint64 sequence = 0;
    QString plate;
    QString tractorPlate;
    std::optional<qint64> vehicle;
    std::optional<qint64> company;
    qint64 arrival = 0; // minutes from the start of the span
    std::optional<qint64> entry;
    std::optional<qint64> exit;
    std::optional<qint64> kmArrival;
    std::optional<qint64> kmExit;
    std::optional<qint64> driverCode;
    QString driverName;
    QString destination;
    QString reason;
    std::optional<qint64> expectedReturn;
    std::optional<qint64> costObject;
    QString createdBy;
    QByteArray photo;
    QString photoFile;
};

DemoGenerator::DemoGenerator(SqliteConnection &db, DemoOptions options)
    : m_db(db), m_options(std::move(options)), m_random(m_options.seed)
{
    if (!m_options.endDate.isValid())
        m_options.endDate = QDate::currentDate();
    // A large plant's gate sees about 300 movements a day, whatever the size asked for: a
    // million covers some nine years, and a day holds as many movements at every size.
    m_spanMinutes = std::max<qint64>(1, (m_options.movements + kMovementsPerDay - 1) / kMovementsPerDay) *
                    kDayMinutes;
}

DemoSummary DemoGenerator::run()
{
    m_db.exec(QStringLiteral("PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF; BEGIN"));
    writeCompanies();
    writeEntityTypes();
    writeCarriersAndOwners();
    writeCatalogue();
    writeFleet();
    writeEmployees();
    writeMovements();
    writeSequence();
    // Statistics, so the planner picks the gatehouse's indexes as the plant grows.
    m_db.exec(QStringLiteral("ANALYZE"));
    // The plant runs in write-ahead-log mode, as every enterprise database does.
    m_db.exec(QStringLiteral("COMMIT; PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL"));
    return m_summary;
}

void DemoGenerator::writeCompanies()
{
    SqliteStatement insert = m_db.prepare(QStringLiteral(
        R"(INSERT INTO "KERVO_FIS.EMPRESA" (CODIGO_EMPRESA, RAZAO_SOCIAL, NOME_FANTASIA, CNPJ,
                                            CIDADE, UF, LOGOTIPO)
           VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7))"));
    SqliteStatement grant = m_db.prepare(QStringLiteral(
        R"(INSERT INTO "KERVO.USUARIO_EMPRESA" (NOME_USUARIO, CODIGO_EMPRESA) VALUES (?1, ?2))"));
    for (const DemoCompany &c : DemoCatalog::companies()) {
        insert.bindInt(1, c.code);
        insert.bindText(2, c.name);
        insert.bindText(3, c.tradeName);
        insert.bindText(4, cnpj());
        insert.bindText(5, c.city);
        insert.bindText(6, c.state);
        insert.bindBlob(7,
                        c.colour.isValid() ? DemoPictures::logo(c.name, c.colour) : QByteArray());
        insert.execute();
        // The demo user works with the first plants only, so the company list is filtered.
        if (c.code <= 3 && !m_options.user.isEmpty()) {
            grant.bindText(1, m_options.user.toUpper());
            grant.bindInt(2, c.code);
            grant.execute();
        }
        ++m_summary.companies;
    }
}

void DemoGenerator::writeEntityTypes()
{
    SqliteStatement insert = m_db.prepare(QStringLiteral(
        R"(INSERT INTO "KERVO_VEN.TIPO_ENTIDADE" (ID_TIPO_ENTIDADE, CODIGO_TIPO_ENTIDADE, DESCRICAO)
           VALUES (?1, ?2, ?3))"));
    for (const EntityType &t : kEntityTypes) {
        insert.bindInt(1, t.id);
        insert.bindInt(2, t.code);
        insert.bindText(3, QString::fromUtf8(t.description));
        insert.execute();
    }
}

qint64 DemoGenerator::writeEntity(const QString &name, const QString &document,
                                  const char *personKind)
{
    SqliteStatement insert = m_db.prepare(QStringLiteral(
        R"(INSERT INTO "KERVO_VEN.ENTIDADE" (ID_ENTIDADE, NOME, CPF_CNPJ, TIPO_PESSOA, DATA_CADASTRO)
           VALUES (?1, ?2, ?3, ?4, ?5))"));
    const qint64 id = m_nextEntity++;
    insert.bindInt(1, id);
    insert.bindText(2, name);
    insert.bindText(3, document);
    insert.bindText(4, QString::fromLatin1(personKind));
    insert.bindDouble(5, toDayNumber(m_options.endDate.addDays(-m_random.between(400, 4000))));
    insert.execute();
    return id;
}

void DemoGenerator::writeRole(qint64 entity, int typeCode)
{
    SqliteStatement insert = m_db.prepare(QStringLiteral(
        R"(INSERT INTO "KERVO_VEN.RELACIONAMENTO_ENTIDADE" (ID_ENTIDADE, ID_TIPO_ENTIDADE)
           SELECT ?1, ID_TIPO_ENTIDADE FROM "KERVO_VEN.TIPO_ENTIDADE" WHERE CODIGO_TIPO_ENTIDADE = ?2)"));
    insert.bindInt(1, entity);
    insert.bindInt(2, typeCode);
    insert.execute();
}

void DemoGenerator::writeCarriersAndOwners()
{
    SqliteStatement carrier = m_db.prepare(QStringLiteral(
        R"(INSERT INTO "KERVO_VEN.TRANSPORTADORA" (CODIGO_TRANSPORTADORA, CGC, RAZAO_SOCIAL, ID_ENTIDADE, ANTT)
           VALUES (?1, ?2, ?3, ?4, ?5))"));
    SqliteStatement owner = m_db.prepare(QStringLiteral(
        R"(INSERT INTO "KERVO_FRO.PROPRIETARIO" (CODIGO_PROPRIETARIO, NOME, CNPJ_CPF) VALUES (?1, ?2, ?3))"));
    const auto addOwner = [&](qint64 code, const QString &name, const QString &document) {
        owner.bindInt(1, code);
        owner.bindText(2, name.toUpper());
        owner.bindText(3, document);
        owner.execute();
        m_ownerCodes.append(code);
    };
    // The plants own part of the fleet themselves.
    for (const DemoCompany &c : DemoCatalog::companies())
        addOwner(c.code, c.name, cnpj());
    const QList<QString> &carriers = DemoCatalog::carrierNames();
    for (int i = 0; i < carriers.size(); ++i) {
        const QString document = cnpj();
        const qint64 entity = writeEntity(carriers.at(i).toUpper(), document, "J");
        writeRole(entity, 3);
        carrier.bindInt(1, i + 1);
        carrier.bindText(2, document);
        carrier.bindText(3, carriers.at(i).toUpper());
        carrier.bindInt(4, entity);
        carrier.bindText(5, QString::number(m_random.between(10000000, 99999999)));
        carrier.execute();
        addOwner(101 + i, carriers.at(i), document);
    }
    // Self-employed truck owners: no carrier row matches their tax number.
    for (int i = 0; i < 10; ++i)
        addOwner(201 + i, personName(), cpf());
}

void DemoGenerator::writeCatalogue()
{
    SqliteStatement brand = m_db.prepare(QStringLiteral(
        R"(INSERT INTO "KERVO_FRO.MARCA" (CODIGO_MARCA, DESCRICAO_MARCA)
           SELECT (SELECT coalesce(max(CODIGO_MARCA), 0) + 1 FROM "KERVO_FRO.MARCA"), ?1
            WHERE NOT EXISTS (SELECT 1 FROM "KERVO_FRO.MARCA" WHERE DESCRICAO_MARCA = ?1))"));
    SqliteStatement type = m_db.prepare(QStringLiteral(
        R"(INSERT INTO "KERVO_FRO.TIPO_EQUIPAMENTO" (CODIGO_TIPO_EQUIPAMENTO, DESCRICAO_TIPO)
           SELECT (SELECT coalesce(max(CODIGO_TIPO_EQUIPAMENTO), 0) + 1 FROM "KERVO_FRO.TIPO_EQUIPAMENTO"), ?1
            WHERE NOT EXISTS (SELECT 1 FROM "KERVO_FRO.TIPO_EQUIPAMENTO" WHERE DESCRICAO_TIPO = ?1))"));
    SqliteStatement model = m_db.prepare(QStringLiteral(
        R"(INSERT INTO "KERVO_FRO.MODELO" (CODIGO_MODELO, CODIGO_MARCA, DESCRICAO_MODELO)
           SELECT ?1, CODIGO_MARCA, ?3 FROM "KERVO_FRO.MARCA" WHERE DESCRICAO_MARCA = ?2)"));
    const QList<DemoModel> &models = DemoCatalog::models();
    for (int i = 0; i < models.size(); ++i) {
        brand.bindText(1, models.at(i).brand);
        brand.execute();
        type.bindText(1, models.at(i).type);
        type.execute();
        model.bindInt(1, i + 1);
        model.bindText(2, models.at(i).brand);
        model.bindText(3, models.at(i).model);
        model.execute();
        m_modelCodes.append(i + 1);
    }
}

void DemoGenerator::writeFleet()
{
    SqliteStatement insert = m_db.prepare(QStringLiteral(
        R"(INSERT INTO "KERVO_FRO.EQUIPAMENTO" (CODIGO_EQUIPAMENTO, NUMERO_PLACA, CODIGO_MODELO,
               CODIGO_TIPO_EQUIPAMENTO, CODIGO_PROPRIETARIO, ANO_FABRICACAO, ATIVO_INATIVO,
               DATA_BAIXA, SITUACAO_BLOQUEIO)
           SELECT ?1, ?2, ?3, T.CODIGO_TIPO_EQUIPAMENTO, ?4, ?5, ?6, ?7, ?8
             FROM "KERVO_FRO.TIPO_EQUIPAMENTO" T WHERE T.DESCRICAO_TIPO = ?9)"));
    const qint64 size = std::clamp<qint64>(30 + m_options.movements / 2000, 30, 1500);
    for (qint64 i = 0; i < size; ++i)
        writeVehicle(insert, kFirstVehicle + i);
}

void DemoGenerator::writeVehicle(SqliteStatement &insert, qint64 code)
{
    const qint64 modelCode = m_random.pick(m_modelCodes);
    const DemoModel &model = DemoCatalog::models().at(modelCode - 1);
    const QString plate = newPlate(m_random.chance(0.4));
    const bool writtenOff = m_random.chance(0.04);
    const bool inactive = writtenOff || m_random.chance(0.05);
    insert.bindInt(1, code);
    insert.bindText(2, plate);
    insert.bindInt(3, modelCode);
    // A few have no owner row, so the vehicle look-ups do not find them.
    if (m_random.chance(0.02))
        insert.bindInt(4, 999);
    else
        insert.bindInt(4, m_random.pick(m_ownerCodes));
    insert.bindInt(5, m_random.between(2008, m_options.endDate.year()));
    insert.bindText(6, inactive ? QStringLiteral("I") : QStringLiteral("A"));
    if (writtenOff)
        insert.bindDouble(7, toDayNumber(m_options.endDate.addDays(-m_random.between(30, 900))));
    else
        insert.bindNull(7);
    insert.bindText(8, m_random.chance(0.06)  ? QStringLiteral("B")
                       : m_random.chance(0.7) ? QStringLiteral("D")
                                              : QString());
    insert.bindText(9, model.type);
    insert.execute();
    if (!inactive)
        m_fleet.append({code, plate, model.type.startsWith(QStringLiteral("CARRETA")),
                        m_random.between(20000, 900000)});
    ++m_summary.vehicles;
}

void DemoGenerator::writeEmployees()
{
    SqliteStatement insert = m_db.prepare(QStringLiteral(
        R"(INSERT INTO "KERVO_RH.FUNCIONARIO" (CODIGO_FUNCIONARIO, NOME, ID_ENTIDADE, CODIGO_EMPRESA,
               CARGO, DATA_ADMISSAO, DATA_DEMISSAO, FOTO, NOME_ARQUIVO_FOTO)
           VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9))"));
    const qint64 size = std::clamp<qint64>(40 + m_options.movements / 5000, 40, 400);
    for (qint64 i = 0; i < size; ++i)
        writeEmployee(insert, kFirstEmployee + i);
    // Self-employed drivers: in the driver role but not on the staff.
    for (int i = 0; i < 5; ++i)
        writeRole(writeEntity(personName().toUpper(), cpf(), "F"), kDriverEntityTypeCode);
}

void DemoGenerator::writeEmployee(SqliteStatement &insert, qint64 code)
{
    const QString name = personName().toUpper();
    const bool driver = m_random.chance(0.45);
    const bool dismissed = m_random.chance(0.1);
    const qint64 entity = writeEntity(name, cpf(), "F");
    writeRole(entity, 5);
    if (driver)
        writeRole(entity, kDriverEntityTypeCode);
    QByteArray photo;
    QString photoFile;
    if (m_random.chance(0.6)) {
        const bool bitmap = code % 2 == 0;
        photo = DemoPictures::photo(name, int(m_random.below(64)), bitmap ? "BMP" : "JPG");
        photoFile = bitmap ? QStringLiteral("FOTO_%1.BMP").arg(code)
                           : QStringLiteral("foto_%1.jpg").arg(code);
    }
    const QDate hired = m_options.endDate.addDays(-m_random.between(60, 6000));
    insert.bindInt(1, code);
    insert.bindText(2, name);
    insert.bindInt(3, entity);
    insert.bindInt(4, m_random.between(1, 4));
    insert.bindText(5,
                    driver ? QStringLiteral("MOTORISTA") : QStringLiteral("AUXILIAR DE PRODUÇÃO"));
    insert.bindDouble(6, toDayNumber(hired));
    if (dismissed)
        insert.bindDouble(7, toDayNumber(hired.addDays(m_random.between(30, 50))));
    else
        insert.bindNull(7);
    insert.bindBlob(8, photo);
    insert.bindText(9, photoFile);
    insert.execute();
    if (driver)
        m_drivers.append({code, name, photo, photoFile});
    ++m_summary.employees;
    m_summary.drivers += driver ? 1 : 0;
}

void DemoGenerator::writeMovements()
{
    SqliteStatement insert = m_db.prepare(QStringLiteral(
        R"(INSERT INTO "KERVO_PEC.CONTROLE_VEICULO" (SEQUENCIAL_CONTROLE_VEICULO, PLACA_VEICULO,
               PLACA_CAVALO, CODIGO_VEICULO, CODIGO_EMPRESA, DATA_CHEGADA, KM_CHEGADA, DATA_ENTRADA,
               DATA_SAIDA, KM_SAIDA, CODIGO_MOTORISTA, MOTORISTA, DESTINO, MOTIVO, PREVISAO_RETORNO,
               CODIGO_OBJETO_CUSTO, DATA_CRIACAO, USUARIO_CRIACAO, FOTO, NOME_ARQUIVO_FOTO)
           VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, ?18,
                   ?19, ?20))"));
    SqliteStatement weighing = m_db.prepare(QStringLiteral(
        R"(INSERT INTO "KERVO_PEC.PESAGEM" (ID_PESAGEM, SEQUENCIAL_CONTROLE_VEICULO, CODIGO_EMPRESA,
               DATA_PESAGEM, PLACA_VEICULO, PESO_ENTRADA, PESO_SAIDA)
           VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7))"));
    // Visitors come back: their plates are drawn from a pool that grows with the traffic.
    const qint64 pool = std::max<qint64>(50, m_options.movements / 20);
    for (qint64 i = 0; i < pool; ++i)
        m_visitorPlates.append(newPlate(m_random.chance(0.5)));
    for (qint64 sequence = 1; sequence <= m_options.movements; ++sequence) {
        const Movement m = nextMovement(sequence);
        insertMovement(insert, m);
        writeWeighings(weighing, m);
        if (m_progress && (sequence % kProgressStep == 0 || sequence == m_options.movements))
            m_progress(sequence, m_options.movements);
    }
}

DemoGenerator::Movement DemoGenerator::nextMovement(qint64 sequence)
{
    Movement m;
    m.sequence = sequence;
    chooseVehicle(m);
    chooseTimes(m, sequence);
    chooseDriver(m);
    m.destination = m_random.pick(DemoCatalog::destinations());
    m.reason = m_random.pick(DemoCatalog::reasons());
    if (m_random.chance(0.2))
        m.expectedReturn = m.arrival + m_random.between(4 * 60, 72 * 60);
    if (m_random.chance(0.3))
        m.costObject = m_random.between(1100, 1199);
    m.createdBy = m_random.pick(DemoCatalog::gateUsers());
    return m;
}

void DemoGenerator::chooseVehicle(Movement &m)
{
    static const int companyWeights[] = {45, 25, 15, 10, 5};
    qint64 roll = m_random.below(100);
    m.company = 1;
    for (int code = 0; roll >= companyWeights[code]; ++code) {
        roll -= companyWeights[code];
        m.company = code + 2;
    }
    if (!m_fleet.isEmpty() && m_random.chance(0.55)) {
        Vehicle &v = m_fleet[m_random.below(m_fleet.size())];
        m.vehicle = v.code;
        // The gate does not always type a fleet plate the way the register keeps it.
        m.plate = m_random.chance(0.1) ? toggledBlank(v.plate) : v.plate;
        m.kmArrival = v.odometer;
        v.odometer += m_random.between(5, 900);
        m.kmExit = v.odometer;
        if (v.trailer)
            m.tractorPlate = m_random.pick(m_fleet).plate;
        return;
    }
    m.plate = m_random.pick(m_visitorPlates);
    if (m_random.chance(0.4))
        m.tractorPlate = m_random.pick(m_visitorPlates);
    if (m_random.chance(0.4)) {
        m.kmArrival = m_random.between(10000, 990000);
        m.kmExit = *m.kmArrival + m_random.between(0, 30);
    }
    // Old records were kept without a company; they show under every company.
    if (m_random.chance(0.003))
        m.company.reset();
}

void DemoGenerator::chooseTimes(Movement &m, qint64 sequence)
{
    const qint64 step = std::max<qint64>(1, m_spanMinutes / m_options.movements);
    m.arrival = std::min(m_spanMinutes - 1, (sequence - 1) * m_spanMinutes / m_options.movements +
                                                m_random.below(step));
    m.entry = std::min(m_spanMinutes, m.arrival + m_random.between(5, 90));
    const qint64 exit = *m.entry + m_random.between(30, 600);
    const bool forgotten = m_random.chance(0.0002);
    if (exit <= m_spanMinutes && !forgotten) {
        m.exit = exit;
        return;
    }
    // One pending movement per plate: a plate already inside comes in under a fresh one.
    if (m_pendingPlates.contains(stripped(m.plate))) {
        m.vehicle.reset();
        m.plate = newPlate(m_random.chance(0.5));
    }
    m_pendingPlates.insert(stripped(m.plate));
    m.kmExit.reset();
    ++m_summary.pending;
}

void DemoGenerator::chooseDriver(Movement &m)
{
    const double registered = m.vehicle ? 0.75 : 0.15;
    if (!m_drivers.isEmpty() && m_random.chance(registered)) {
        const Driver &d = m_random.pick(m_drivers);
        m.driverCode = d.code;
        m.driverName = d.name;
        if (!d.photo.isEmpty() && m_random.chance(0.01)) {
            m.photo = d.photo;
            m.photoFile = d.photoFile;
        }
        return;
    }
    const QString name = personName();
    m.driverName = m_random.chance(0.5) ? name.toUpper() : name;
}

void DemoGenerator::insertMovement(SqliteStatement &insert, const Movement &m)
{
    const auto bindTime = [&](int index, const std::optional<qint64> &minute) {
        if (minute)
            insert.bindDouble(index, dayNumberAt(*minute));
        else
            insert.bindNull(index);
    };
    insert.bindInt(1, m.sequence);
    insert.bindText(2, m.plate);
    insert.bindText(3, m.tractorPlate.isEmpty() ? QString() : m.tractorPlate);
    bindOptional(insert, 4, m.vehicle);
    bindOptional(insert, 5, m.company);
    bindTime(6, m.arrival);
    bindOptional(insert, 7, m.kmArrival);
    bindTime(8, m.entry);
    bindTime(9, m.exit);
    bindOptional(insert, 10, m.kmExit);
    bindOptional(insert, 11, m.driverCode);
    insert.bindText(12, m.driverName);
    insert.bindText(13, m.destination);
    insert.bindText(14, m.reason);
    bindTime(15, m.expectedReturn);
    bindOptional(insert, 16, m.costObject);
    bindTime(17, m.arrival + 1);
    insert.bindText(18, m.createdBy);
    insert.bindBlob(19, m.photo.isEmpty() ? QByteArray() : m.photo);
    insert.bindText(20, m.photoFile.isEmpty() ? QString() : m.photoFile);
    insert.execute();
    ++m_summary.movements;
}

void DemoGenerator::writeWeighings(SqliteStatement &insert, const Movement &m)
{
    const int count = m_random.chance(0.35) ? (m_random.chance(0.08) ? 2 : 1) : 0;
    // Now and then a weighing is not linked to any movement.
    const bool unlinked = m_random.chance(0.02);
    for (int i = 0; i < count + (unlinked ? 1 : 0); ++i) {
        insert.bindInt(1, m_nextWeighing++);
        if (i < count)
            insert.bindInt(2, m.sequence);
        else
            insert.bindNull(2);
        bindOptional(insert, 3, m.company);
        insert.bindDouble(4, dayNumberAt(m.entry.value_or(m.arrival) + 10 + 30 * i));
        insert.bindText(5, m.plate);
        const qint64 tare = m_random.between(9000, 18000);
        insert.bindInt(6, tare + m_random.between(0, 32000));
        insert.bindInt(7, tare);
        insert.execute();
        ++m_summary.weighings;
    }
}

void DemoGenerator::writeSequence()
{
    SqliteStatement update = m_db.prepare(QStringLiteral(
        R"(UPDATE "KERVO.SEQUENCIA" SET PROXIMO_VALOR = ?1 WHERE NOME_SEQUENCIA = ?2)"));
    update.bindInt(1, m_options.movements + 1);
    update.bindText(2, QString::fromLatin1(kMovementSequence));
    update.execute();
}

QString DemoGenerator::newPlate(bool mercosul)
{
    for (;;) {
        QString letters;
        for (int i = 0; i < 3; ++i)
            letters.append(QChar(char16_t(u'A' + m_random.below(26))));
        const QString digits =
            mercosul ? QStringLiteral("%1%2%3")
                           .arg(m_random.below(10))
                           .arg(QChar(char16_t(u'A' + m_random.below(10))))
                           .arg(m_random.between(0, 99), 2, 10, QLatin1Char('0'))
                     : QStringLiteral("%1").arg(m_random.below(10000), 4, 10, QLatin1Char('0'));
        if (m_usedPlates.contains(letters + digits))
            continue;
        m_usedPlates.insert(letters + digits);
        // Some plates were typed with a blank between letters and digits.
        return letters + (m_random.chance(0.15) ? QStringLiteral(" ") : QString()) + digits;
    }
}

QString DemoGenerator::personName()
{
    return QStringLiteral("%1 %2 %3")
        .arg(m_random.pick(DemoCatalog::firstNames()), m_random.pick(DemoCatalog::surnames()),
             m_random.pick(DemoCatalog::surnames()));
}

QString DemoGenerator::cpf()
{
    return QStringLiteral("%1.%2.%3-%4")
        .arg(m_random.below(1000), 3, 10, QLatin1Char('0'))
        .arg(m_random.below(1000), 3, 10, QLatin1Char('0'))
        .arg(m_random.below(1000), 3, 10, QLatin1Char('0'))
        .arg(m_random.below(100), 2, 10, QLatin1Char('0'));
}

QString DemoGenerator::cnpj()
{
    return QStringLiteral("%1.%2.%3/0001-%4")
        .arg(m_random.below(100), 2, 10, QLatin1Char('0'))
        .arg(m_random.below(1000), 3, 10, QLatin1Char('0'))
        .arg(m_random.below(1000), 3, 10, QLatin1Char('0'))
        .arg(m_random.below(100), 2, 10, QLatin1Char('0'));
}

double DemoGenerator::dayNumberAt(qint64 minute) const
{
    const qint64 end = qint64(toDayNumber(m_options.endDate)) * kDayMinutes + 17 * 60;
    return double(end - m_spanMinutes + minute) / double(kDayMinutes);
}

} // namespace enterprise::demo
