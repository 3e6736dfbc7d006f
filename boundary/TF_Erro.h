#pragma once

#include <QDialog>
#include <QString>

#include <exception>
#include <functional>

class QLabel;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QAction;

// The error dialog: every error a screen does not handle itself ends here. It shows the
// database's readable message for the raw text and keeps the raw text as the technical
// message, which the memo's menu copies to the clipboard.
class TF_Erro : public QDialog
{
    Q_OBJECT
public:
    explicit TF_Erro(QWidget *parent = nullptr);

    // The handler of unhandled errors.
    void Translate(QObject *sender, const std::exception &error);
    void SpeedButton1Click();
    void Copiarinformaestcnicas1Click();

    // The accounting path for errors carrying "CTB_ONLINE"; the inconsistency report
    // installs it.
    std::function<void(const QString &rawMessage)> accountingPath;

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
    QString readableMessage(const QString &raw);
    QString m_shownMessage;
};

// Artwork of the dialog, drawn rather than shipped.
QPixmap errorBackground(const QSize &size);
QPixmap errorIcon(const QSize &size);
