#pragma once

#include "ui/DataControl.h"
#include "ui/FieldBound.h"

#include <QPlainTextEdit>

#include <functional>

namespace kui {

// A multi-line edit of one text field, with an optional length limit (0: none) that
// typing and pasting cannot pass. Enter makes a line break; Tab moves to the next control.
class DbMemo : public QPlainTextEdit, public FieldBound
{
    Q_OBJECT

public:
    explicit DbMemo(QWidget *parent = nullptr);

    int maxLength() const { return m_maxLength; }
    void setMaxLength(int length) { m_maxLength = length; }

    QString text() const { return toPlainText(); }
    bool hasPendingText() const { return m_pending; }
    void updateRecord();

    std::function<void(QObject *sender)> onExit;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void insertFromMimeData(const QMimeData *source) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    datacontrol::FocusState m_focus;
    void load(bool keepPending);
    int room() const;

    int m_maxLength = 0;
    bool m_pending = false;
    bool m_loading = false;
};

} // namespace kui
