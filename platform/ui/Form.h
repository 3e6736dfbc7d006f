#pragma once

#include <QDialog>
#include <QPointer>

#include <memory>
#include <utility>

class QKeyEvent;

namespace kui {

class PopupMenu;

// A screen: a top-level window shown modally (with a modal result) or not. It routes the
// keys the way the screens expect: a key press is first offered to the popup-menu
// short-cuts of the focused control and its parents, ending with the form's own menu; then,
// with key preview on, to previewKeyPress before the focused control sees it. Every close
// (a button, Esc, the window's close box, a modal result) goes through queryClose.
//
// A form is created in two steps: the object is constructed whole, then create() runs its
// create step (FormCreate), so a derived screen's create step can run the base's first and
// then its own with every member in place. destroyForm() (or a FormPtr) runs the destroy
// step (FormDestroy) before destruction begins. Each step runs once, guarded: an error in it
// goes to the error handler and the form stays.
class Form : public QDialog
{
    Q_OBJECT

public:
    explicit Form(QWidget *parent = nullptr);
    ~Form() override;

    // Shows the form modally and returns its modal result (mrCancel when it was closed
    // without one). The show step runs first: its error is thrown here, and the form is
    // not shown.
    int showModal();
    // Shows the form without waiting for it, after its show step; an error of the step is
    // thrown here, and the form is not shown.
    void showModeless();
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

    // Centred on its screen the first time it is shown.
    void setCentredOnScreen(bool on) { m_centred = on; }
    // Centred on the window that opens it (the active one) each time it is shown, for a
    // dialog made once and opened from many screens; on its screen when no window shows.
    void setCentredOnOpener(bool on) { m_centredOnOpener = on; }

    // Moves the focus to the next control in tab order, as Tab does.
    void selectNextControl();

    // The second step of creation and the first of destruction; each runs once.
    void create();
    void destroy();
    bool isCreated() const { return m_created; }

    // The create and destroy steps of a screen; each takes the sender (the form).
    virtual void FormCreate(QObject *Sender);
    virtual void FormDestroy(QObject *Sender);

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
    // The screen's show step (its OnShow), run each time the form is shown, before it
    // appears. Through showModal() and showModeless() its error reaches their caller; a
    // form shown by QWidget::show() runs it from the show event, where an error goes to
    // the error handler.
    virtual void showStep() {}

    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    bool routeKey(QWidget *target, QKeyEvent *event);
    bool routeShortcut(QWidget *target, QKeyEvent *event);
    void runShowStep();
    void place();
    QWidget *opener() const;
    void centreOn(const QRect &area);
    void followOpener(QWidget *window);

    bool m_created = false;
    bool m_centred = false;
    bool m_centredOnOpener = false;
    bool m_placed = false;
    QPointer<QWidget> m_followed;
    bool m_destroyed = false;
    bool m_showStepDone = false;
    int m_modalResult = 0;
    bool m_keyPreview = false;
    PopupMenu *m_popupMenu = nullptr;
    const QEvent *m_routedEvent = nullptr;
    quint64 m_routedTimestamp = 0;
};

// Constructs a form and runs its create step.
template<class T, class... Args>
T *createForm(Args &&...args)
{
    T *form = new T(std::forward<Args>(args)...);
    form->create();
    return form;
}

// Runs the destroy step, then deletes the form.
void destroyForm(Form *form);

struct FormDeleter
{
    void operator()(Form *form) const { destroyForm(form); }
};

// Owns a form created in two steps; releasing it runs the destroy step first.
template<class T>
using FormPtr = std::unique_ptr<T, FormDeleter>;

template<class T, class... Args>
FormPtr<T> makeForm(Args &&...args)
{
    return FormPtr<T>(createForm<T>(std::forward<Args>(args)...));
}

} // namespace kui
