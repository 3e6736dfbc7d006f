#pragma once

#include "ui/QueryView.h"

namespace kui {

// The classic data grid: a row indicator, clickable column titles, a selected column that
// moves along the current row, editable unless read-only. Without columns of its own it
// shows every visible field of the query, titled by the field's label.
class DbGrid : public QueryView
{
    Q_OBJECT

public:
    explicit DbGrid(QWidget *parent = nullptr);

    // The columns given here replace the automatic ones.
    void setGridColumns(const QList<GridColumn> &columns);

    // Columns the user sees, and the selected one among them (0-based).
    int fieldCount() const;
    int selectedIndex() const;
    void setSelectedIndex(int index);

signals:
    void titleClicked(int column);

protected:
    void dataSetLaidOut() override { buildColumnsFromFields(); }

private:
    void buildColumnsFromFields();

    bool m_autoColumns = true;
    QStringList m_autoFieldNames;
};

} // namespace kui
