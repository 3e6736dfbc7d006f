/*
 * Fills a demo database with companies, roles, carriers, owners, a vehicle catalogue, a fleet,
 * staff and finally gate movements with their weighings. run() drives the steps in a fixed order,
 * because later ones draw from codes that earlier ones leave in members: owners, models and types
 * feed the fleet, and active vehicles and drivers feed the movements. Rows leave through
 * DemoRowWriter objects obtained from the DemoTarget, with columns bound by position from 1. One
 * random generator, seeded from the options, serves all steps, so an extra draw in one shifts the
 * values of those after it.
 */
#include "enterprise/demo/DemoGenerator.h"

#include "db/DayNumber.h"
#include "enterprise/demo/DemoCatalog.h"
#include "enterprise/demo/DemoPictures.h"
#include "enterprise/EnterpriseNames.h"
#include "enterprise/demo/DemoTarget.h"

#include <QHash>

#include <algorithm>

namespace enterprise::demo {

namespace {

// Role types of entities; the ids differ from the codes, as in the enterprise system.
struct EntityType
{
    // The id is what role rows store; the code is what callers in this class pass, and
    // entityTypeId() translates between them.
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
// Movements between two progress reports.
constexpr qint64 kProgressStep = 50000;

// The form in which plates are compared, since the same plate may be written with or without a
// blank. The copy is needed because remove() changes the string in place.
QString stripped(const QString &plate)
{
    return QString(plate).remove(QLatin1Char(' '));
}

// Gives the other spelling of the same plate: "ABC1234" becomes "ABC 1234" and the reverse. It
// relies on plates starting with three letters.
QString toggledBlank(const QString &plate)
{
    return plate.contains(QLatin1Char(' ')) ? stripped(plate) : plate.left(3) + QLatin1Char(' ') + plate.mid(3);
}

// Binds NULL explicitly when there is no value. The writer is reused from row to row, so every
// column is set each time rather than left to whatever the previous row bound.
template<typename T>
void bindOptional(DemoRowWriter &stmt, int index, const std::optional<T> &value)
{
    if (value)
        stmt.bindInt(index, *value);
    else
        stmt.bindNull(index);
}

// Looks up the id for a role code, such as 103 for code 3. An unknown code gives 0, which is no id
// in the table, so a new role needs an entry there first.
int entityTypeId(int code)
{
    for (const EntityType &t : kEntityTypes)
        if (t.code == code)
            return t.id;
    return 0;
}

} // namespace

// One gate visit, filled in by nextMovement() and its helpers before it is written. Times are
// whole minutes from the start of the span and become day numbers only when bound; an empty
// optional ends up as NULL.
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
    : DemoGenerator(sqliteDemoTarget(db), std::move(options))
{
}

// The caller keeps ownership of the target, which must outlive the generator.
DemoGenerator::DemoGenerator(DemoTarget &target, DemoOptions options)
    : m_target(target), m_options(std::move(options)), m_random(m_options.seed)
{
    init();
}

// Members are initialised in the order of their declaration, so m_ownedTarget has to be declared
// before m_target, and m_options before m_random. The seed is read from m_options because the
// parameter has been moved from by then.
DemoGenerator::DemoGenerator(std::unique_ptr<DemoTarget> target, DemoOptions options)
    : m_ownedTarget(std::move(target)), m_target(*m_ownedTarget), m_options(std::move(options)),
      m_random(m_options.seed)
{
    init();
}

// Defined here, where DemoTarget is a complete type, as deleting the owned target through
// unique_ptr requires.
DemoGenerator::~DemoGenerator() = default;

// Settles the time frame before any row is written. Without a valid end date the data ends today.
// The span is rounded up to whole days: 1000 movements give (1000 + 299) / 300 = 4 days, or 5760
// minutes, and even zero movements give one day.
void DemoGenerator::init()
{
    if (!m_options.endDate.isValid())
        m_options.endDate = QDate::currentDate();
    m_options.endMinute = std::clamp(m_options.endMinute, 0, int(kDayMinutes) - 1);
    // A large plant's gate sees about 300 movements a day, whatever the size asked for: a
    // million covers some nine years, and a day holds as many movements at every size.
    m_spanMinutes = std::max<qint64>(1, (m_options.movements + kMovementsPerDay - 1) / kMovementsPerDay) * kDayMinutes;
}

// Meant for one run per object: the code lists, the id counters and the summary live in members
// and are not reset here. An exception from any step leaves before finish() is called.
DemoSummary DemoGenerator::run()
{
    m_target.begin();
    writeCompanies();
    writeEntityTypes();
    writeCarriersAndOwners();
    writeCatalogue();
    writeFleet();
    // Must come before the movements, which pick their registered drivers from the staff written
    // here.
    writeEmployees();
    writeMovements();
    writeSequence();
    m_target.finish();
    return m_summary;
}

void DemoGenerator::writeCompanies()
{
    const auto insertPtr = m_target.inserter(
        QStringLiteral("KERVO_FIS.EMPRESA"),
        {QStringLiteral("CODIGO_EMPRESA"), QStringLiteral("RAZAO_SOCIAL"), QStringLiteral("NOME_FANTASIA"),
         QStringLiteral("CNPJ"), QStringLiteral("CIDADE"), QStringLiteral("UF"), QStringLiteral("LOGOTIPO")});
    const auto grantPtr = m_target.inserter(QStringLiteral("KERVO.USUARIO_EMPRESA"),
                                            {QStringLiteral("NOME_USUARIO"), QStringLiteral("CODIGO_EMPRESA")});
    DemoRowWriter &insert = *insertPtr;
    DemoRowWriter &grant = *grantPtr;
    for (const DemoCompany &c : DemoCatalog::companies()) {
        insert.bindInt(1, c.code);
        insert.bindText(2, c.name);
        insert.bindText(3, c.tradeName);
        insert.bindText(4, cnpj());
        insert.bindText(5, c.city);
        insert.bindText(6, c.state);
        // Without a valid colour no picture is drawn and a null QByteArray is passed.
        insert.bindBlob(7, c.colour.isValid() ? DemoPictures::logo(c.name, c.colour) : QByteArray());
        insert.execute();
        // The demo user works with the first plants only, so the company list is filtered.
        if (c.code <= 3 && !m_options.user.isEmpty()) {
            // Stored in upper case, whatever the case in the options. An empty user gets no grants
            // at all.
            grant.bindText(1, m_options.user.toUpper());
            grant.bindInt(2, c.code);
            grant.execute();
        }
        ++m_summary.companies;
    }
}

void DemoGenerator::writeEntityTypes()
{
    const auto insert = m_target.inserter(
        QStringLiteral("KERVO_VEN.TIPO_ENTIDADE"),
        {QStringLiteral("ID_TIPO_ENTIDADE"), QStringLiteral("CODIGO_TIPO_ENTIDADE"), QStringLiteral("DESCRICAO")});
    for (const EntityType &t : kEntityTypes) {
        insert->bindInt(1, t.id);
        insert->bindInt(2, t.code);
        insert->bindText(3, QString::fromUtf8(t.description));
        insert->execute();
    }
}

// Writes a person or firm and returns its new id, which callers need for the role, carrier or
// employee row that refers to it. The writer is created on first use and kept in a member, because
// carriers, employees and self-employed drivers all come through here in different steps.
qint64 DemoGenerator::writeEntity(const QString &name, const QString &document, const char *personKind)
{
    if (!m_entityWriter)
        m_entityWriter =
            m_target.inserter(QStringLiteral("KERVO_VEN.ENTIDADE"),
                              {QStringLiteral("ID_ENTIDADE"), QStringLiteral("NOME"), QStringLiteral("CPF_CNPJ"),
                               QStringLiteral("TIPO_PESSOA"), QStringLiteral("DATA_CADASTRO")});
    DemoRowWriter &insert = *m_entityWriter;
    const qint64 id = m_nextEntity++;
    insert.bindInt(1, id);
    insert.bindText(2, name);
    insert.bindText(3, document);
    insert.bindText(4, QString::fromLatin1(personKind));
    // Registered between 400 and 4000 days before the end date.
    insert.bindDate(5, kdb::dayNumberOf(m_options.endDate.addDays(-m_random.between(400, 4000))));
    insert.execute();
    return id;
}

// Gives an existing entity one role. An entity may hold several: a driver on the staff gets two
// rows, one as employee and one as driver.
void DemoGenerator::writeRole(qint64 entity, int typeCode)
{
    if (!m_roleWriter)
        m_roleWriter = m_target.inserter(QStringLiteral("KERVO_VEN.RELACIONAMENTO_ENTIDADE"),
                                         {QStringLiteral("ID_ENTIDADE"), QStringLiteral("ID_TIPO_ENTIDADE")});
    m_roleWriter->bindInt(1, entity);
    m_roleWriter->bindInt(2, entityTypeId(typeCode));
    m_roleWriter->execute();
}

// Fills m_ownerCodes, from which the fleet draws its owners. Three separate ranges keep the codes
// apart: 1 to 5 for the companies, from 101 for the carriers and from 201 for the self-employed.
void DemoGenerator::writeCarriersAndOwners()
{
    const auto carrierPtr =
        m_target.inserter(QStringLiteral("KERVO_VEN.TRANSPORTADORA"),
                          {QStringLiteral("CODIGO_TRANSPORTADORA"), QStringLiteral("CGC"),
                           QStringLiteral("RAZAO_SOCIAL"), QStringLiteral("ID_ENTIDADE"), QStringLiteral("ANTT")});
    const auto ownerPtr =
        m_target.inserter(QStringLiteral("KERVO_FRO.PROPRIETARIO"),
                          {QStringLiteral("CODIGO_PROPRIETARIO"), QStringLiteral("NOME"), QStringLiteral("CNPJ_CPF")});
    DemoRowWriter &carrier = *carrierPtr;
    DemoRowWriter &owner = *ownerPtr;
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
        // Drawn once and used for the entity, the carrier and the owner row, so that the three can
        // be matched by tax number.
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

// Derives brands, types and models from one flat list. VOLVO, SCANIA and MERCEDES-BENZ get brand
// codes 1, 2 and 3; ATEGO 2430, fifth in the list, becomes model 5 and reuses brand 3 without a
// second brand row. Type codes are kept in a member because writeVehicle() needs them again, while
// brand codes matter only here.
void DemoGenerator::writeCatalogue()
{
    const auto brand = m_target.inserter(QStringLiteral("KERVO_FRO.MARCA"),
                                         {QStringLiteral("CODIGO_MARCA"), QStringLiteral("DESCRICAO_MARCA")});
    const auto type = m_target.inserter(QStringLiteral("KERVO_FRO.TIPO_EQUIPAMENTO"),
                                        {QStringLiteral("CODIGO_TIPO_EQUIPAMENTO"), QStringLiteral("DESCRICAO_TIPO")});
    const auto model = m_target.inserter(
        QStringLiteral("KERVO_FRO.MODELO"),
        {QStringLiteral("CODIGO_MODELO"), QStringLiteral("CODIGO_MARCA"), QStringLiteral("DESCRICAO_MODELO")});
    // Brands and types are numbered in the order they first appear.
    QHash<QString, qint64> brandCodes;
    const QList<DemoModel> &models = DemoCatalog::models();
    for (int i = 0; i < models.size(); ++i) {
        const DemoModel &m = models.at(i);
        if (!brandCodes.contains(m.brand)) {
            // The size is read before the insertion takes place, so the first brand gets 1.
            brandCodes.insert(m.brand, brandCodes.size() + 1);
            brand->bindInt(1, brandCodes.value(m.brand));
            brand->bindText(2, m.brand);
            brand->execute();
        }
        if (!m_typeCodes.contains(m.type)) {
            m_typeCodes.insert(m.type, m_typeCodes.size() + 1);
            type->bindInt(1, m_typeCodes.value(m.type));
            type->bindText(2, m.type);
            type->execute();
        }
        model->bindInt(1, i + 1);
        model->bindInt(2, brandCodes.value(m.brand));
        model->bindText(3, m.model);
        model->execute();
        m_modelCodes.append(i + 1);
    }
}

// The fleet grows by one vehicle per 2000 movements, from 30 up to 1500: a million movements give
// 30 + 500 = 530 vehicles.
void DemoGenerator::writeFleet()
{
    const auto insert = m_target.inserter(
        QStringLiteral("KERVO_FRO.EQUIPAMENTO"),
        {QStringLiteral("CODIGO_EQUIPAMENTO"), QStringLiteral("NUMERO_PLACA"), QStringLiteral("CODIGO_MODELO"),
         QStringLiteral("CODIGO_PROPRIETARIO"), QStringLiteral("ANO_FABRICACAO"), QStringLiteral("ATIVO_INATIVO"),
         QStringLiteral("DATA_BAIXA"), QStringLiteral("SITUACAO_BLOQUEIO"), QStringLiteral("CODIGO_TIPO_EQUIPAMENTO")});
    const qint64 size = std::clamp<qint64>(30 + m_options.movements / 2000, 30, 1500);
    for (qint64 i = 0; i < size; ++i)
        writeVehicle(*insert, kFirstVehicle + i);
}

// Writes one vehicle and, if it is active, adds it to m_fleet, the pool that movements draw from.
// Inactive vehicles stay in the register and are counted in the summary but are not picked for
// visits.
void DemoGenerator::writeVehicle(DemoRowWriter &insert, qint64 code)
{
    const qint64 modelCode = m_random.pick(m_modelCodes);
    // Works because writeCatalogue() numbers the models by position plus one.
    const DemoModel &model = DemoCatalog::models().at(modelCode - 1);
    const QString plate = newPlate(m_random.chance(0.4));
    const bool writtenOff = m_random.chance(0.04);
    // A vehicle written off is always inactive; of the others, 5 in 100 are inactive without a
    // write-off date.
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
        insert.bindDate(7, kdb::dayNumberOf(m_options.endDate.addDays(-m_random.between(30, 900))));
    else
        insert.bindNull(7);
    // The second draw happens only if the first fails, so about 6% get B, 66% (0.94 × 0.7) get D
    // and the remaining 28% a null string.
    insert.bindText(8, m_random.chance(0.06)  ? QStringLiteral("B")
                       : m_random.chance(0.7) ? QStringLiteral("D")
                                              : QString());
    insert.bindInt(9, m_typeCodes.value(model.type));
    insert.execute();
    if (!inactive)
        m_fleet.append(
            {code, plate, model.type.startsWith(QStringLiteral("CARRETA")), m_random.between(20000, 900000)});
    ++m_summary.vehicles;
}

// Staff grows by one per 5000 movements, from 40 up to 400: a million movements give 40 + 200 =
// 240.
void DemoGenerator::writeEmployees()
{
    const auto insert = m_target.inserter(
        QStringLiteral("KERVO_RH.FUNCIONARIO"),
        {QStringLiteral("CODIGO_FUNCIONARIO"), QStringLiteral("NOME"), QStringLiteral("ID_ENTIDADE"),
         QStringLiteral("CODIGO_EMPRESA"), QStringLiteral("CARGO"), QStringLiteral("DATA_ADMISSAO"),
         QStringLiteral("DATA_DEMISSAO"), QStringLiteral("FOTO"), QStringLiteral("NOME_ARQUIVO_FOTO")});
    const qint64 size = std::clamp<qint64>(40 + m_options.movements / 5000, 40, 400);
    for (qint64 i = 0; i < size; ++i)
        writeEmployee(*insert, kFirstEmployee + i);
    // Self-employed drivers: in the driver role but not on the staff.
    for (int i = 0; i < 5; ++i)
        writeRole(writeEntity(personName().toUpper(), cpf(), "F"), kDriverEntityTypeCode);
}

// Writes the entity and its roles first, because the employee row carries the entity's id. Drivers
// are also remembered in m_drivers, together with their photo, for chooseDriver().
void DemoGenerator::writeEmployee(DemoRowWriter &insert, qint64 code)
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
        // Even codes get a BMP and odd ones a JPG, so both formats occur, and the file name
        // follows the format. Without a photo both the picture and the name stay null.
        const bool bitmap = code % 2 == 0;
        photo = DemoPictures::photo(name, int(m_random.below(64)), bitmap ? "BMP" : "JPG");
        photoFile = bitmap ? QStringLiteral("FOTO_%1.BMP").arg(code) : QStringLiteral("foto_%1.jpg").arg(code);
    }
    // Hired at least 60 days before the end date, while a dismissal follows 30 to 50 days after
    // hiring, so it falls at least 10 days before the end.
    const QDate hired = m_options.endDate.addDays(-m_random.between(60, 6000));
    insert.bindInt(1, code);
    insert.bindText(2, name);
    insert.bindInt(3, entity);
    insert.bindInt(4, m_random.between(1, 4));
    insert.bindText(5, driver ? QStringLiteral("MOTORISTA") : QStringLiteral("AUXILIAR DE PRODUÇÃO"));
    insert.bindDate(6, kdb::dayNumberOf(hired));
    if (dismissed)
        insert.bindDate(7, kdb::dayNumberOf(hired.addDays(m_random.between(30, 50))));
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
    // The order of these names must match the positions 1 to 20 bound in insertMovement();
    // likewise the weighing columns and writeWeighings().
    const auto insertPtr =
        m_target.inserter(QStringLiteral("KERVO_PEC.CONTROLE_VEICULO"),
                          QStringLiteral("SEQUENCIAL_CONTROLE_VEICULO PLACA_VEICULO PLACA_CAVALO CODIGO_VEICULO "
                                         "CODIGO_EMPRESA DATA_CHEGADA KM_CHEGADA DATA_ENTRADA DATA_SAIDA KM_SAIDA "
                                         "CODIGO_MOTORISTA MOTORISTA DESTINO MOTIVO PREVISAO_RETORNO "
                                         "CODIGO_OBJETO_CUSTO DATA_CRIACAO USUARIO_CRIACAO FOTO NOME_ARQUIVO_FOTO")
                              .split(QLatin1Char(' ')));
    const auto weighingPtr =
        m_target.inserter(QStringLiteral("KERVO_PEC.PESAGEM"),
                          QStringLiteral("ID_PESAGEM SEQUENCIAL_CONTROLE_VEICULO CODIGO_EMPRESA DATA_PESAGEM "
                                         "PLACA_VEICULO PESO_ENTRADA PESO_SAIDA")
                              .split(QLatin1Char(' ')));
    DemoRowWriter &insert = *insertPtr;
    DemoRowWriter &weighing = *weighingPtr;
    // Visitors come back: their plates are drawn from a pool that grows with the traffic.
    const qint64 pool = std::max<qint64>(50, m_options.movements / 20);
    for (qint64 i = 0; i < pool; ++i)
        m_visitorPlates.append(newPlate(m_random.chance(0.5)));
    for (qint64 sequence = 1; sequence <= m_options.movements; ++sequence) {
        const Movement m = nextMovement(sequence);
        insertMovement(insert, m);
        writeWeighings(weighing, m);
        // Reports at each multiple of the step and at the end: 120000 movements report at 50000,
        // 100000 and 120000.
        if (m_progress && (sequence % kProgressStep == 0 || sequence == m_options.movements))
            m_progress(sequence, m_options.movements);
    }
}

// The order of the helpers matters. chooseTimes() needs the plate set by chooseVehicle() and may
// replace it and drop the vehicle, and chooseDriver() then looks at whether a vehicle is still
// there.
DemoGenerator::Movement DemoGenerator::nextMovement(qint64 sequence)
{
    Movement m;
    m.sequence = sequence;
    chooseVehicle(m);
    chooseTimes(m, sequence);
    chooseDriver(m);
    m.destination = m_random.pick(DemoCatalog::destinations());
    m.reason = m_random.pick(DemoCatalog::reasons());
    // Expected back 4 to 72 hours after arrival, in minutes, which may lie beyond the end of the
    // span.
    if (m_random.chance(0.2))
        m.expectedReturn = m.arrival + m_random.between(std::int64_t(4) * 60, std::int64_t(72) * 60);
    if (m_random.chance(0.3))
        m.costObject = m_random.between(1100, 1199);
    m.createdBy = m_random.pick(DemoCatalog::gateUsers());
    return m;
}

// Picks the company by weight, then either a fleet vehicle (55%) or a visitor plate. A fleet visit
// returns early, so it always has a company and odometer readings; a visitor has readings in 40%
// of cases.
void DemoGenerator::chooseVehicle(Movement &m)
{
    // Percentages for company codes 1 to 5. They must add up to 100, or the loop below could run
    // past the array. A roll of 72 passes 45 (27 left) and 25 (2 left) and stops at 15, which
    // gives company 3.
    static const int companyWeights[] = {45, 25, 15, 10, 5};
    qint64 roll = m_random.below(100);
    m.company = 1;
    for (int code = 0; roll >= companyWeights[code]; ++code) {
        roll -= companyWeights[code];
        m.company = code + 2;
    }
    if (!m_fleet.isEmpty() && m_random.chance(0.55)) {
        // Taken by reference so that the new odometer reading stays with the vehicle. Its next
        // visit arrives with the reading of this exit, and since movements are made in time order
        // the readings never fall.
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

// Spreads arrivals evenly and decides whether the vehicle has left. With 1000 movements in 5760
// minutes the step is 5: the first arrives in minutes 0 to 4, the second in 5 to 9, so sequence
// numbers follow arrival time.
void DemoGenerator::chooseTimes(Movement &m, qint64 sequence)
{
    const qint64 step = std::max<qint64>(1, m_spanMinutes / m_options.movements);
    m.arrival =
        std::min(m_spanMinutes - 1, (sequence - 1) * m_spanMinutes / m_options.movements + m_random.below(step));
    m.entry = std::min(m_spanMinutes, m.arrival + m_random.between(5, 90));
    // An exit that would fall after the end of the span has not happened yet, so the movement
    // stays pending. That affects arrivals in roughly the last 690 minutes (90 + 600), besides the
    // 2 in 10000 that are left open at random.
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
    // A vehicle still inside has no exit reading yet.
    m.kmExit.reset();
    ++m_summary.pending;
}

// Fleet vehicles mostly come with a driver from the staff (75%), visitors seldom (15%). Any other
// driver is a typed name without a code, in capitals half of the time.
void DemoGenerator::chooseDriver(Movement &m)
{
    const double registered = m.vehicle ? 0.75 : 0.15;
    if (!m_drivers.isEmpty() && m_random.chance(registered)) {
        const Driver &d = m_random.pick(m_drivers);
        m.driverCode = d.code;
        m.driverName = d.name;
        // The photo is copied into few movements, 1 in 100 of those whose driver has one.
        if (!d.photo.isEmpty() && m_random.chance(0.01)) {
            m.photo = d.photo;
            m.photoFile = d.photoFile;
        }
        return;
    }
    const QString name = personName();
    m.driverName = m_random.chance(0.5) ? name.toUpper() : name;
}

// Binds all 20 columns in the order listed in writeMovements(). Absent times, codes and readings
// become NULL, and empty texts or photos are passed as null objects.
void DemoGenerator::insertMovement(DemoRowWriter &insert, const Movement &m)
{
    const auto bindTime = [&](int index, const std::optional<qint64> &minute) {
        if (minute)
            insert.bindDate(index, dayNumberAt(*minute));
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
    // The record is created one minute after the arrival.
    bindTime(17, m.arrival + 1);
    insert.bindText(18, m.createdBy);
    insert.bindBlob(19, m.photo.isEmpty() ? QByteArray() : m.photo);
    insert.bindText(20, m.photoFile.isEmpty() ? QString() : m.photoFile);
    insert.execute();
    ++m_summary.movements;
}

// About 65% of movements have no weighing, 32% one and 3% two. An unlinked weighing comes on top
// of these and keeps the movement's plate and company but has no sequence number.
void DemoGenerator::writeWeighings(DemoRowWriter &insert, const Movement &m)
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
        // The first weighing is 10 minutes after entry and each further one 30 minutes later.
        insert.bindDate(4, dayNumberAt(m.entry.value_or(m.arrival) + 10 + 30 * qint64(i)));
        insert.bindText(5, m.plate);
        // The entry weight is the exit weight plus a load of 0 or more, so it is never the smaller
        // of the two.
        const qint64 tare = m_random.between(9000, 18000);
        insert.bindInt(6, tare + m_random.between(0, 32000));
        insert.bindInt(7, tare);
        insert.execute();
        ++m_summary.weighings;
    }
}

// Movements took the numbers from 1 up to the requested count, so the sequence must continue one
// above it for new records not to collide.
void DemoGenerator::writeSequence()
{
    m_target.setNextValue(QString::fromLatin1(kMovementSequence), m_options.movements + 1);
}

// Returns a plate not handed out before, drawing again after a duplicate. Four characters follow
// the three letters: 4, C and 7 give "4C07" in the Mercosul form, and 42 gives "0042" in the older
// one.
QString DemoGenerator::newPlate(bool mercosul)
{
    for (;;) {
        QString letters;
        for (int i = 0; i < 3; ++i)
            letters.append(QChar(char16_t(u'A' + m_random.below(26))));
        const QString digits = mercosul ? QStringLiteral("%1%2%3")
                                              .arg(m_random.below(10))
                                              .arg(QChar(char16_t(u'A' + m_random.below(10))))
                                              .arg(m_random.between(0, 99), 2, 10, QLatin1Char('0'))
                                        : QStringLiteral("%1").arg(m_random.below(10000), 4, 10, QLatin1Char('0'));
        if (m_usedPlates.contains(letters + digits))
            continue;
        // Remembered without the blank, so two plates cannot differ by the blank alone.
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

// Has only the layout of a CPF: 7, 45, 120 and 3 give "007.045.120-03". The last two digits are
// drawn, not calculated, so a check-digit test will usually fail.
QString DemoGenerator::cpf()
{
    return QStringLiteral("%1.%2.%3-%4")
        .arg(m_random.below(1000), 3, 10, QLatin1Char('0'))
        .arg(m_random.below(1000), 3, 10, QLatin1Char('0'))
        .arg(m_random.below(1000), 3, 10, QLatin1Char('0'))
        .arg(m_random.below(100), 2, 10, QLatin1Char('0'));
}

// Has the layout of a CNPJ with the branch fixed at 0001; its check digits are drawn at random
// too.
QString DemoGenerator::cnpj()
{
    return QStringLiteral("%1.%2.%3/0001-%4")
        .arg(m_random.below(100), 2, 10, QLatin1Char('0'))
        .arg(m_random.below(1000), 3, 10, QLatin1Char('0'))
        .arg(m_random.below(1000), 3, 10, QLatin1Char('0'))
        .arg(m_random.below(100), 2, 10, QLatin1Char('0'));
}

// Converts a minute of the span to a day number whose fraction is the time of day. The span ends
// at endMinute on the end date: with endMinute 720, the last minute gives that day plus 0.5, and
// 360 minutes earlier gives plus 0.25. The sums stay in whole minutes until the final division,
// which avoids accumulated rounding.
double DemoGenerator::dayNumberAt(qint64 minute) const
{
    const qint64 end = qint64(kdb::dayNumberOf(m_options.endDate)) * kDayMinutes + m_options.endMinute;
    return double(end - m_spanMinutes + minute) / double(kDayMinutes);
}

} // namespace enterprise::demo
