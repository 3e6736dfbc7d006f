#pragma once

#include "search/LookupDialog.h"

#include <QVariant>

#include <memory>

class QCheckBox;

namespace kdb {
class UpdateSql;
}

namespace kui {
class DbTableView;
struct CellDrawInfo;
} // namespace kui

// What a caller sets before each use of the multi-select lookup; back at these defaults
// after every use.
struct TParametrosPesquisa
{
    QString Sql;
    // 1-based; with multi-selection counted after the selection column.
    QVariant ResultField = 1;
    // 1-based, in the column list as offered (without the active and selection columns).
    QVariant DefaultField = 2;
    // 1-based in the operator list; 3 is "Contendo".
    QVariant DefaultOperator = 3;
    // Upper-case name of the active-flag column (1 = active); empty for none.
    QString nomeCampoAtivo;
    pgStyle Style = pgWordSearch;
    // The statement's first column is then a numeric "SEL" holding each row's mark.
    bool utilizaMultiplasSelecao = false;
};

// The lookup that returns one row or several marked rows of the caller's statement as a
// list of texts, with an active/inactive filter when the statement has an active-flag
// column. One shared instance lives from load to LibExit.
class TF_PesquisaGlobal5Report : public TLookupDialog
{
    Q_OBJECT

public:
    explicit TF_PesquisaGlobal5Report(QWidget *parent = nullptr);
    ~TF_PesquisaGlobal5Report() override;

    TParametrosPesquisa parametrosPesquisa;

    kui::SpeedButton *B_Localiza;
    QWidget *pnlAtivo;
    QCheckBox *chkAtivos;
    QCheckBox *chkInativos;
    QWidget *pnlMultiplasSelecao;
    kui::SpeedButton *b_SelecionarTodos;
    kui::SpeedButton *b_DesmarcarTodos;
    kui::SpeedButton *b_InverterSelecao;
    kui::DbTableView *cxGrid1DBTableView1;
    std::unique_ptr<kdb::UpdateSql> UPD_Query;

    // The view's columns: 0 the check boxes, 1 to 9 the result, 10 the active flag.
    static constexpr int grdColunSelecionado = 0;
    static constexpr int grdAtivo = 10;

    // Shows the rows of parametrosPesquisa.Sql and returns the value, as text, of the
    // ResultField column of the confirmed row or of every marked row (a null gives an
    // empty text); no list when the user cancels or the dialog cannot be prepared. The
    // settings are back at their defaults and the query closed when it returns.
    std::unique_ptr<QStringList> Open();
    void LimpaParametros();
    // Writes the working statement and opens it.
    void MontaConsulta();

    virtual void B_LocalizaClick(QObject *Sender);
    virtual void Pesquisar1Click(QObject *Sender);
    virtual void Localizar1Click(QObject *Sender);
    virtual void Word_SearchChange(QObject *Sender);
    virtual void Word_SearchKeyDown(QObject *Sender, int &Key, Qt::KeyboardModifiers Shift);
    virtual void chkAtivosClick(QObject *Sender);
    virtual void chkInativosClick(QObject *Sender);
    virtual void b_SelecionarTodosClick(QObject *Sender);
    virtual void b_DesmarcarTodosClick(QObject *Sender);
    virtual void b_InverterSelecaoClick(QObject *Sender);
    virtual void cxGrid1DBTableView1DblClick(QObject *Sender);
    virtual void cxGrid1DBTableView1CustomDrawCell(kui::CellDrawInfo &Info);
    virtual void FormShow(QObject *Sender);

protected:
    // Open's steps before the dialog shows: the panels, the working statement, the view's
    // columns and the lists; returns the index of the returned column.
    int prepare();
    void retranslateUi() override;
    void showEvent(QShowEvent *event) override;
    bool queryClose() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void translateTexts();
    std::unique_ptr<QStringList> prepareAndShow();
    QStringList workingLines() const;
    void bindColumns(const QStringList &names, int activeAt, int selectionAt);
    // The returned values of the confirmed dialog.
    std::unique_ptr<QStringList> results(int resultAt);
    // Sets the mark of every row, from the first, and comes back to the current row.
    void markAll(const std::function<double(double)> &mark);
    bool activePanelShown() const;
    void confirmUniqueMatch();

    QString m_activeColumn; // the active-flag column as the result names it
    bool m_multi = false;
    bool m_showing = false;
};

extern TF_PesquisaGlobal5Report *F_PesquisaGlobal5Report;
