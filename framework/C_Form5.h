#pragma once

#include "framework/C_Global_Form5.h"

class QAction;

namespace kui {
class PopupMenu;
class SpeedButton;
} // namespace kui

// The frame of single-purpose screens: the exit button "&Sair", Esc on the form's popup
// menu through the same path as the button, and the Enter-key rule under key preview.
// The handlers are the screens' to replace; each takes the sender.
class TF_Single_Form5 : public TF_Global_Form5
{
    Q_OBJECT

public:
    explicit TF_Single_Form5(QWidget *parent = nullptr);

    kui::SpeedButton *B_Sair;
    kui::PopupMenu *PopupMenu3;
    QAction *Sair1;

    // Closes the form.
    virtual void B_SairClick(QObject *Sender);
    // Clicks B_Sair, so that a screen replacing B_SairClick changes Esc too.
    virtual void Sair1Click(QObject *Sender);
    // The Enter-key rule.
    virtual void FormKeyPress(QObject *Sender, QChar &Key);
    // The create step (after construction): lets the application handle its pending events.
    void FormCreate(QObject *Sender) override;
    virtual void FormShow(QObject *Sender);
    void FormDestroy(QObject *Sender) override;

protected:
    void previewKeyPress(QWidget *target, QChar &key) override;
    void retranslateUi() override;
    void showEvent(QShowEvent *event) override;

private:
    void translateTexts();
};
