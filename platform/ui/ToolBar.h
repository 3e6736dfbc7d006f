#pragma once

#include <QWidget>

class QHBoxLayout;

namespace kui {

// A white tool bar: buttons and gaps from the left, in the order they are added. A hidden
// button takes no room.
class ToolBar : public QWidget
{
    Q_OBJECT

public:
    explicit ToolBar(QWidget *parent = nullptr);

    void addButton(QWidget *button);
    // A blank gap, or a gap with an etched vertical rule in its middle (a divider).
    QWidget *addSeparator(const QString &objectName, int width);
    QWidget *addDivider(const QString &objectName, int width);

private:
    QHBoxLayout *m_layout;
};

} // namespace kui
