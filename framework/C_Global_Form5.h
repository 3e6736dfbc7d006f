#pragma once

#include "ui/Form.h"

namespace kui {
class ToolBar;
}

// The look alone: a button-face window with the white tool-bar strip and no buttons.
class TF_Global_Form5 : public kui::Form
{
    Q_OBJECT

public:
    explicit TF_Global_Form5(QWidget *parent = nullptr);

    QWidget *Panel_ToolBar;
    QWidget *Panel_TopToolBar;
    kui::ToolBar *ToolBar1;
    QWidget *Bevel_Panel;
    QWidget *Panel_Separator_1;

protected:
    void retranslateUi() override;

private:
    void translateTexts();
};
