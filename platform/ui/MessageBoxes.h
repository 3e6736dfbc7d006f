#pragma once

#include <QString>
#include <QStringList>

class QPrinter;
class QWidget;

namespace kui {

// Modal results, with the values the screens compare against.
enum ModalResult { mrNone = 0, mrOk = 1, mrCancel = 2, mrYes = 6, mrNo = 7 };

enum class MessageIcon { Warning, Information, Error, Confirmation };

enum MessageButton { mbOk = 0x1, mbCancel = 0x2, mbYes = 0x4, mbNo = 0x8 };

struct MessageRequest
{
    MessageIcon icon;
    QString title;
    QString text;
    int buttons; // MessageButton flags
    // The button Enter presses (one MessageButton flag); 0 leaves it to the box.
    int defaultButton = 0;
};

// Every message box, the open-picture dialog and the print dialog go through one seam, so
// tests can answer them and see what was shown. Production uses the real dialogs.
class DialogSeam
{
public:
    virtual ~DialogSeam() = default;
    virtual int message(QWidget *parent, const MessageRequest &request) = 0;
    // The chosen file, or an empty text when cancelled. The dialog opens in folder (an empty
    // text leaves the choice to the platform).
    virtual QString openPicture(QWidget *parent, const QString &title, const QString &filter,
                                const QString &folder) = 0;
    // The print dialog over the printer, for pages 1 to pageCount; true to print.
    virtual bool print(QWidget *parent, QPrinter &printer, int pageCount) = 0;
    // The save-file dialog; the chosen file, or an empty text when cancelled. The filter may
    // offer several types (";;" between them): selectedFilter, when given, comes in as the
    // one preselected and goes out as the one chosen.
    virtual QString saveFile(QWidget *parent, const QString &title, const QString &fileName, const QString &filter,
                             QString *selectedFilter) = 0;
    // The refusal sound of the edit controls.
    virtual void beep();
};

// Installs a seam (tests); nullptr restores the real dialogs. The seam is not owned.
void setDialogSeam(DialogSeam *seam);
DialogSeam &dialogSeam();

// Shortcuts. The title defaults to the Portuguese caption of the icon
// ("Advertência", "Informação", "Erro", "Confirmação").
int showMessage(MessageIcon icon, const QString &text, int buttons = mbOk, QWidget *parent = nullptr,
                const QString &title = {});
void warning(const QString &text, QWidget *parent = nullptr);
void information(const QString &text, QWidget *parent = nullptr);
void error(const QString &text, QWidget *parent = nullptr);
int confirm(const QString &text, int buttons = mbYes | mbNo, QWidget *parent = nullptr, int defaultButton = 0);

// Shows a warning and ends the operation silently: the usual end of a validation.
[[noreturn]] void refuse(const QString &text, QWidget *parent = nullptr);

// The open-picture dialog; the chosen file or an empty text. It opens in the folder of the
// picture chosen last, where the next one usually is.
QString openPicture(QWidget *parent, const QString &title, const QString &filter);

// The print dialog; true when the user chose to print.
bool choosePrinter(QWidget *parent, QPrinter &printer, int pageCount);

// The save-file dialog; the chosen file or an empty text.
QString saveFile(QWidget *parent, const QString &title, const QString &fileName, const QString &filter,
                 QString *selectedFilter = nullptr);

// The system beep, through the seam so that tests hear it.
void beep();

} // namespace kui
