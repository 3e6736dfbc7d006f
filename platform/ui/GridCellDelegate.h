#pragma once

#include "ui/CellDrawInfo.h"

#include <QStyledItemDelegate>

#include <functional>

namespace kui {

// Draws the cells of the grids in their own colours: alternating rows or plain white, the
// selection white on navy whether or not the grid has the focus, thin grid lines, and a
// custom drawing handler that sees each cell first.
class GridCellDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit GridCellDelegate(QObject *parent = nullptr);

    bool alternateRows = true;
    bool selectWholeRow = true;
    std::function<void(CellDrawInfo &)> onCustomDrawCell;

    // The colours a cell gets before any custom drawing.
    CellDrawInfo defaultsFor(const QStyleOptionViewItem &option, const QModelIndex &index, bool selected) const;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

} // namespace kui
