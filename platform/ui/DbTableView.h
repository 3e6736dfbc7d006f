#pragma once

#include "ui/GridBand.h"
#include "ui/QueryView.h"

#include <functional>

namespace kui {

// The table view of a grid of records: alternating row colours, the selected row white on
// navy, titles on their own colour with sort indicators, optional bands captioned over
// the titles, columns that may be sized to fill the width. A click on a title runs the
// header-click handler with the column and then turns that column's sort indicator
// (ascending unless it was ascending) and clears the others; the rows themselves are
// ordered by the query.
class DbTableView : public QueryView
{
    Q_OBJECT

public:
    explicit DbTableView(QWidget *parent = nullptr);

    // The columns with their initial sort indicators.
    void setColumns(const QList<GridColumn> &columns) override;

    void setBands(const QList<GridBand> &bands);
    const QList<GridBand> &bands() const;
    // The widths of the visible columns scaled to fill the view, none narrower than its title
    // and the values it shows (the view scrolls when they need more than its width); band
    // widths follow.
    void setColumnAutoWidth(bool on);
    bool columnAutoWidth() const { return m_autoWidth; }

    SortIndicator sortOrder(int column) const;
    void setSortOrder(int column, SortIndicator order);

    int focusedColumn() const;
    void setFocusedColumn(int column);
    // The row the view shows as selected; -1 when empty.
    int focusedRow() const;

    // A band's width as laid out now: the sum of its visible columns.
    int bandWidth(int band) const;

    std::function<void(DbTableView *view, int column)> onColumnHeaderClick;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void columnsApplied() override;

private:
    void headerClicked(int column);
    void fitColumns();
    // New rows, values, titles or font: the columns' needs are measured again.
    void measureAgain();
    // The width that shows the column's title, with room for a sort indicator, and its values.
    int neededWidth(int c) const;

    bool m_autoWidth = false;
    // A hidden view is fitted once shown, at the size it is shown at.
    bool m_fitWhenShown = false;
    // The columns' needs as last measured (-1: not measured), kept while the rows, titles
    // and font stay: a view fitted again to a new size does not measure again.
    std::vector<int> m_needs;
    std::vector<SortIndicator> m_sort;
};

} // namespace kui
