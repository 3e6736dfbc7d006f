#pragma once

#include <QString>
#include <QStringList>

namespace kdb {

// A connection's parameter list: "NAME=value" lines, names compared without regard to case.
struct ConnectionParameters
{
    QStringList lines;

    // The value without the blanks around it, as the settings file reader gives it.
    QString value(const QString &name, const QString &fallback = {}) const;
    bool contains(const QString &name) const;
    void set(const QString &name, const QString &value);
};

} // namespace kdb
