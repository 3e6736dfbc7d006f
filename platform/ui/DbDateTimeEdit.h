#pragma once

#include "ui/DateTimeEdit.h"
#include "ui/FieldBound.h"

namespace kui {

// A date-time field typed into a mask; an emptied mask writes null.
class DbDateTimeEdit : public DateTimeEdit, public FieldBound
{
    Q_OBJECT

public:
    explicit DbDateTimeEdit(QWidget *parent = nullptr);

    bool hasPendingText() const { return m_pending; }
    // Writes the typed date-time into the record; throws when the text is no date.
    void updateRecord();

protected:
    void commit() override { updateRecord(); }
    bool beginTyping() override;

private:
    void load(bool keepPending);

    bool m_pending = false;
};

} // namespace kui
