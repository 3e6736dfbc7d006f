#pragma once

#include "ui/FieldLink.h"

#include <QString>

namespace kui {

class DataSource;

// What every control bound to one field shares: its link and the data source and field it
// names. A control derives from its widget first, then from this.
class FieldBound
{
public:
    DataSource *dataSource() const { return m_link->dataSource(); }
    void setDataSource(DataSource *source) { m_link->setDataSource(source); }
    void setDataField(const QString &name) { m_link->setDataField(name); }

protected:
    explicit FieldBound(FieldLink *link) : m_link(link) {}
    ~FieldBound() = default;

    FieldLink *m_link; // owned by the control as its QObject child
};

} // namespace kui
