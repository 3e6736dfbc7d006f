/*
 * Shows the audit rows of one movement in a read-only grid, as a modal window. The constructor
 * sets the statement, builds the grid and hides the editing buttons; FormShow then sets the
 * movement's key and the translated action names as parameters before the inherited show step
 * runs. One table of column specs supplies both the grid's columns and, by position, their
 * translated captions.
 */
#include "gatehouse/U_Historico.h"

#include "gatehouse/MovementFields.h"
#include "gatehouse/MovementStatements.h"

#include "ui/DbTableView.h"
#include "ui/Form.h"
#include "ui/Icons.h"
#include "ui/SpeedButton.h"

#include <QAction>
#include <QVBoxLayout>

namespace {

// The caption is the source text that tr looks up later, so a changed wording here needs its
// translation entry changed too.
struct HistoryColumnSpec
{
    const char *caption;
    const char *field;
    int width;
};

// The order is significant: translateScreenTexts pairs entry i with grid column i.
const HistoryColumnSpec historySpecs[] = {
    {QT_TRANSLATE_NOOP("TF_Historico", "Data/Hora"), "DATA_HORA", 125},
    {QT_TRANSLATE_NOOP("TF_Historico", "Usuário"), "USUARIO", 90},
    {QT_TRANSLATE_NOOP("TF_Historico", "Estação"), "ESTACAO", 110},
    {QT_TRANSLATE_NOOP("TF_Historico", "Ação"), "ACAO", 120},
    {QT_TRANSLATE_NOOP("TF_Historico", "Campo"), "COLUNA", 140},
    {QT_TRANSLATE_NOOP("TF_Historico", "Valor Anterior"), "VALOR_ANTERIOR", 190},
    {QT_TRANSLATE_NOOP("TF_Historico", "Valor Novo"), "VALOR_NOVO", 190},
};

} // namespace

// The key is copied into the form, so the caller's value need not outlive the call.
TF_Historico::TF_Historico(const kdb::Value &movement, QWidget *parent) : TF_EntryGrid5(parent), m_movement(movement)
{
    setObjectName(QStringLiteral("F_Historico"));
    MainTable.setSql(MovementStatements::historico());
    grdHistorico = new kui::DbTableView(this);
    grdHistorico->setObjectName(QStringLiteral("grdHistorico"));
    grdHistorico->setDataSource(DS_MainTable);
    grdHistorico->setReadOnly(true);
    grdHistorico->setColumns(historyColumns());
    grdHistorico->setColumnAutoWidth(true);
    grdHistorico->onColumnHeaderClick = [this](kui::DbTableView *view, int column) {
        CliqueTituloCxGrid(view, column);
    };
    clientLayout()->addWidget(grdHistorico, 1);
    cxGridTV = grdHistorico;
    // The trail only grows, and only by the database's own hand.
    for (kui::SpeedButton *b : {B_Novo, B_Altera, B_Exclui})
        b->hide();
    for (QAction *item : {Novo1, Altera1, Exclui1})
        item->setVisible(false);
    const auto glyph = [](kui::SpeedButton *b, const char *icon) {
        const kui::icons::Glyph g = kui::icons::glyph(QString::fromLatin1(icon));
        b->setGlyph(g.normal, g.disabled);
    };
    glyph(B_Localiza, "view-refresh");
    glyph(B_Filtro, "view-filter");
    glyph(B_Print, "document-print");
    glyph(B_Exporta, "x-office-spreadsheet");
    glyph(B_Sair, "application-exit");
    translateScreenTexts();
    setClientSize(1000, 420);
}

TF_Historico::~TF_Historico() = default;

QList<kui::GridColumn> TF_Historico::historyColumns()
{
    QList<kui::GridColumn> columns;
    for (const HistoryColumnSpec &c : historySpecs) {
        kui::GridColumn g;
        g.fieldName = QString::fromLatin1(c.field);
        g.name = QStringLiteral("grdHistorico") + g.fieldName;
        g.caption = QString::fromUtf8(c.caption);
        g.width = c.width;
        g.headerAlignment = Qt::AlignCenter;
        columns << g;
    }
    return columns;
}

void TF_Historico::translateScreenTexts()
{
    setWindowTitle(tr("Histórico do Movimento %1").arg(m_movement.isNull() ? QString() : m_movement.toString()));
    // Relies on the grid still having the columns of historyColumns in the same order; a column
    // added to the grid alone would read past the end of the specs.
    for (int i = 0; i < grdHistorico->columnCount(); ++i)
        grdHistorico->setColumnCaption(i, tr(historySpecs[i].caption));
    B_Localiza->setText(tr("&Atualiza"));
    B_Localiza->setHint(tr("Lê o histórico novamente"));
}

// The actions are named in the active language: the statement takes their names.
void TF_Historico::setActionNames()
{
    // FormShow sets these names, while retranslateUi does not: a language change with the window
    // open renews the title and headings, not these parameters.
    const std::pair<const char *, QString> names[] = {
        {"ACAO_I", tr("Inclusão")},     {"ACAO_A", tr("Alteração")},     {"ACAO_E", tr("Exclusão")},
        {"ACAO_F", tr("Foto gravada")}, {"ACAO_R", tr("Foto removida")}, {"ACAO_P", tr("Nome apagado")},
    };
    for (const auto &[param, name] : names)
        MainTable.setParam(QString::fromLatin1(param), name);
}

void TF_Historico::retranslateUi()
{
    TF_EntryGrid5::retranslateUi();
    translateScreenTexts();
}

QString TF_Historico::exportName() const
{
    return tr("Historico %1").arg(m_movement.isNull() ? QString() : m_movement.toString());
}

void TF_Historico::FormShow(QObject *Sender)
{
    MainTable.setParam(QString(movement::keyField), m_movement);
    setActionNames();
    // Closing drops the rows of an earlier showing, which were read with the parameters as they
    // stood then.
    MainTable.close();
    TF_EntryGrid5::FormShow(Sender);
}

void TF_Historico::MainTableAfterOpen(kdb::Query &DataSet)
{
    TF_EntryGrid5::MainTableAfterOpen(DataSet);
    // The field is looked up in the opened result, and a result without it is left alone.
    if (kdb::Field *f = DataSet.findField(QStringLiteral("DATA_HORA")))
        f->displayFormat = QStringLiteral("dd/mm/yyyy hh:mm:ss");
}

void mostraHistorico(const kdb::Value &movement, QWidget *owner)
{
    // The form belongs to this pointer, so it lives until showModal returns or throws.
    kui::FormPtr<TF_Historico> form = kui::makeForm<TF_Historico>(movement, owner);
    form->showModal();
}
