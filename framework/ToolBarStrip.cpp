/*
 * Creates one fixed-height panel on the form, stacks three widgets in it with a vertical layout
 * and hands back pointers to all four. Qt's parent links own the widgets, so the returned struct
 * can be copied or dropped without deleting anything.
 */
#include "framework/ToolBarStrip.h"

#include "ui/Look.h"
#include "ui/ToolBar.h"

#include <QPainter>
#include <QVBoxLayout>

namespace {

// A bevel drawn as a lowered line along its bottom edge.
class BottomLineBevel : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setPen(kui::look::buttonShadow);
        // At the height of 3 set in build, the grey line falls on row 1 and the white one on row
        // 2.
        p.drawLine(0, height() - 2, width(), height() - 2);
        p.setPen(Qt::white);
        p.drawLine(0, height() - 1, width(), height() - 1);
    }
};

} // namespace

ToolBarStrip ToolBarStrip::build(QWidget *form)
{
    ToolBarStrip s;
    s.Panel_ToolBar = new QWidget(form);
    s.Panel_ToolBar->setObjectName(QStringLiteral("Panel_ToolBar"));
    s.Panel_ToolBar->setFixedHeight(height);
    kui::look::paintWhite(s.Panel_ToolBar);
    auto *layout = new QVBoxLayout(s.Panel_ToolBar);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    s.Panel_TopToolBar = new QWidget(s.Panel_ToolBar);
    s.Panel_TopToolBar->setObjectName(QStringLiteral("Panel_TopToolBar"));
    s.Panel_TopToolBar->setFixedHeight(5);
    kui::look::paintWhite(s.Panel_TopToolBar);

    s.ToolBar1 = new kui::ToolBar(s.Panel_ToolBar);
    s.ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    s.ToolBar1->setFixedHeight(29);

    s.Bevel_Panel = new BottomLineBevel(s.Panel_ToolBar);
    s.Bevel_Panel->setObjectName(QStringLiteral("Bevel_Panel"));
    s.Bevel_Panel->setFixedHeight(3);

    // The fixed heights 5 + 29 + 3 fill the strip's 37 exactly, without margins or spacing; change
    // one and height must follow.
    layout->addWidget(s.Panel_TopToolBar);
    layout->addWidget(s.ToolBar1);
    layout->addWidget(s.Bevel_Panel);
    return s;
}
