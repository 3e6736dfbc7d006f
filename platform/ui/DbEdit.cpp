#include "ui/DbEdit.h"

#include "ui/DataControl.h"
#include "format/DisplayFormat.h"
#include "format/FormatSettings.h"
#include "ui/FieldLink.h"
#include "ui/Guard.h"
#include "ui/MessageBoxes.h"

#include "db/Query.h"

#include <QKeyEvent>
#include <QValidator>

#include <algorithm>

namespace kui {

namespace {

// Converts the letters as they are typed or pasted, and refuses, with a beep, a character
// the field does not take.
class TypingValidator : public QValidator
{
public:
    TypingValidator(DbEdit::CharCase charCase, std::function<bool(QChar)> accepts, QObject *parent)
        : QValidator(parent), m_case(charCase), m_accepts(std::move(accepts))
    {
    }

    State validate(QString &input, int &) const override
    {
        if (m_case != DbEdit::CharCase::Normal)
            input = m_case == DbEdit::CharCase::Upper ? input.toUpper() : input.toLower();
        if (m_accepts && !std::all_of(input.cbegin(), input.cend(), m_accepts)) {
            kui::beep();
            return Invalid;
        }
        return Acceptable;
    }

private:
    DbEdit::CharCase m_case;
    std::function<bool(QChar)> m_accepts;
};

} // namespace

DbEdit::DbEdit(QWidget *parent) : QLineEdit(parent), FieldBound(new FieldLink(this))
{
    m_link->onDataChanged = [this](bool keepPending) { load(keepPending); };
    m_link->onUpdateRecord = [this] { updateRecord(); };
    connect(this, &QLineEdit::textEdited, this, [this] { m_pending = true; });
}

kdb::Field *DbEdit::field() const
{
    return m_link->field();
}

void DbEdit::setCharCase(CharCase charCase)
{
    m_charCase = charCase;
    updateValidator();
}

void DbEdit::setCharacterFilter(std::function<bool(QChar)> accepts)
{
    m_accepts = std::move(accepts);
    updateValidator();
}

void DbEdit::updateValidator()
{
    delete validator();
    const bool plain = m_charCase == CharCase::Normal && !m_accepts;
    setValidator(plain ? nullptr : new TypingValidator(m_charCase, m_accepts, this));
}

void DbEdit::load(bool keepPending)
{
    if (keepPending && m_pending)
        return;
    m_pending = false;
    const kdb::Field *f = m_link->field();
    const kdb::Value v = m_link->value();
    const QString text = hasFocus() || !f ? kui::editText(v) : kui::displayText(v, f->displayFormat);
    // No more characters than the column holds, so that the save never meets a value too
    // long; a longer value read from the table is still shown whole.
    const int width = f ? f->maxLength() : 0;
    const int limit = width > 0 ? std::max(width, int(text.size())) : 32767;
    if (limit != maxLength()) // setting it drops the selection
        setMaxLength(limit);
    // Setting the same text would move the caret to the end.
    if (text != this->text())
        setText(text);
}

void DbEdit::updateRecord()
{
    if (!m_pending)
        return;
    const kdb::Field *f = m_link->field();
    if (f && f->dataType() == kdb::FieldType::Float && !text().trimmed().isEmpty())
        m_link->write(kdb::Value(typedNumber()));
    else
        m_link->write(kdb::Value(text()));
    m_pending = false;
}

double DbEdit::typedNumber()
{
    // Read with the separators the field is shown with; a text that is no number in them is
    // refused rather than read some other way, which could store it rescaled.
    const FormatSettings &settings = formatSettings();
    const std::optional<double> number = readFloat(text(), settings);
    if (!number) {
        refuse(tr("\"%1\" não é um número válido. Separe os milhares com \"%2\" e os decimais com \"%3\".")
                   .arg(text().trimmed(), settings.thousandSeparator, settings.decimalSeparator),
               window());
    }
    return *number;
}

void DbEdit::changeEvent(QEvent *event)
{
    QLineEdit::changeEvent(event);
    // The language brings its own separators.
    if (event->type() == QEvent::LanguageChange && !m_pending)
        load(false);
}

bool DbEdit::changesText(const QKeyEvent *event) const
{
    if (event->matches(QKeySequence::Paste) || event->matches(QKeySequence::Cut) ||
        event->matches(QKeySequence::Undo) || event->matches(QKeySequence::Redo))
        return true;
    if (event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete)
        return true;
    const QString t = event->text();
    return !t.isEmpty() && t[0].isPrint() && !(event->modifiers() & Qt::ControlModifier);
}

void DbEdit::keyPressEvent(QKeyEvent *event)
{
    if (keyDownOnce(this, event) == 0)
        return;
    if (!isReadOnly() && changesText(event) && !m_link->beginTyping())
        return;
    QLineEdit::keyPressEvent(event);
}

void DbEdit::focusInEvent(QFocusEvent *event)
{
    const bool real = m_focus.entering(event);
    if (real && !m_pending)
        setText(editText(m_link->value()));
    QLineEdit::focusInEvent(event);
    if (real && onEnter)
        guarded(this, [&] { onEnter(this); });
}

void DbEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    if (!m_focus.leaving(event))
        return;
    datacontrol::leave(
        this, [this] { updateRecord(); }, onExit);
    if (!hasFocus() && !m_pending)
        load(false);
}

} // namespace kui
