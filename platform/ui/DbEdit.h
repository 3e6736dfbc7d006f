#pragma once

#include "ui/DataControl.h"
#include "ui/FieldBound.h"
#include "ui/KeyDown.h"

#include <QLineEdit>

#include <functional>

namespace kdb {
class Field;
}

namespace kui {

// A single-line edit of one field. Typing puts the record in edit state; the text typed
// is written into the record when the focus leaves, then the exit handler runs. Unfocused
// it shows the field's display format, focused the plain value.
class DbEdit : public QLineEdit, public FieldBound, public KeyDownHandler
{
    Q_OBJECT

public:
    enum class CharCase { Normal, Upper, Lower };

    explicit DbEdit(QWidget *parent = nullptr);

    kdb::Field *field() const;

    // Converts what is typed.
    void setCharCase(CharCase charCase);
    // Takes only the characters accepts is true for (after the case conversion); typing or
    // pasting any other is refused with a beep.
    void setCharacterFilter(std::function<bool(QChar)> accepts);

    // Whether the text holds typing not yet written into the record.
    bool hasPendingText() const { return m_pending; }
    // Writes pending text into the record. A float field takes the text as a number written
    // with the application's separators; any other text is refused with a warning and kept.
    // Throws the field's conversion error.
    void updateRecord();

    // Handlers as the screens name them; each may throw (a silent abort included).
    std::function<void(QObject *sender)> onEnter;
    std::function<void(QObject *sender)> onExit;
    // onKeyDown (KeyDownHandler) sees key presses first; setting key to 0 consumes it.

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void load(bool keepPending);
    bool changesText(const QKeyEvent *event) const;
    // The text as a number of a float field; refuses a text that is none.
    double typedNumber();
    void updateValidator();

    datacontrol::FocusState m_focus;
    CharCase m_charCase = CharCase::Normal;
    std::function<bool(QChar)> m_accepts;
    bool m_pending = false;
};

} // namespace kui
