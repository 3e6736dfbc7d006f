#pragma once

#include "enterprise/demo/DemoRandom.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace enterprise {
class SqliteConnection;
} // namespace enterprise

namespace enterprise::demo {

class DemoTarget;
class DemoRowWriter;

struct DemoOptions
{
    quint64 seed = 1;
    qint64 movements = 1000;
    QDate endDate{}; // the plant's "today": the last movements arrive on it
    // The minute of that day the plant's movements run up to: the day's last arrivals come
    // before it, and the vehicles that came in the hours before it are still inside.
    int endMinute = 17 * 60;
    QString user{}; // database user that may work with some of the companies
};

struct DemoSummary
{
    int companies = 0;
    int vehicles = 0;
    int employees = 0;
    int drivers = 0;
    qint64 movements = 0;
    qint64 pending = 0;
    qint64 weighings = 0;
};

// Fills a freshly built enterprise database with a realistic plant, the same for the same
// options: companies with logos, carriers and owners, a fleet with plates in both formats
// and every status, employees with photographs, drivers, and movements with weighings over
// a span that grows with their number. Everything is written in one transaction, into an
// enterprise database file on SQLite or any other DemoTarget; failures throw (SqliteError
// on SQLite).
class DemoGenerator
{
public:
    using Progress = std::function<void(qint64 done, qint64 total)>;

    DemoGenerator(SqliteConnection &db, DemoOptions options);
    DemoGenerator(DemoTarget &target, DemoOptions options);
    ~DemoGenerator();

    void setProgress(Progress progress) { m_progress = std::move(progress); }
    DemoSummary run();

private:
    struct Vehicle
    {
        qint64 code;
        QString plate;
        bool trailer;
        qint64 odometer;
    };
    struct Driver
    {
        qint64 code;
        QString name;
        QByteArray photo;
        QString photoFile;
    };
    struct Movement;

    DemoGenerator(std::unique_ptr<DemoTarget> target, DemoOptions options);
    void init();

    void writeCompanies();
    void writeEntityTypes();
    qint64 writeEntity(const QString &name, const QString &document, const char *personKind);
    void writeRole(qint64 entity, int typeCode);
    void writeCarriersAndOwners();
    void writeCatalogue();
    void writeFleet();
    void writeVehicle(DemoRowWriter &insert, qint64 code);
    void writeEmployees();
    void writeEmployee(DemoRowWriter &insert, qint64 code);
    void writeMovements();
    Movement nextMovement(qint64 sequence);
    void chooseVehicle(Movement &m);
    void chooseTimes(Movement &m, qint64 sequence);
    void chooseDriver(Movement &m);
    void insertMovement(DemoRowWriter &insert, const Movement &m);
    void writeWeighings(DemoRowWriter &insert, const Movement &m);
    void writeSequence();

    QString newPlate(bool mercosul);
    QString personName();
    QString cpf();
    QString cnpj();
    double dayNumberAt(qint64 minute) const;

    std::unique_ptr<DemoTarget> m_ownedTarget;
    DemoTarget &m_target;
    std::unique_ptr<DemoRowWriter> m_entityWriter;
    std::unique_ptr<DemoRowWriter> m_roleWriter;
    QHash<QString, qint64> m_typeCodes; // equipment type codes by description
    DemoOptions m_options;
    DemoRandom m_random;
    Progress m_progress;
    DemoSummary m_summary;

    qint64 m_nextEntity = 5001;
    qint64 m_nextWeighing = 1;
    QList<qint64> m_ownerCodes;
    QList<qint64> m_modelCodes;
    QList<Vehicle> m_fleet;
    QList<Driver> m_drivers;
    QList<QString> m_visitorPlates;
    QSet<QString> m_usedPlates;    // without blanks
    QSet<QString> m_pendingPlates; // without blanks
    qint64 m_spanMinutes = 0;
};

} // namespace enterprise::demo
