/*
 * Paints a grid cell in three stages: defaultsFor builds a CellDrawInfo from the model's roles and
 * the row colours, the custom handler may change it or mark it handled, and paint then draws what
 * is left to draw. A check state in the model turns the cell into a centred box; otherwise its
 * text is drawn. The grid lines come last and go over a handled cell too.
 */
#include "ui/GridCellDelegate.h"

#include "ui/Guard.h"
#include "ui/Look.h"
#include "ui/TextWidths.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QStyleOptionButton>
#include <QItemSelectionModel>
#include <QPainter>

namespace kui {

GridCellDelegate::GridCellDelegate(QObject *parent) : QStyledItemDelegate(parent) {}

CellDrawInfo GridCellDelegate::defaultsFor(const QStyleOptionViewItem &option, const QModelIndex &index,
                                           bool selected) const
{
    CellDrawInfo info;
    info.rect = option.rect;
    info.row = index.row();
    info.column = index.column();
    info.selected = selected;
    info.text = index.data(Qt::DisplayRole).toString();
    info.font = option.font;
    const QVariant align = index.data(Qt::TextAlignmentRole);
    // Without an alignment from the model the text goes left and is centred vertically.
    info.alignment = align.isValid() ? Qt::Alignment(align.toInt()) : Qt::AlignLeft | Qt::AlignVCenter;
    if (selected) {
        info.background = look::gridSelection;
        info.textColor = look::gridSelectionText;
    } else {
        // Row 0 counts as even, so the first row takes gridEvenRow while alternateRows is on; with
        // it off, unselected rows all take gridOddRow.
        info.background = alternateRows && index.row() % 2 == 0 ? look::gridEvenRow : look::gridOddRow;
        info.textColor = Qt::black;
    }
    return info;
}

void GridCellDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const auto *view = qobject_cast<const QAbstractItemView *>(option.widget);
    bool selected = false;
    if (view && view->selectionModel()) {
        // Selection follows the selection model's current index, not option.state. With no current
        // cell its row is -1, which matches no painted row.
        const QModelIndex current = view->selectionModel()->currentIndex();
        selected = selectWholeRow ? current.row() == index.row() : current == index;
    }
    CellDrawInfo info = defaultsFor(option, index, selected);
    // The handler gets the live painter and edits info by reference. The code below still fills
    // and places by option.rect, so a changed info.rect moves nothing drawn here.
    info.painter = painter;
    if (onCustomDrawCell)
        guarded(const_cast<GridCellDelegate *>(this), [&] { onCustomDrawCell(info); });
    painter->save();
    const QVariant check = index.data(Qt::CheckStateRole);
    if (!info.handled && check.isValid()) {
        // Of the handler's changes a check-box cell uses just the background; text, font and text
        // colour have no effect on it.
        painter->fillRect(option.rect, info.background);
        QStyleOptionButton box;
        box.state = QStyle::State_Enabled | (check.toInt() == Qt::Checked ? QStyle::State_On : QStyle::State_Off);
        const QStyle *style = option.widget ? option.widget->style() : QApplication::style();
        const QSize size(style->pixelMetric(QStyle::PM_IndicatorWidth), style->pixelMetric(QStyle::PM_IndicatorHeight));
        box.rect = QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size, option.rect);
        style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter, option.widget);
    } else if (!info.handled) {
        painter->fillRect(option.rect, info.background);
        painter->setFont(info.font);
        painter->setPen(info.textColor);
        // Three pixels stay free on both sides: a cell 80 pixels wide leaves 74 for the text.
        const QRect textRect = option.rect.adjusted(3, 0, -3, 0);
        // Most texts fit, and their widths are known from fitting the columns: only one that
        // passes its room is elided (a text with length variants is left to the eliding).
        const bool fits = !info.text.contains(QChar(0x9C)) && TextWidths(info.font).of(info.text) <= textRect.width();
        const QString text =
            fits ? info.text : QFontMetrics(info.font).elidedText(info.text, Qt::ElideRight, textRect.width());
        painter->drawText(textRect, int(info.alignment) | Qt::TextSingleLine, text);
    }
    painter->setPen(look::gridLine);
    painter->drawLine(option.rect.topRight(), option.rect.bottomRight());
    painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
    painter->restore();
}

} // namespace kui
