#pragma once

#include <QColor>
#include <QList>
#include <QString>

namespace enterprise::demo {

struct DemoCompany
{
    int code;
    QString name;
    QString tradeName;
    QString city;
    QString state;
    QColor colour; // of the logo; invalid for a company without one
};

struct DemoModel
{
    QString brand;
    QString model;
    QString type;
};

// The fixed vocabulary of the demo plant: companies, vehicle catalogue, names and the
// texts typed at the gate.
class DemoCatalog
{
public:
    static const QList<DemoCompany> &companies();
    static const QList<DemoModel> &models();
    static const QList<QString> &firstNames();
    static const QList<QString> &surnames();
    static const QList<QString> &carrierNames();
    static const QList<QString> &destinations();
    static const QList<QString> &reasons();
    static const QList<QString> &gateUsers();
};

} // namespace enterprise::demo
