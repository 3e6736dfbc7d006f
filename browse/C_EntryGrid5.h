#pragma once

#include "db/Query.h"
#include "db/UpdateSql.h"
#include "ui/Form.h"

#include <QStringList>

class QAction;
class QVBoxLayout;
class TF_FiltroGlobal2;

namespace kexp {
class RowReader;
struct SheetLayout;
} // namespace kexp

namespace krep {
class Report;
}

namespace kui {
class DataSource;
class DbGrid;
class DbTableView;
class PopupMenu;
class QueryView;
class SpeedButton;
class ToolBar;
} // namespace kui

// The base of every list screen: one main query with cached updates, the standard tool bar
// (new, alter, delete, find, filter, print, exit) with its short-cuts, buttons enabled from
// the user's rights and from whether the list has rows, sorting by a column title, a filter
// remembered between uses of the filter builder, and a generated listing of the grid.
// A screen supplies the statement, the update statements, the grid and the record actions.
class TF_EntryGrid5 : public kui::Form
{
    Q_OBJECT

public:
    explicit TF_EntryGrid5(QWidget *parent = nullptr);
    ~TF_EntryGrid5() override;

    QWidget *Template_Panel1;
    QWidget *Panel_ToolBar;
    QWidget *Panel_TopToolBar;
    kui::ToolBar *ToolBar1;
    QWidget *Bevel_Panel;
    QWidget *Template_Separator1;
    kui::SpeedButton *B_Novo;
    kui::SpeedButton *B_Altera;
    kui::SpeedButton *B_Exclui;
    QWidget *Template_Separator2;
    kui::SpeedButton *B_Localiza;
    kui::SpeedButton *B_Pesquisa_Principal;
    kui::SpeedButton *B_Filtro;
    kui::SpeedButton *B_Print;
    // The list as a spreadsheet or CSV file.
    kui::SpeedButton *B_Exporta;
    QWidget *Template_Separator3;
    kui::SpeedButton *B_Sair;
    kui::PopupMenu *PopupMenu1;
    QAction *Novo1;
    QAction *Altera1;
    QAction *Exclui1;
    QAction *N1;
    QAction *Filtro1;
    QAction *Imprime1;
    QAction *Exporta1;
    QAction *N2;
    QAction *Sair1;

    kdb::Query MainTable;
    kui::DataSource *DS_MainTable;
    kdb::UpdateSql UPD_MainTable;
    kdb::Query Q_Criterio_Filtro2;
    kdb::UpdateSql Upd_Criterio;

    // For the screens; the framework does not use them.
    krep::Report *Report = nullptr;
    QStringList ReportFields;
    QString Log_Kervo;

    // The grid listed by the print command: the first of these that is set.
    kui::DbGrid *Grid = nullptr;
    kui::DbTableView *cxGridTV = nullptr;
    kui::DbTableView *cxGridBandTV = nullptr;

    // The user's rights as read when the form was shown.
    bool noInsert() const { return NO_Insert; }
    bool noUpdate() const { return NO_Update; }
    bool noDelete() const { return NO_Delete; }

    // Where a screen places its own content, under the tool bar.
    QVBoxLayout *clientLayout() const { return m_layout; }

    // Handlers; each takes the sender, and a screen may replace any of them.
    void FormCreate(QObject *Sender) override;
    virtual void FormShow(QObject *Sender);
    virtual void FormClose(QObject *Sender);
    void FormDestroy(QObject *Sender) override;
    virtual void FormKeyPress(QObject *Sender, QChar &Key);
    virtual void B_NovoClick(QObject *Sender);
    virtual void B_AlteraClick(QObject *Sender);
    virtual void B_ExcluiClick(QObject *Sender);
    virtual void B_LocalizaClick(QObject *Sender);
    virtual void B_FiltroClick(QObject *Sender);
    virtual void B_PrintClick(QObject *Sender);
    // Writes the grid's visible columns, with the rows as filtered and sorted, to a file the
    // user chooses; the rows are read again through a cursor, one at a time.
    virtual void B_ExportaClick(QObject *Sender);
    virtual void B_SairClick(QObject *Sender);
    void Novo1Click(QObject *Sender);
    void Altera1Click(QObject *Sender);
    void Exclui1Click(QObject *Sender);
    void Filtro1Click(QObject *Sender);
    void Imprime1Click(QObject *Sender);
    void Exporta1Click(QObject *Sender);
    void Sair1Click(QObject *Sender);
    virtual void MainTableAfterOpen(kdb::Query &DataSet);
    virtual void MainTableAfterPost(kdb::Query &DataSet);
    virtual void MainTableAfterDelete(kdb::Query &DataSet);

    // Sorts by a classic grid's column (ascending).
    void CliqueTitulo(kui::DbGrid *grid, int Column);
    // Sorts by a table view's focused column, the direction turning with its sort indicator.
    void CliqueTituloCxGrid(kui::DbTableView *pGrid, int Column);

protected:
    // The grid the export writes: the one the listing prints, else the first grid over the
    // main query; nullptr when there is none.
    virtual kui::QueryView *exportGrid() const;
    // The name the exported file and its sheet take; the form's caption by default.
    virtual QString exportName() const;
    // Lets a screen finish the export's columns against the rows read (a column it draws
    // itself, for instance); the grid's columns are already there.
    virtual void exportLayout(kexp::SheetLayout &layout, const kexp::RowReader &rows);

    void previewKeyPress(QWidget *target, QChar &key) override;
    void retranslateUi() override;
    void showStep() override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildToolBar();
    void buildMenu();
    void connectHandlers();
    void translateTexts();
    void readRights();
    void Ativa_Desativa_Botoes();
    static void Copia_Criterios(kdb::Query &destination, kdb::Query &source);
    // Replaces the statement's sort and reopens; a failed reopen puts the old text back.
    void sortBy(kdb::Query &dataSet, const QString &orderBy);

    TF_FiltroGlobal2 *F_FiltroGlobal2 = nullptr;
    bool NO_Insert = false;
    bool NO_Update = false;
    bool NO_Delete = false;
    QVBoxLayout *m_layout = nullptr;
};
