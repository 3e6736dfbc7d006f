/*
 * Shows the program's message boxes and file and print dialogs through one replaceable seam. The
 * free functions fill in what the caller left out, such as the parent window or the title, and
 * pass the request to dialogSeam(), which picks the installed seam or else the built-in Qt
 * dialogs. Message answers come back as ModalResult values, file choices as paths. The installed
 * seam and the last picture folder are static state shared by all callers.
 */
#include "ui/MessageBoxes.h"

#include "ui/Guard.h"
#include "ui/OpenerFocus.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>

#include <vector>

namespace kui {

namespace {

QString tr(const char *text)
{
    // The context must stay the same as in the QT_TRANSLATE_NOOP entries below, or their captions
    // are not found in the translation.
    return QCoreApplication::translate("MessageBoxes", text);
}

QString defaultTitle(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::Warning: return tr("Advertência");
    case MessageIcon::Information: return tr("Informação");
    case MessageIcon::Error: return tr("Erro");
    case MessageIcon::Confirmation: return tr("Confirmação");
    }
    return {};
}

QMessageBox::Icon boxIcon(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::Warning: return QMessageBox::Warning;
    case MessageIcon::Information: return QMessageBox::Information;
    case MessageIcon::Error: return QMessageBox::Critical;
    case MessageIcon::Confirmation: return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

// Esc answers Cancel when the box offers it, else No, else the single button.
QAbstractButton *escapeButton(const std::vector<std::pair<QAbstractButton *, int>> &buttons)
{
    // The outer loop runs over the wanted results, so their order decides and not the order of the
    // buttons: with Yes and No there is no Cancel, and No is picked.
    for (int wanted : {int(mrCancel), int(mrNo), int(mrOk)})
        for (const auto &[button, result] : buttons)
            if (result == wanted)
                return button;
    // Reached when Yes is the only button. The list must not be empty; message() sees to that by
    // adding an OK button first.
    return buttons.front().first;
}

// The real dialogs, with the captions in the user's language rather than Qt's.
class WidgetDialogs final : public DialogSeam
{
public:
    int message(QWidget *parent, const MessageRequest &request) override
    {
        QMessageBox box(boxIcon(request.icon), request.title, request.text, QMessageBox::NoButton, parent);
        struct Choice
        {
            int flag;
            const char *caption;
            QMessageBox::ButtonRole role;
            int result;
        };
        // The table is built once, so it holds the untranslated captions; tr() looks them up each
        // time a box is made, in the language set by then.
        static const Choice choices[] = {
            {mbYes, QT_TRANSLATE_NOOP("MessageBoxes", "&Sim"), QMessageBox::YesRole, mrYes},
            {mbNo, QT_TRANSLATE_NOOP("MessageBoxes", "&Não"), QMessageBox::NoRole, mrNo},
            {mbOk, QT_TRANSLATE_NOOP("MessageBoxes", "OK"), QMessageBox::AcceptRole, mrOk},
            {mbCancel, QT_TRANSLATE_NOOP("MessageBoxes", "Cancela"), QMessageBox::RejectRole, mrCancel},
        };
        // Pairs each button with its result, because exec() returns no usable ModalResult for
        // buttons added with captions of their own.
        std::vector<std::pair<QAbstractButton *, int>> buttons;
        for (const Choice &c : choices) {
            if (!(request.buttons & c.flag))
                continue;
            QPushButton *button = box.addButton(tr(c.caption), c.role);
            buttons.emplace_back(button, c.result);
            // A defaultButton of 0 equals no flag, so no default is set here and the choice stays
            // with QMessageBox.
            if (request.defaultButton == c.flag)
                box.setDefaultButton(button);
        }
        // Flags that name no known button, such as 0, still give a box the user can answer.
        if (buttons.empty())
            buttons.emplace_back(box.addButton(tr("OK"), QMessageBox::AcceptRole), mrOk);
        box.setEscapeButton(escapeButton(buttons));
        {
            // The block ends this object's life as soon as the box closes, so the opener is active
            // again before the result is handed back.
            const OpenerFocus opener;
            box.exec();
        }
        for (const auto &[button, result] : buttons)
            if (box.clickedButton() == button)
                return result;
        // Only when the clicked button is none of those listed: Cancel if it was offered,
        // otherwise mrNone, which callers must not take for a yes.
        return request.buttons & mbCancel ? mrCancel : mrNone;
    }

    QString openPicture(QWidget *parent, const QString &title, const QString &filter, const QString &folder) override
    {
        const OpenerFocus opener;
        return QFileDialog::getOpenFileName(parent, title, folder, filter);
    }

    bool print(QWidget *parent, QPrinter &printer, int pageCount) override
    {
        // The dialog works on the caller's printer, so the choices made in it are found there
        // after it is accepted.
        QPrintDialog dialog(&printer, parent);
        dialog.setMinMax(1, pageCount);
        return dialog.exec() == QDialog::Accepted;
    }

    QString saveFile(QWidget *parent, const QString &title, const QString &fileName, const QString &filter,
                     QString *selectedFilter) override
    {
        const OpenerFocus opener;
        return QFileDialog::getSaveFileName(parent, title, fileName, filter, selectedFilter);
    }
};

// Returned by reference, so that setDialogSeam() can assign through it.
DialogSeam *&installedSeam()
{
    static DialogSeam *seam = nullptr;
    return seam;
}

} // namespace

void DialogSeam::beep()
{
    QApplication::beep();
}

void setDialogSeam(DialogSeam *seam)
{
    installedSeam() = seam;
}

DialogSeam &dialogSeam()
{
    // Stays in place while another seam is installed, so going back to nullptr needs no
    // rebuilding. An installed seam must outlive its use here, as only its pointer is kept.
    static WidgetDialogs real;
    DialogSeam *seam = installedSeam();
    return seam ? *seam : real;
}

int showMessage(MessageIcon icon, const QString &text, int buttons, QWidget *parent, const QString &title)
{
    if (!parent)
        parent = QApplication::activeWindow();
    // The request's defaultButton keeps its initial 0; a caller who needs a certain default button
    // uses confirm().
    const MessageRequest request{icon, title.isEmpty() ? defaultTitle(icon) : title, text, buttons};
    return dialogSeam().message(parent, request);
}

void warning(const QString &text, QWidget *parent)
{
    showMessage(MessageIcon::Warning, text, mbOk, parent);
}

void information(const QString &text, QWidget *parent)
{
    showMessage(MessageIcon::Information, text, mbOk, parent);
}

void error(const QString &text, QWidget *parent)
{
    showMessage(MessageIcon::Error, text, mbOk, parent);
}

int confirm(const QString &text, int buttons, QWidget *parent, int defaultButton)
{
    if (!parent)
        parent = QApplication::activeWindow();
    const MessageRequest request{MessageIcon::Confirmation, defaultTitle(MessageIcon::Confirmation), text, buttons,
                                 defaultButton};
    // Returns the ModalResult, not the button flag: compare with mrYes (6), not mbYes (4).
    return dialogSeam().message(parent, request);
}

void refuse(const QString &text, QWidget *parent)
{
    // The warning has to come first: abortSilently() does not return, so neither does this
    // function, and the caller's next statements are not run.
    warning(text, parent);
    abortSilently();
}

QString openPicture(QWidget *parent, const QString &title, const QString &filter)
{
    // Shared by all screens and kept until the program ends; empty until a first picture is
    // chosen.
    static QString lastFolder;
    QString path = dialogSeam().openPicture(parent ? parent : QApplication::activeWindow(), title, filter, lastFolder);
    // Cancelling leaves the folder as it was. Choosing /data/img/a.bmp makes the next dialog open
    // in /data/img.
    if (!path.isEmpty())
        lastFolder = QFileInfo(path).absolutePath();
    return path;
}

bool choosePrinter(QWidget *parent, QPrinter &printer, int pageCount)
{
    return dialogSeam().print(parent ? parent : QApplication::activeWindow(), printer, pageCount);
}

QString saveFile(QWidget *parent, const QString &title, const QString &fileName, const QString &filter,
                 QString *selectedFilter)
{
    return dialogSeam().saveFile(parent ? parent : QApplication::activeWindow(), title, fileName, filter,
                                 selectedFilter);
}

void beep()
{
    dialogSeam().beep();
}

} // namespace kui
