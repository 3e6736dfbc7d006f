/*
 * Adds the way out and the keyboard handling to the base form. Button, menu item, key preview and
 * show event each lead to a virtual handler, called from guarded lambdas or from the overridden
 * events, so a screen changes the behaviour by overriding the handler without connecting anything
 * again.
 */
#include "framework/C_Form5.h"

#include "framework/EnterKeyRule.h"

#include "ui/Guard.h"
#include "ui/Look.h"
#include "ui/PopupMenu.h"
#include "ui/SpeedButton.h"
#include "ui/ToolBar.h"

#include <QCoreApplication>
#include <QShowEvent>

TF_Single_Form5::TF_Single_Form5(QWidget *parent) : TF_Global_Form5(parent)
{
    setObjectName(QStringLiteral("F_Single_Form5"));
    kui::look::applyFormLook(this, Qt::black);
    // The base constructor fixed the size at 398 by 210; resetting both limits makes the form
    // resizable.
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setKeyPreview(true);

    B_Sair = new kui::SpeedButton(this);
    B_Sair->setObjectName(QStringLiteral("B_Sair"));
    ToolBar1->addButton(B_Sair);

    PopupMenu3 = new kui::PopupMenu(this);
    PopupMenu3->setObjectName(QStringLiteral("PopupMenu3"));
    Sair1 = PopupMenu3->addItem(QStringLiteral("Sair1"), QString(), QKeySequence(Qt::Key_Escape));
    setPopupMenu(PopupMenu3);

    kui::connectGuarded(B_Sair, &QToolButton::clicked, this, [this] { B_SairClick(B_Sair); });
    kui::connectGuarded(Sair1, &QAction::triggered, this, [this] { Sair1Click(Sair1); });
    translateTexts();
}

// Not virtual, so the constructor can call it; retranslateUi runs it again after the base has set
// its own texts.
void TF_Single_Form5::translateTexts()
{
    B_Sair->setText(tr("&Sair"));
    B_Sair->setHint(tr("Fechar a tela"));
    Sair1->setText(tr("&Sair"));
}

void TF_Single_Form5::retranslateUi()
{
    TF_Global_Form5::retranslateUi();
    translateTexts();
}

void TF_Single_Form5::B_SairClick(QObject *)
{
    close();
}

void TF_Single_Form5::Sair1Click(QObject *)
{
    // click() does nothing on a disabled button, so disabling B_Sair stops Esc as well.
    B_Sair->click();
}

void TF_Single_Form5::FormKeyPress(QObject *, QChar &Key)
{
    applyEnterKeyRule(this, Key, true);
}

void TF_Single_Form5::FormCreate(QObject *)
{
    QCoreApplication::processEvents();
}

void TF_Single_Form5::FormShow(QObject *) {}

void TF_Single_Form5::FormDestroy(QObject *) {}

void TF_Single_Form5::previewKeyPress(QWidget *, QChar &key)
{
    FormKeyPress(this, key);
}

void TF_Single_Form5::showEvent(QShowEvent *event)
{
    TF_Global_Form5::showEvent(event);
    // Spontaneous show events come from the window system, as when a minimised window is restored,
    // and must not run FormShow again.
    if (!event->spontaneous())
        kui::guarded(this, [this] { FormShow(this); });
}
