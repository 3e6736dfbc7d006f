#pragma once

#include "ui/DataControl.h"
#include "ui/FieldBound.h"

#include <QComboBox>

#include <functional>

namespace kui {

// A combo box bound to a text field: a drop-down list writes the chosen item into the
// field at once; an editable box writes its text when the focus leaves.
class DbComboBox : public QComboBox, public FieldBound
{
    Q_OBJECT

public:
    explicit DbComboBox(QWidget *parent = nullptr);

    // Runs after the user changed the field through the box.
    std::function<void(QObject *sender)> onChange;
    std::function<void(QObject *sender)> onExit;

    void updateRecord();

protected:
    void focusOutEvent(QFocusEvent *event) override;

private:
    datacontrol::FocusState m_focus;
    void load(bool keepPending);
    void chosen(int index);

    bool m_pending = false;
};

} // namespace kui
