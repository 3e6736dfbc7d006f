#pragma once

#include "browse/C_EntryGrid5.h"
#include "gatehouse/MovementReport.h"

#include "db/Query.h"
#include "db/Value.h"
#include "ui/GridColumn.h"

#include <QList>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QTabBar;
class TF_Patio;
class TF_PortariaDetalhe;

namespace kui {
class DataSource;
class DateTimeEdit;
class DbLookupComboBox;
class DbTableView;
class SpeedButton;
} // namespace kui

// The gatehouse: the vehicle movements of one company for a date window, pending or all,
// optionally for one plate. New, alter and delete run in the one detail screen it owns;
// its query's events give a new movement its defaults and validate every movement stored,
// whichever screen stores it.
class TF_Portaria : public TF_EntryGrid5
{
    Q_OBJECT

public:
    explicit TF_Portaria(QWidget *parent = nullptr);
    ~TF_Portaria() override;

    kdb::Query q_empresa;
    kui::DataSource *DS_empresa;

    QWidget *Panel1;
    QLabel *Label1;
    QLabel *Label2;
    kui::DbLookupComboBox *cmdEmpresa;
    QLineEdit *MaskEdit1;
    QComboBox *cmdTipoData;
    kui::DateTimeEdit *Data1;
    kui::DateTimeEdit *Data2;
    QTabBar *TagPrincipal;
    kui::DbTableView *grdPrincipalDBTableView1;
    // The one-step exit of the current pending movement (F8), and the line that says what it
    // stored.
    kui::SpeedButton *B_Saida;
    QAction *Saida1;
    QLabel *lblMensagem;
    // "Relatório de Turno": a tool-bar button, a menu item and Ctrl+T.
    kui::SpeedButton *B_Turno;
    QAction *RelatorioTurno1;
    // "Histórico" of the current movement: a menu item and Ctrl+H.
    QAction *Historico1;

    // Made by the create step, released by the destroy step; serves every record action.
    TF_PortariaDetalhe *F_PortariaDetalhe = nullptr;
    // The yard board over the list (F6): made when first asked for, released by the destroy step.
    kui::SpeedButton *B_Patio;
    QAction *Patio1;
    TF_Patio *F_Patio = nullptr;
    // "Relatório de Veículos" over MainTable, with its pipeline; the logo it fetches once
    // lives as long as this form.
    TMovementReport MovementReport{&MainTable};

    void FormCreate(QObject *Sender) override;
    void FormShow(QObject *Sender) override;
    void FormDestroy(QObject *Sender) override;
    void B_LocalizaClick(QObject *Sender) override;
    // New, alter and delete, told apart by the sender; the list is read again after each.
    void B_NovoClick(QObject *Sender) override;
    void B_AlteraClick(QObject *Sender) override;
    void B_ExcluiClick(QObject *Sender) override;
    // The exit of the current movement in one step; the list is read again after it, on the
    // same row where it still lists it.
    void B_SaidaClick(QObject *Sender);
    // The audit trail of the current movement; nothing without one.
    void Historico1Click(QObject *Sender);
    void MaskEdit1Exit(QObject *Sender);
    void Data1Exit(QObject *Sender);
    void Data2Exit(QObject *Sender);
    void Data2KeyDown(QObject *Sender, int &Key, Qt::KeyboardModifiers Shift);
    void cmdTipoDataCloseUp(QObject *Sender);
    void TagPrincipalChange(QObject *Sender);
    void grdPrincipalDBTableView1DblClick(QObject *Sender);
    void grdPrincipalDBTableView1ColumnHeaderClick(kui::DbTableView *Sender, int Column);
    void MainTableAfterInsert(kdb::Query &DataSet);
    void MainTableBeforePost(kdb::Query &DataSet);
    void MainTableAfterOpen(kdb::Query &DataSet) override;
    // The browse form's print step (which lists nothing here), then the movement report in
    // the preview.
    void B_PrintClick(QObject *Sender) override;
    // The shift dialog for the list's company, then the shift report.
    void B_TurnoClick(QObject *Sender);
    void B_PatioClick(QObject *Sender);

    // The key of the movement the list shows as current; null when there is none.
    kdb::Value currentKey();

    // The list's columns as its grid takes them, captions in Portuguese (the grid shows
    // them through the screen's translations): all sorted ascending at start, in this order.
    static QList<kui::GridColumn> listColumns();

protected:
    void retranslateUi() override;

private:
    void addYardBoardButton();
    void buildFilterPanel();
    void buildGrid();
    void buildShiftReportCommand();
    void connectScreenHandlers();
    void translateScreenTexts();
    void fitDateKind();
    void chooseCurrentCompany();
    // False, after the message as an error box, when the end day of the window is earlier
    // than its start day.
    bool windowIsValid(const QString &message);
    void search();
    // Leaving a filter field searches, unless the search itself took the focus away.
    void searchOnExit(const QString &windowMessage);
    // Makes the movement with that key current again (else the first one) and gives the grid
    // the focus.
    void focusMovement(const kdb::Value &key, const kdb::Value &fallback);
    void buildQuickExit();
    // The one-step exit serves a pending movement, with the right to alter it.
    void enableQuickExit();

    bool m_searching = false;
    kdb::Value m_insertedKey;
};

// The gatehouse list that Ex_F_Portaria created last; nothing after a modal one closed.
extern TF_Portaria *F_Portaria;
