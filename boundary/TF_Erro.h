#pragma once

#include <QDialog>
#include <QString>

#include <exception>
#include <optional>

class AccountingScreenMaker;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QAction;

// The error dialog: every error a screen does not handle itself ends here. It shows the
// database's readable message for the raw text (for an engine error the database leaves as
// it was, the library's own message for its kind, in the active language) and keeps the
// raw text as the technical message, which the memo's menu copies to the clipboard. An
// error of the online accounting (marked "CTB_ONLINE") instead has the database record its
// inconsistencies, shows them on the accounting screen that the maker gives (not owned;
// none: nothing is shown) and has them cleared again.
class TF_Erro : public QDialog
{
    Q_OBJECT
public:
    explicit TF_Erro(QWidget *parent = nullptr, AccountingScreenMaker *accountingScreens = nullptr);

    // The handler of unhandled errors. A failure of the accounting path's recording or
    // clearing statement passes to the caller.
    void Translate(QObject *sender, const std::exception &error);
    void SpeedButton1Click();
    void Copiarinformaestcnicas1Click();

    QString sMensagemTecnica;

    QLabel *Image1;
    QLabel *Image2;
    QPlainTextEdit *Memo1;
    QPushButton *SpeedButton1;
    QMenu *PopupMenu1;
    QAction *Copiarinformaestcnicas1;
    QAction *Fechar1;

    // The text the copy command puts on the clipboard.
    QString technicalText() const;

protected:
    void changeEvent(QEvent *event) override;

private:
    void retranslate();
    std::optional<QString> databaseMessage(const QString &raw);
    QString readableMessage(const std::exception &error);
    void showDialog(const std::exception &error);
    void accountingPath();
    void showAccountingScreen();

    QString m_shownMessage;
    AccountingScreenMaker *m_accountingScreens;
    bool m_inAccountingPath = false;
};

// Artwork of the dialog, drawn rather than shipped.
QPixmap errorBackground(const QSize &size);
QPixmap errorIcon(const QSize &size);
