#pragma once

#include "search/FilterConditions.h"

#include "db/Query.h"
#include "db/UpdateSql.h"
#include "ui/Form.h"

#include <vector>

class QLabel;
class QWidget;

namespace kui {
class DataSource;
class DbComboBox;
class DbCtrlGrid;
class DbEdit;
class DbNavigator;
class SpeedButton;
class ToolBar;
} // namespace kui

// The filter builder: the user edits criteria (connector, column, operator, values) in a
// control grid; Filtro turns them into the condition region of a browse query's statement,
// tests the candidate and reopens the query with it. Created for one run by its browse form.
class TF_FiltroGlobal2 : public kui::Form
{
    Q_OBJECT

public:
    explicit TF_FiltroGlobal2(QWidget *parent = nullptr);
    ~TF_FiltroGlobal2() override;

    // The controls of one panel of the control grid (one criterion row).
    struct CriterionPanel
    {
        kui::DbComboBox *DBComboBox3; // CONECTOR
        kui::DbComboBox *DBComboBox1; // CAMPO
        kui::DbComboBox *DBComboBox2; // OPERADOR
        kui::DbEdit *DBEdit1;         // VALOR1
        kui::DbEdit *DBEdit2;         // VALOR2
    };

    QWidget *Panel_ToolBar;
    kui::ToolBar *ToolBar1;
    kui::SpeedButton *B_OK;
    kui::SpeedButton *B_Cancela;
    QWidget *Panel2;
    QLabel *Label5;
    QLabel *Label1;
    QLabel *Label2;
    QLabel *Label3;
    kui::DbNavigator *DBNavigator1;
    kui::DbCtrlGrid *DBCtrlGrid1;
    kdb::Query Q_Criterio;
    kdb::UpdateSql Upd_Criterio;
    kui::DataSource *DS_Criterio;
    kdb::Query QryTeste;

    // True once a filter was applied and the browse query reopened with it.
    bool OK = false;

    const std::vector<CriterionPanel> &panels() const { return m_panels; }

    // Shows the dialog for the open browse query; on OK with valid criteria rewrites the
    // query's condition region and reopens it. Q_Criterio must be open and hold the criteria
    // to edit; it holds the edited ones afterwards.
    void Filtro(kdb::Query &MTable);

    void B_OK1Click(QObject *Sender);
    void B_Cancela1Click(QObject *Sender);
    void Q_CriterioAfterInsert(kdb::Query &DataSet);
    void DBComboBox2Change(QObject *Sender);
    void DBEdit1Click(QObject *Sender);
    void DBEdit2Click(QObject *Sender);

    // The criteria statement shared with the browse form's remembered criteria.
    static QString criteriaStatement();
    static void setUpCriteriaTable(kdb::Query &table, kdb::UpdateSql &updates);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildToolBar();
    void buildHeader();
    void buildGrid();
    void buildPanel(QWidget *panel, kui::DataSource *source);
    std::vector<filter::Criterion> criteria();
    // Runs the candidate once; any error means the criteria are not valid.
    bool TestaCriterio(const QStringList &candidate, bool hasCriteria);
    void finishPendingEntry();
    void restoreParameters(kdb::Query &query) const;

    std::vector<CriterionPanel> m_panels;
    std::vector<std::pair<QString, kdb::Value>> ParametersValues;
    QString CampoDefault;
};
