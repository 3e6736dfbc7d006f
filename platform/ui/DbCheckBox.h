#pragma once

#include <QCheckBox>

namespace kui {

class DataSource;
class FieldLink;

// A check box bound to a field: checked when the field's text is valueChecked.
class DbCheckBox : public QCheckBox
{
    Q_OBJECT

public:
    explicit DbCheckBox(QWidget *parent = nullptr);

    DataSource *dataSource() const;
    void setDataSource(DataSource *source);
    QString dataField() const;
    void setDataField(const QString &name);

    QString valueChecked = QStringLiteral("1");
    QString valueUnchecked = QStringLiteral("0");

private:
    void load();
    void toggledByUser(bool checked);

    FieldLink *m_link;
};

} // namespace kui
