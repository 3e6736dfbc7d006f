#pragma once

#include <QLabel>

namespace kui {

class DataSource;
class FieldLink;

// Shows one field of the current record, in the field's display format.
class DbLabel : public QLabel
{
    Q_OBJECT

public:
    explicit DbLabel(QWidget *parent = nullptr);

    DataSource *dataSource() const;
    void setDataSource(DataSource *source);
    QString dataField() const;
    void setDataField(const QString &name);

private:
    void load();

    FieldLink *m_link;
};

} // namespace kui
