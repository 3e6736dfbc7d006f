/*
 * Lays widgets out from the left by inserting each one before a trailing stretch, which must stay
 * the layout's last item. The layout makes the added widgets children of the bar, so they are
 * deleted with it.
 */
#include "ui/ToolBar.h"

#include "ui/Look.h"

#include <QHBoxLayout>
#include <QPainter>

namespace kui {

namespace {

class Divider : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        // A width of 8 puts the dark line at x = 3 and the white one at 4, side by side around the
        // middle.
        const int x = width() / 2 - 1;
        p.setPen(look::buttonShadow);
        p.drawLine(x, 1, x, height() - 2);
        p.setPen(Qt::white);
        p.drawLine(x + 1, 1, x + 1, height() - 2);
    }
};

} // namespace

ToolBar::ToolBar(QWidget *parent) : QWidget(parent), m_layout(new QHBoxLayout(this))
{
    look::paintWhite(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_layout->addStretch(1);
}

void ToolBar::addButton(QWidget *button)
{
    // count() - 1 is the stretch's index.
    m_layout->insertWidget(m_layout->count() - 1, button, 0, Qt::AlignTop);
}

QWidget *ToolBar::addSeparator(const QString &objectName, int width)
{
    auto *gap = new QWidget(this);
    gap->setObjectName(objectName);
    gap->setFixedSize(width, 26);
    m_layout->insertWidget(m_layout->count() - 1, gap, 0, Qt::AlignTop);
    return gap;
}

QWidget *ToolBar::addDivider(const QString &objectName, int width)
{
    auto *divider = new Divider(this);
    divider->setObjectName(objectName);
    divider->setFixedSize(width, 26);
    m_layout->insertWidget(m_layout->count() - 1, divider, 0, Qt::AlignTop);
    return divider;
}

} // namespace kui
