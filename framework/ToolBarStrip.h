#pragma once

namespace kui {
class ToolBar;
}
class QWidget;

// The white strip across the top of every framework form: a 5-pixel top margin, the tool
// bar, and a thin rule under the buttons. The browse and detail forms build the same strip.
struct ToolBarStrip
{
    QWidget *Panel_ToolBar = nullptr;
    QWidget *Panel_TopToolBar = nullptr;
    kui::ToolBar *ToolBar1 = nullptr;
    QWidget *Bevel_Panel = nullptr;

    static constexpr int height = 37;

    // Builds the strip on the form, aligned to its top.
    static ToolBarStrip build(QWidget *form);
};
