#pragma once

#include <QDialog>

class QKeyEvent;

namespace kui {

class PopupMenu;

// A screen: a top-level window shown modally (with a modal result) or not. It routes the
// keys the way the screens expect: a key press is first offered to the popup-menu
// short-cuts of the focused control and its parents, ending with the form's own menu; then,
// with key preview on, to previewKeyPress before the focused control sees it. Every close
// (a button, Esc, the window's close box, a modal result) goes through queryClose.
class Form : public QDialog
{
    Q_OBJECT

public:
    explicit Form(QWidget *parent = nullptr);
    ~Form() override;

    // Shows the form modally and returns its modal result (mrCancel when it was closed
    // without one).
    int showModal();
    int modalResult() const { return m_modalResult; }
    // A result other than mrNone closes the form.
    void setModalResult(int result);

    bool keyPreview() const { return m_keyPreview; }
    void setKeyPreview(bool on) { m_keyPreview = on; }

    PopupMenu *popupMenu() const { return m_popupMenu; }
    // The form's own menu: its short-cuts act from every control of the form.
    void setPopupMenu(PopupMenu *menu);

    // The window's client area, as the forms were designed.
    void setClientSize(int width, int height);

    // Moves the focus to the next control in tab order, as Tab does.
    void selectNextControl();

    void reject() override;
    void accept() override;

protected:
    // Key preview: key is the character typed (13 for Enter, 27 for Esc); setting it to
    // null consumes the key. Exceptions are routed to the error handler.
    virtual void previewKeyPress(QWidget *target, QChar &key);
    // Asked before every close; false keeps the form open. May throw: the form stays open.
    virtual bool queryClose() { return true; }
    // The translatable texts; runs again whenever the active language changes.
    virtual void retranslateUi() {}

    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    bool routeKey(QWidget *target, QKeyEvent *event);
    bool routeShortcut(QWidget *target, QKeyEvent *event);

    int m_modalResult = 0;
    bool m_keyPreview = false;
    PopupMenu *m_popupMenu = nullptr;
    const QEvent *m_routedEvent = nullptr;
    quint64 m_routedTimestamp = 0;
};

} // namespace kui
