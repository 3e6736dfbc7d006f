#pragma once

#include "DateTimeEdit.h"

namespace kui {

class DataSource;
class FieldLink;

// A date-time field typed into a mask; an emptied mask writes null.
class DbDateTimeEdit : public DateTimeEdit
{
    Q_OBJECT

public:
    explicit DbDateTimeEdit(QWidget *parent = nullptr);

    DataSource *dataSource() const;
    void setDataSource(DataSource *source);
    QString dataField() const;
    void setDataField(const QString &name);

    bool hasPendingText() const { return m_pending; }
    // Writes the typed date-time into the record; throws when the text is no date.
    void updateRecord();

protected:
    void commit() override { updateRecord(); }
    bool beginTyping() override;

private:
    void load(bool keepPending);

    FieldLink *m_link;
    bool m_pending = false;
};

} // namespace kui
