#pragma once

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>

#include <Qt>

class QPainter;

namespace kui {

// One cell about to be drawn. A custom drawing handler may change the colours, the font
// or the text and let the grid draw it, or draw the cell itself and set handled.
struct CellDrawInfo
{
    QPainter *painter = nullptr;
    QRect rect;
    int row = -1;
    int column = -1;
    bool selected = false;
    QString text;
    QColor background;
    QColor textColor;
    QFont font;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    bool handled = false;
};

} // namespace kui
