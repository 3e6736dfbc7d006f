#pragma once

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>

// Rows a test states with designated initialisers, e.g.
// db.vehicle({.code = 10, .plate = "ABC 1234", .blocked = true}). Text left null and
// date-times left invalid are stored as null. Every member has an initialiser, so a test
// names only the members it cares about.

struct VehicleRow
{
    qint64 code = 0;
    QString plate{};
    bool active = true;
    QDate writtenOff{};                      // DATA_BAIXA; invalid: not written off
    bool blocked = false;                    // SITUACAO_BLOQUEIO 'B', else 'D'
    QString brand = QStringLiteral("VOLVO"); // brand or model null: no model row
    QString model = QStringLiteral("FH 540");
    QString type = QStringLiteral("CAVALO MECÂNICO"); // null: no type
    // Owner code; its owner row is created when missing. No owner: not found by the look-ups.
    std::optional<qint64> owner = 1;
};

struct EmployeeRow
{
    qint64 code = 0;
    QString name{};
    QString cpf{};      // of the person; made up from the code when null
    bool active = true; // false: dismissed, so not in the active staff view
    QByteArray photo{};
    QString photoFile{};
    std::optional<qint64> entity{}; // ID_ENTIDADE; the code plus 100000 when unset
};

struct MovementRow
{
    std::optional<qint64> key{}; // drawn from the movement sequence when unset
    QString plate{};
    QString tractorPlate{};
    std::optional<qint64> vehicle{};
    std::optional<qint64> company = 1;
    QDateTime arrival{};
    QDateTime entry{};
    QDateTime exit{}; // invalid: pending
    std::optional<double> kmArrival{};
    std::optional<double> kmExit{};
    std::optional<qint64> driverCode{};
    QString driverName{};
    QString destination{};
    QString reason{};
    QDateTime expectedReturn{};
    std::optional<qint64> costObject{};
    QDateTime createdAt{};
    QString createdBy{};
    QByteArray photo{};
    QString photoFile{};
};

struct WeighingRow
{
    qint64 id = 0;
    std::optional<qint64> movement{};
    std::optional<qint64> company = 1;
    QDateTime at{};
};
