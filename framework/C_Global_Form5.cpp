/*
 * Builds the common base window: a tool-bar strip above empty space, at a fixed size. ToolBarStrip
 * makes the strip's parts, and their pointers are copied into the members for derived screens to
 * fill.
 */
#include "framework/C_Global_Form5.h"

#include "framework/ToolBarStrip.h"

#include "ui/Look.h"
#include "ui/ToolBar.h"

#include <QGuiApplication>
#include <QScreen>
#include <QShowEvent>
#include <QVBoxLayout>

TF_Global_Form5::TF_Global_Form5(QWidget *parent) : kui::Form(parent)
{
    setCentredOnScreen(true);
    setObjectName(QStringLiteral("F_Global_Form5"));
    kui::look::applyFormLook(this, Qt::white);
    const ToolBarStrip strip = ToolBarStrip::build(this);
    Panel_ToolBar = strip.Panel_ToolBar;
    Panel_TopToolBar = strip.Panel_TopToolBar;
    ToolBar1 = strip.ToolBar1;
    Bevel_Panel = strip.Bevel_Panel;
    Panel_Separator_1 = ToolBar1->addSeparator(QStringLiteral("Panel_Separator_1"), 1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Panel_ToolBar);
    // Keeps the strip at the top; a screen's own stretching content takes the room first.
    layout->addStretch(0);

    setClientSize(398, 210);
    // Sets the minimum and the maximum size together, so a resizable derived form must reset both.
    setFixedSize(398, 210);
    translateTexts();
}

// The title is a placeholder that retranslateUi writes again, so a screen must set its own title
// after the base call.
void TF_Global_Form5::translateTexts()
{
    setWindowTitle(tr("<Inserir um Título>"));
}

void TF_Global_Form5::retranslateUi()
{
    translateTexts();
}
