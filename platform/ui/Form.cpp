#include "ui/Form.h"

#include "ui/Guard.h"
#include "ui/KeyDown.h"
#include "ui/Look.h"
#include "ui/MessageBoxes.h"
#include "ui/OpenerFocus.h"
#include "ui/PopupMenu.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHideEvent>
#include <QKeyEvent>
#include <QScreen>
#include <QShowEvent>

#include <algorithm>
#include <utility>

namespace kui {

namespace {

QChar characterOf(const QKeyEvent *e)
{
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return QChar(13);
    case Qt::Key_Escape: return QChar(27);
    case Qt::Key_Backspace: return QChar(8);
    case Qt::Key_Tab: return QChar(9);
    default: return e->text().isEmpty() ? QChar() : e->text().front();
    }
}

bool isModifierOnly(int key)
{
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta ||
           key == Qt::Key_AltGr || key == Qt::Key_unknown;
}

} // namespace

Form::Form(QWidget *parent) : QDialog(parent)
{
    look::applyFormLook(this, Qt::black);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    qApp->installEventFilter(this);
}

Form::~Form() = default;

int Form::showModal()
{
    m_modalResult = mrNone;
    runShowStep();
    const OpenerFocus opener;
    return exec();
}

void Form::showModeless()
{
    runShowStep();
    show();
}

// Ahead of Qt's show: an error then reaches the caller, never passes through Qt, and the
// window never appears. A form already showing gets no new show, so no step either.
void Form::runShowStep()
{
    m_showStepDone = false;
    if (isVisible())
        return;
    showStep();
    m_showStepDone = true;
}

void Form::setModalResult(int result)
{
    m_modalResult = result;
    if (result != mrNone)
        close();
}

void Form::setPopupMenu(PopupMenu *menu)
{
    m_popupMenu = menu;
    if (menu)
        menu->attachTo(this);
}

void Form::setClientSize(int width, int height)
{
    resize(width, height);
}

void Form::selectNextControl()
{
    focusNextPrevChild(true);
}

void Form::create()
{
    if (m_created)
        return;
    m_created = true;
    guarded(this, [this] { FormCreate(this); });
}

void Form::destroy()
{
    if (!m_created || m_destroyed)
        return;
    m_destroyed = true;
    guarded(this, [this] { FormDestroy(this); });
}

void Form::FormCreate(QObject *) {}

void Form::FormDestroy(QObject *) {}

void destroyForm(Form *form)
{
    if (!form)
        return;
    form->destroy();
    delete form;
}

void Form::reject()
{
    close();
}

void Form::accept()
{
    setModalResult(mrOk);
}

void Form::previewKeyPress(QWidget *, QChar &) {}

bool Form::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_followed && watched != this) {
        if ((event->type() == QEvent::Move || event->type() == QEvent::Resize) && isVisible())
            centreOn(m_followed->frameGeometry());
        return false;
    }
    if (event->type() == QEvent::KeyRelease) {
        m_routedEvent = nullptr;
        return false;
    }
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return false;
    auto *target = static_cast<QWidget *>(watched);
    auto *key = static_cast<QKeyEvent *>(event);
    // A modifier pressed alone is not routed, and must not be taken for the key that follows
    // it (which may arrive in the same event object with the same time stamp).
    if (isModifierOnly(key->key()))
        return false;
    // A key a control ignores travels up to its parents as the same event: route it once.
    if (target->window() != this || (event == m_routedEvent && key->timestamp() == m_routedTimestamp))
        return false;
    m_routedEvent = event;
    m_routedTimestamp = key->timestamp();
    return routeKey(target, key);
}

bool Form::routeKey(QWidget *target, QKeyEvent *event)
{
    if (isModifierOnly(event->key()))
        return false;
    if (routeShortcut(target, event))
        return true;
    if (!m_keyPreview)
        return false;
    QChar key = characterOf(event);
    if (key.isNull())
        return false;
    // The key goes down on the control before the form sees its character.
    KeyDownHandler *control = KeyDownHandler::of(target);
    if (control && control->keyDown(target, event) == 0) {
        control->forget();
        return true;
    }
    bool consumed = true;
    guarded(this, [&] {
        previewKeyPress(target, key);
        consumed = key.isNull();
    });
    if (consumed && control)
        control->forget();
    return consumed;
}

bool Form::routeShortcut(QWidget *target, QKeyEvent *event)
{
    const QKeySequence key(event->keyCombination());
    for (QWidget *w = target; w; w = w->isWindow() ? nullptr : w->parentWidget()) {
        PopupMenu *menu = PopupMenu::of(w);
        if (!menu)
            continue;
        if (QAction *item = menu->itemForKey(key)) {
            item->trigger();
            return true;
        }
    }
    return false;
}

void Form::showEvent(QShowEvent *event)
{
    if (event->spontaneous()) {
        QDialog::showEvent(event);
        return;
    }
    place();
    QDialog::showEvent(event);
    if (!std::exchange(m_showStepDone, false))
        guarded(this, [this] { showStep(); });
}

void Form::place()
{
    if (m_centredOnOpener) {
        if (QWidget *window = opener()) {
            followOpener(window);
            centreOn(window->frameGeometry());
            return;
        }
    }
    if ((m_centred || m_centredOnOpener) && !m_placed) {
        m_placed = true;
        if (const QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen())
            centreOn(screen->availableGeometry());
    }
}

// The window the user works in as this one opens: the active one, else the modal one on
// top, else the parent's window when it shows (the library's own main window never does).
// While open, the form stays centred on the window it opened over. That window's place may
// still change after this one was placed: the window manager reports where it put a window
// that has just appeared only a little later, and in between its position reads as the
// screen's corner.
void Form::followOpener(QWidget *window)
{
    if (m_followed == window)
        return;
    if (m_followed)
        m_followed->removeEventFilter(this);
    m_followed = window;
    window->installEventFilter(this);
}

void Form::hideEvent(QHideEvent *event)
{
    if (m_followed && !event->spontaneous()) {
        m_followed->removeEventFilter(this);
        m_followed = nullptr;
    }
    QDialog::hideEvent(event);
}

QWidget *Form::opener() const
{
    QWidget *parentWindow = parentWidget() ? parentWidget()->window() : nullptr;
    for (QWidget *w : {QApplication::activeWindow(), QApplication::activeModalWidget(), parentWindow})
        if (w && w != this && w->isVisible())
            return w;
    return nullptr;
}

// Also keeps the whole window on the screen the centre falls on.
void Form::centreOn(const QRect &area)
{
    QRect frame = frameGeometry();
    frame.moveCenter(area.center());
    if (const QScreen *screen = QGuiApplication::screenAt(area.center())) {
        const QRect free = screen->availableGeometry();
        frame.moveLeft(std::max(free.left(), std::min(frame.left(), free.right() + 1 - frame.width())));
        frame.moveTop(std::max(free.top(), std::min(frame.top(), free.bottom() + 1 - frame.height())));
    }
    move(frame.topLeft());
}

void Form::closeEvent(QCloseEvent *event)
{
    bool allow = false;
    guarded(this, [&] { allow = queryClose(); });
    if (!allow) {
        m_modalResult = mrNone;
        event->ignore();
        return;
    }
    event->accept();
    if (testAttribute(Qt::WA_DeleteOnClose))
        destroy();
    done(m_modalResult != mrNone ? m_modalResult : int(mrCancel));
}

void Form::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

} // namespace kui
