#pragma once

#include "ui/DataSource.h"

#include <QFlags>
#include <QPointer>
#include <QWidget>

#include <array>

class QToolButton;

namespace kui {

// A row of buttons that move through and change the records of a data source.
class DbNavigator : public QWidget
{
    Q_OBJECT

public:
    enum Button {
        First = 0x001,
        Prior = 0x002,
        Next = 0x004,
        Last = 0x008,
        Insert = 0x010,
        Delete = 0x020,
        Edit = 0x040,
        Post = 0x080,
        Cancel = 0x100,
        Refresh = 0x200,
    };
    Q_DECLARE_FLAGS(Buttons, Button)

    explicit DbNavigator(QWidget *parent = nullptr);

    DataSource *dataSource() const { return m_source; }
    void setDataSource(DataSource *source);

    void setVisibleButtons(Buttons buttons);
    // Ask before deleting (on by default).
    void setConfirmDelete(bool on) { m_confirmDelete = on; }

    QToolButton *button(Button which) const;
    // Runs a button's action, as a click does.
    void trigger(Button which);

protected:
    void changeEvent(QEvent *event) override;

private:
    void updateButtons();
    void translateHints();
    void perform(Button which);

    QPointer<DataSource> m_source;
    QList<QMetaObject::Connection> m_connections;
    std::array<QToolButton *, 10> m_buttons{};
    bool m_confirmDelete = true;
};

} // namespace kui

Q_DECLARE_OPERATORS_FOR_FLAGS(kui::DbNavigator::Buttons)
