#pragma once

#include "ui/DataControl.h"
#include "ui/KeyDown.h"

#include <QDateTime>
#include <QLineEdit>

#include <functional>

namespace kui {

// A date or date-time typed into a mask (__/__/____ or __/__/____ __:__). An empty mask is
// no date. Leaving it with a date that does not exist refuses the exit with the error.
// With a source of "now", F5 fills in that moment as the mask shows it (the day, or the
// minute), as if the user had typed it.
class DateTimeEdit : public QLineEdit, public KeyDownHandler
{
    Q_OBJECT

public:
    enum class Kind { Date, DateTime };

    explicit DateTimeEdit(QWidget *parent = nullptr);
    explicit DateTimeEdit(Kind kind, QWidget *parent = nullptr);

    Kind kind() const { return m_kind; }
    void setKind(Kind kind);

    bool isBlank() const;
    // The typed date-time; invalid when blank. Throws kdb::ConversionError when the text
    // is not a date.
    QDateTime dateTime() const;
    QDate date() const { return dateTime().date(); }
    // An invalid value empties the mask.
    void setDateTime(const QDateTime &value);
    void setDate(const QDate &date) { setDateTime(QDateTime(date, QTime(0, 0))); }

    // Where the now key takes its moment from (a screen may ask its database); without one
    // F5 is left to the form.
    using NowSource = std::function<QDateTime()>;
    void setNowSource(NowSource source) { m_now = std::move(source); }
    bool hasNowSource() const { return bool(m_now); }
    // What F5 does: the source's moment typed in; a read-only edit, or one whose record may
    // not change, refuses with a beep. False when nothing was filled in.
    bool fillNow();

    std::function<void(QObject *sender)> onExit;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    // Runs before the exit handler as the focus leaves; throws to keep the focus here.
    virtual void commit();
    // Whether a key may change the text; a data-aware edit asks its record.
    virtual bool beginTyping() { return true; }
    // The text the mask shows for a date-time.
    QString textOf(const QDateTime &value) const;

private:
    datacontrol::FocusState m_focus;
    Kind m_kind = Kind::Date;
    NowSource m_now;
};

} // namespace kui
