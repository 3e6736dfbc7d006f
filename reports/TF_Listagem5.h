#pragma once

#include "reports/TF_Relatorio_Default5.h"

#include "report/QueryRowSource.h"

#include "db/Driver.h"

#include <QList>

namespace kdb {
class Query;
}

namespace krep {
class ReportDataText;
class ReportLabel;
} // namespace krep

namespace kui {
class DbGrid;
class DbTableView;
class QueryView;
} // namespace kui

// The listing generated from a grid: one line per record of the grid's query, one column
// per grid column, under a silver line of column captions. Columns are placed side by
// side; the first that does not fit the portrait page turns it landscape (once), and a
// column that does not fit even then is left out.
class TF_Listagem5 : public TF_Relatorio_Default5
{
    Q_OBJECT

public:
    // A table view that shows its columns under bands: only its visible columns print.
    struct BandedView
    {
        kui::DbTableView *view = nullptr;
    };

    explicit TF_Listagem5(QWidget *parent = nullptr);
    ~TF_Listagem5() override;

    krep::Band *ColumnHeaderBand1;
    krep::Band *DetailBand1;

    // From the classic grid: every column, hidden ones too; numbers right-justified.
    void CriaRelatorio(kui::DbGrid *Grid);
    // From a table view: every column, hidden ones too; text, numbers and date-times
    // right-justified.
    void CriaRelatorio(kui::DbTableView *cxGridTV);
    // From a banded table view: its visible columns only, justified as a table view.
    void CriaRelatorio(BandedView cxGridBDTV);

private:
    enum class GridKind { Classic, View };
    struct ListedColumn
    {
        QString name;
        QString caption;
        QString fieldName;
        int width = 0;
    };

    void criaRelatorio(kdb::Query *dataSet, const QList<ListedColumn> &columns, GridKind kind);
    void addColumn(const ListedColumn &column, GridKind kind);
    void turnLandscape();
    // The width, in the report's unit, that prints the caption and every value of the column
    // whole, up to a landscape page.
    double neededWidth(const krep::ReportLabel &label, krep::ReportDataText &text);
    static QList<ListedColumn> columnsOf(const kui::QueryView *grid, bool visibleOnly);
    static bool rightJustified(kdb::FieldType type, GridKind kind);

    krep::QueryRowSource m_rows;
    kdb::Query *m_dataSet = nullptr;
};

// The listing being shown, created by the browse form's print command.
extern TF_Listagem5 *F_Listagem5;
