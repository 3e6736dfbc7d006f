/*
 * Lists the vehicles in the yard or, on the second tab, the late returns, with times that go on
 * running between readings. Company, plate and tab decide the statement and parameters of
 * MainTable; after a reading, MainTableAfterOpen measures the server clock's offset, renews the
 * exit button and the counts and arms the return timer. Painting works out minutes and colours
 * from the rows and that offset, so the minute timer needs no query. Change notices, the return
 * timer and the exit go through readAgain, which keeps the operator's place. Statement, columns
 * and tab have to change together, because captions and date fields are picked by tab.
 */
#include "gatehouse/U_Patio.h"

#include "gatehouse/MovementFields.h"
#include "gatehouse/MovementStatements.h"
#include "gatehouse/QuickExit.h"
#include "gatehouse/Plates.h"
#include "gatehouse/YardStatements.h"

#include "boundary/U_KERVO.h"

#include "db/ChangeWatcher.h"
#include "db/Database.h"
#include "db/DayNumber.h"
#include "db/SqlText.h"
#include "ui/CellDrawInfo.h"
#include "ui/DataSource.h"
#include "ui/DbLookupComboBox.h"
#include "ui/DbTableView.h"
#include "ui/Guard.h"
#include "ui/Icons.h"
#include "ui/Look.h"
#include "ui/PopupMenu.h"
#include "ui/SpeedButton.h"
#include "ui/WaitCursor.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTabBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

using movement::dateTimeFormat;
using movement::keyField;
// Used for the repaint interval, for the age at which the zone offset is looked up again and for
// the minute added to an expected return.
constexpr int minuteMs = 60 * 1000;
// Date-times are handled here as fractional day numbers, so a difference times this gives
// milliseconds: 0.25 of a day is 21,600,000.
constexpr double msPerDay = 86400000.0;
// The longest wait for the next expected return; the board then looks again.
constexpr int longestReturnWaitMs = 6 * 60 * minuteMs;

// The caption is source text for tr, and an empty format sets no display pattern. The position in
// the array matters, since translateColumns pairs entry i with grid column i.
struct ColumnSpec
{
    const char *caption;
    const char *field;
    int width;
    const char *format;
};

// The plate and the time first: a listing too wide for its page leaves out the last columns.
const ColumnSpec yardSpecs[] = {
    {QT_TRANSLATE_NOOP("TF_Patio", "Placa Carreta"), "PLACA_VEICULO", 90, ""},
    {QT_TRANSLATE_NOOP("TF_Patio", "Tempo no pátio"), "TEMPO_PATIO", 105, ""},
    {QT_TRANSLATE_NOOP("TF_Patio", "Entrada"), "DATA_ENTRADA", 115, "dd/mm/yyyy hh:mm"},
    {QT_TRANSLATE_NOOP("TF_Patio", "Placa Cavalo"), "PLACA_CAVALO", 90, ""},
    {QT_TRANSLATE_NOOP("TF_Patio", "Veículo"), "VEICULO", 210, ""},
    {QT_TRANSLATE_NOOP("TF_Patio", "Motorista"), "NOME_MOTORISTA", 190, ""},
    {QT_TRANSLATE_NOOP("TF_Patio", "Empresa"), "NOME_EMPRESA", 150, ""},
};

// Delays count from PREVISAO_RETORNO, so minutesOfRow looks for that field on this tab; if the
// late statement did not return it, the ATRASO cells would be blank.
const ColumnSpec lateSpecs[] = {
    {QT_TRANSLATE_NOOP("TF_Patio", "Placa Carreta"), "PLACA_VEICULO", 90, ""},
    {QT_TRANSLATE_NOOP("TF_Patio", "Atraso"), "ATRASO", 105, ""},
    {QT_TRANSLATE_NOOP("TF_Patio", "Previsão Retorno"), "PREVISAO_RETORNO", 115, "dd/mm/yyyy hh:mm"},
    {QT_TRANSLATE_NOOP("TF_Patio", "Saída"), "DATA_SAIDA", 115, "dd/mm/yyyy hh:mm"},
    {QT_TRANSLATE_NOOP("TF_Patio", "Veículo"), "VEICULO", 210, ""},
    {QT_TRANSLATE_NOOP("TF_Patio", "Motorista"), "NOME_MOTORISTA", 190, ""},
    {QT_TRANSLATE_NOOP("TF_Patio", "Empresa"), "NOME_EMPRESA", 150, ""},
};

// The times written sort by their minutes, not by their text.
QString sortFieldOf(const QString &field)
{
    if (field == QLatin1String("TEMPO_PATIO"))
        return QStringLiteral("MINUTOS_PATIO");
    if (field == QLatin1String("ATRASO"))
        return QStringLiteral("MINUTOS_ATRASO");
    return field;
}

QList<kui::GridColumn> columnsOf(const ColumnSpec *specs, size_t count, const char *sortedField)
{
    // Nothing is sorted here: the ascending mark goes on the heading whose field equals
    // sortedField, so that field has to match the order in which the statement returns its rows.
    // sortByTitle reads the mark, which is why a first click on Entrada asks for descending order.
    QList<kui::GridColumn> columns;
    for (size_t i = 0; i < count; ++i) {
        const ColumnSpec &c = specs[i];
        kui::GridColumn g;
        g.fieldName = QString::fromLatin1(c.field);
        g.name = QStringLiteral("grdPatio") + g.fieldName;
        g.caption = QString::fromUtf8(c.caption);
        g.width = c.width;
        g.displayFormat = QString::fromLatin1(c.format);
        g.headerAlignment = Qt::AlignCenter;
        g.sortOrder = qstrcmp(c.field, sortedField) == 0 ? kui::SortIndicator::Ascending : kui::SortIndicator::None;
        columns << g;
    }
    return columns;
}

// The local wall clock in days. Every cell painted asks it, and reading the local time looks
// at the zone's files each time: the clock is read in UTC, and the zone's offset from it is
// looked up again once a minute.
double localNowDays()
{
    // An elapsed timer is invalid until it is started, so the first call looks the offset up at
    // once. The age is taken from this timer rather than from the wall clock that is being
    // corrected.
    static QElapsedTimer offsetAge;
    static qint64 offsetMs = 0;
    if (!offsetAge.isValid() || offsetAge.elapsed() >= minuteMs) {
        offsetMs = qint64(QDateTime::currentDateTime().offsetFromUtc()) * 1000;
        offsetAge.start();
    }
    // The shifted time is labelled UTC so that Qt does no zone conversion of its own: 12:00 UTC
    // with an offset of -10,800,000 ms becomes 09:00, the local reading. When the zone's offset
    // changes, the result can be off by that change for up to a minute.
    const QDateTime wall = QDateTime::fromMSecsSinceEpoch(QDateTime::currentMSecsSinceEpoch() + offsetMs, Qt::UTC);
    return kdb::dayNumberOf(wall);
}

// Takes its colours from the same two functions as drawCell, so the legend and the rows cannot
// drift apart.
QLabel *legendLabel(QWidget *parent, const char *name, yard::Level level)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setStyleSheet(
        QStringLiteral("QLabel { background: %1; color: %2; border: 1px solid #808080; padding: 1px 6px; }")
            .arg(TF_Patio::levelBackground(level).name(), TF_Patio::levelText(level).name()));
    return l;
}

// Up and down in the search box move through the rows, so that the operator picks the
// vehicle without leaving the plate typed.
class RowKeysToGrid : public QObject
{
public:
    // The edit is the parent and deletes the filter with itself. The grid is borrowed, so it has
    // to exist for as long as keys can reach the edit.
    RowKeysToGrid(QWidget *edit, QWidget *grid) : QObject(edit), m_grid(grid) {}

    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key != Qt::Key_Up && key != Qt::Key_Down && key != Qt::Key_PageUp && key != Qt::Key_PageDown)
            return false;
        // sendEvent delivers at once and leaves the event with its owner, so the original can be
        // passed on without a copy. Returning true then keeps the edit from handling the same key.
        QApplication::sendEvent(m_grid, event);
        return true;
    }

private:
    QWidget *m_grid;
};

} // namespace

TF_Patio::TF_Patio(QWidget *parent) : TF_EntryGrid5(parent), q_empresa(QStringLiteral("Data_Base"))
{
    setObjectName(QStringLiteral("F_Patio"));
    setKeyPreview(true);
    MainTable.setSql(YardStatements::yardQuery());
    q_empresa.setObjectName(QStringLiteral("q_empresa"));
    q_empresa.setSql(MovementStatements::companyList());

    // The order counts: buildGrid places the grid after edtBusca in the tab order, so the panel
    // comes first. The handlers and texts further down use widgets from the three build steps and
    // have to follow them.
    buildFilterPanel();
    buildGrid();
    buildFooter();
    // The board neither creates nor deletes a movement.
    B_Novo->hide();
    B_Exclui->hide();
    Novo1->setVisible(false);
    Exclui1->setVisible(false);
    // The exit takes the list's key for it, F8, beside the browse form's own.
    Altera1->setShortcuts({QKeySequence(Qt::Key_F8), QKeySequence(Qt::ALT | Qt::Key_Return)});
    cxGridTV = grdPatio;
    const auto glyph = [](kui::SpeedButton *b, const char *icon) {
        const kui::icons::Glyph g = kui::icons::glyph(QString::fromLatin1(icon));
        b->setGlyph(g.normal, g.disabled);
    };
    glyph(B_Altera, "go-next");
    glyph(B_Localiza, "view-refresh");
    glyph(B_Filtro, "view-filter");
    glyph(B_Print, "document-print");
    glyph(B_Exporta, "x-office-spreadsheet");
    glyph(B_Sair, "application-exit");
    tmrMinuto.setObjectName(QStringLiteral("tmrMinuto"));
    tmrMinuto.setInterval(minuteMs);
    tmrRetorno.setObjectName(QStringLiteral("tmrRetorno"));
    // Fires once per arming; scheduleNextReturn works out a new wait after a reading.
    tmrRetorno.setSingleShot(true);
    connectScreenHandlers();
    translateScreenTexts();
    setClientSize(1000, 560);
}

TF_Patio::~TF_Patio() = default;

void TF_Patio::buildFilterPanel()
{
    pnlFiltro = new QWidget(this);
    pnlFiltro->setObjectName(QStringLiteral("pnlFiltro"));
    auto *row = new QHBoxLayout(pnlFiltro);
    row->setContentsMargins(8, 6, 8, 6);
    lblEmpresa = new QLabel(pnlFiltro);
    lblEmpresa->setObjectName(QStringLiteral("lblEmpresa"));
    cmbEmpresa = new QComboBox(pnlFiltro);
    cmbEmpresa->setObjectName(QStringLiteral("cmbEmpresa"));
    cmbEmpresa->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    cmbEmpresa->setMinimumWidth(220);
    lblEmpresa->setBuddy(cmbEmpresa);
    lblBusca = new QLabel(pnlFiltro);
    lblBusca->setObjectName(QStringLiteral("lblBusca"));
    edtBusca = new QLineEdit(pnlFiltro);
    edtBusca->setObjectName(QStringLiteral("edtBusca"));
    edtBusca->setFixedWidth(110);
    edtBusca->setMaxLength(10);
    edtBusca->setClearButtonEnabled(true);
    edtBusca->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[A-Za-z0-9 -]*")), edtBusca));
    lblBusca->setBuddy(edtBusca);
    row->addWidget(lblEmpresa);
    row->addWidget(cmbEmpresa);
    row->addSpacing(16);
    row->addWidget(lblBusca);
    row->addWidget(edtBusca);
    row->addStretch(1);
    setTabOrder(cmbEmpresa, edtBusca);
    clientLayout()->addWidget(pnlFiltro);

    tabPatio = new QTabBar(this);
    tabPatio->setObjectName(QStringLiteral("tabPatio"));
    // The tabs are addressed as YardTab and LateTab, so they have to be added in that order;
    // translateScreenTexts fills in their texts. The first addTab already changes the current
    // index, which starts no reading because currentChanged is connected later, in
    // connectScreenHandlers.
    tabPatio->addTab(QString());
    tabPatio->addTab(QString());
    tabPatio->setDrawBase(true);
    tabPatio->setExpanding(false);
    clientLayout()->addWidget(tabPatio);
}

void TF_Patio::buildGrid()
{
    grdPatio = new kui::DbTableView(this);
    grdPatio->setObjectName(QStringLiteral("grdPatio"));
    grdPatio->setDataSource(DS_MainTable);
    grdPatio->setReadOnly(true);
    grdPatio->setColumns(yardColumns());
    grdPatio->setColumnAutoWidth(true);
    setTabOrder(edtBusca, grdPatio);
    clientLayout()->addWidget(grdPatio, 1);
}

void TF_Patio::buildFooter()
{
    auto *footer = new QWidget(this);
    footer->setObjectName(QStringLiteral("pnlRodape"));
    auto *rows = new QVBoxLayout(footer);
    rows->setContentsMargins(8, 4, 8, 4);
    rows->setSpacing(4);
    // The counts have the whole width, as company names are long; the legend shares its line
    // with the message line.
    lblContagem = new QLabel(footer);
    lblContagem->setObjectName(QStringLiteral("lblContagem"));
    lblContagem->setFont(kui::look::boldFont());
    lblContagem->setWordWrap(true);
    rows->addWidget(lblContagem);
    auto *second = new QHBoxLayout;
    lblMensagem = new QLabel(footer);
    lblMensagem->setObjectName(QStringLiteral("lblMensagem"));
    lblMensagem->setFont(kui::look::boldFont());
    lblMensagem->setStyleSheet(QStringLiteral("QLabel { color: #000080; }"));
    // Reserves one line of text, so an empty message does not shrink the label.
    lblMensagem->setMinimumHeight(lblMensagem->fontMetrics().height());
    second->addWidget(lblMensagem, 1);
    lblLegendaNormal = legendLabel(footer, "lblLegendaNormal", yard::Level::Normal);
    lblLegendaAmarelo = legendLabel(footer, "lblLegendaAmarelo", yard::Level::Amber);
    lblLegendaVermelho = legendLabel(footer, "lblLegendaVermelho", yard::Level::Red);
    for (QLabel *l : {lblLegendaNormal, lblLegendaAmarelo, lblLegendaVermelho})
        second->addWidget(l);
    rows->addLayout(second);
    clientLayout()->addWidget(footer);
}

QList<kui::GridColumn> TF_Patio::yardColumns()
{
    return columnsOf(yardSpecs, std::size(yardSpecs), "DATA_ENTRADA");
}

QList<kui::GridColumn> TF_Patio::lateColumns()
{
    return columnsOf(lateSpecs, std::size(lateSpecs), "PREVISAO_RETORNO");
}

void TF_Patio::connectScreenHandlers()
{
    // activated comes from the user's choice and not from changes made in code, so clearing and
    // refilling the list in fillCompanies starts no search. currentIndexChanged would query in the
    // middle of the refill.
    kui::connectGuarded(cmbEmpresa, &QComboBox::activated, this, [this] { search(); });
    // Typed plates are upper case.
    connect(edtBusca, &QLineEdit::textEdited, this, [this](const QString &text) {
        const QString upper = text.toUpper();
        if (upper == text)
            return;
        // setText puts the cursor at the end. Without restoring it, correcting a letter in the
        // middle of a plate would send the next key to the end. The setText itself does not come
        // back here, as textEdited reports the user's edits alone.
        const int cursor = edtBusca->cursorPosition();
        edtBusca->setText(upper);
        edtBusca->setCursorPosition(cursor);
    });
    // Each key, the clear button included, reads the board again when it changes the plate
    // searched (a blank or a hyphen does not).
    kui::connectGuarded(edtBusca, &QLineEdit::textChanged, this, [this](const QString &text) {
        // BUSCA holds the key of the latest search, so it serves as the memory of what the board
        // already shows; FormShow sets it from the same field.
        if (plates::plateKey(text) != MainTable.param(QStringLiteral("BUSCA")).toString())
            search();
    });
    edtBusca->installEventFilter(new RowKeysToGrid(edtBusca, grdPatio));
    kui::connectGuarded(tabPatio, &QTabBar::currentChanged, this, [this] { tabChanged(); });
    grdPatio->onCustomDrawCell = [this](kui::CellDrawInfo &info) { drawCell(info); };
    grdPatio->onColumnHeaderClick = [this](kui::DbTableView *view, int column) { sortByTitle(view, column); };
    // Repainting is enough: drawCell computes the time again from the clock, with no query.
    kui::connectGuarded(&tmrMinuto, &QTimer::timeout, this, [this] { grdPatio->viewport()->update(); });
    kui::connectGuarded(&tmrRetorno, &QTimer::timeout, this, [this] {
        if (isVisible())
            readAgain();
    });
}

// ---------------------------------------------------------------------------------------
// Texts

void TF_Patio::translateScreenTexts()
{
    setWindowTitle(tr("Pátio"));
    lblEmpresa->setText(tr("Empresa"));
    lblBusca->setText(tr("Placa"));
    edtBusca->setToolTip(tr("Parte da placa, com ou sem espaços e hífens"));
    // Entry 0 is the one for all companies once fillCompanies has run; before the first showing
    // the list is empty. Renaming it in place keeps the current choice and the codes of the other
    // entries.
    if (cmbEmpresa->count() > 0)
        cmbEmpresa->setItemText(0, tr("Todas"));
    tabPatio->setTabText(YardTab, tr("No pátio"));
    tabPatio->setTabText(LateTab, tr("Retorno atrasado"));
    B_Altera->setText(tr("Saída"));
    B_Altera->setHint(tr("Registra a saída do veículo selecionado (F8)"));
    B_Localiza->setText(tr("&Atualiza"));
    B_Localiza->setHint(tr("Lê o pátio novamente"));
    Altera1->setText(tr("Saída"));
    translateColumns();
    translateLegend();
    showCounts();
}

void TF_Patio::translateColumns()
{
    // Expects the grid to hold the columns of the current tab already, otherwise the captions of
    // one list would land on the columns of the other.
    const bool yardShown = tabPatio->currentIndex() != LateTab;
    const ColumnSpec *specs = yardShown ? yardSpecs : lateSpecs;
    for (int i = 0; i < grdPatio->columnCount(); ++i)
        grdPatio->setColumnCaption(i, tr(specs[i].caption));
}

void TF_Patio::translateLegend()
{
    const QString amber = yard::durationText(m_thresholds.amber);
    const QString red = yard::durationText(m_thresholds.red);
    lblLegendaNormal->setText(tr("Normal: menos de %1").arg(amber));
    lblLegendaAmarelo->setText(tr("Amarelo: de %1 a %2").arg(amber, red));
    lblLegendaVermelho->setText(tr("Vermelho: %1 ou mais").arg(red));
}

void TF_Patio::retranslateUi()
{
    TF_EntryGrid5::retranslateUi();
    translateScreenTexts();
}

// ---------------------------------------------------------------------------------------
// Showing and reading

void TF_Patio::FormShow(QObject *Sender)
{
    if (const kdb::Database *db = MainTable.database())
        m_thresholds = yard::thresholdsFrom(db->params());
    // The constructor wrote the legend before the limits were read from the database parameters,
    // so it is written again here.
    translateLegend();
    fillCompanies();
    // The entry for all companies carries no data, and the parameter is then a null value instead
    // of a code.
    const kdb::Value chosen =
        cmbEmpresa->currentData().isValid() ? kdb::Value(cmbEmpresa->currentData().toDouble()) : kdb::Value();
    MainTable.setParam(QStringLiteral("CODIGO_EMPRESA"), chosen);
    MainTable.setParam(QStringLiteral("BUSCA"), plates::plateKey(edtBusca->text()));
    // Shown again, the board reads again.
    MainTable.close();
    TF_EntryGrid5::FormShow(Sender);
    // The browse form enables its buttons from the rows alone.
    enableExit();
    watchMovements();
    tmrMinuto.start();
    edtBusca->setFocus(Qt::OtherFocusReason);
}

void TF_Patio::FormClose(QObject *Sender)
{
    TF_EntryGrid5::FormClose(Sender);
    // The timers stop with the window, but the watcher stays connected; otherSessionCommitted
    // ignores its notices while the board is hidden.
    tmrMinuto.stop();
    tmrRetorno.stop();
}

// "Todas" and the companies the user may work with; the company chosen stays chosen.
void TF_Patio::fillCompanies()
{
    // Kept before clear() drops the entries and their data.
    const QVariant chosen = cmbEmpresa->currentData();
    q_empresa.close();
    q_empresa.open();
    cmbEmpresa->clear();
    cmbEmpresa->addItem(tr("Todas"));
    const int code = q_empresa.fieldByName(QStringLiteral("CODIGO_EMPRESA")).index();
    const int name = q_empresa.fieldByName(QStringLiteral("DESCRICAO")).index();
    for (int row = 0; row < q_empresa.recordCount(); ++row)
        cmbEmpresa->addItem(q_empresa.cell(row, name).toString(), q_empresa.cell(row, code).toDouble());
    // A company that has left the list gives -1, as does a first showing with nothing chosen; max
    // turns both into 0, the entry for all companies. The codes are stored as doubles, the type
    // the remembered value has as well.
    const int again = chosen.isValid() ? cmbEmpresa->findData(chosen) : -1;
    cmbEmpresa->setCurrentIndex(std::max(again, 0));
}

void TF_Patio::watchMovements()
{
    // FormShow comes here at each showing. Without this test a second watcher would be connected,
    // and one commit would read the board twice.
    if (m_watcher)
        return;
    kdb::Database *db = MainTable.database();
    if (!db)
        return;
    m_watcher = new kdb::ChangeWatcher(*db, movement::table, this);
    kui::connectGuarded(m_watcher, &kdb::ChangeWatcher::changed, this, [this] { otherSessionCommitted(); });
}

void TF_Patio::otherSessionCommitted()
{
    // A hidden board reads when it is shown again.
    if (isVisible() && MainTable.isOpen())
        readAgain();
}

// Applies the company and the plate to the current statement and opens it. Unlike readAgain it
// does not look for the row selected before, since the list asked for may be a different one.
void TF_Patio::search()
{
    const kui::WaitCursor wait;
    const QVariant chosen = cmbEmpresa->currentData();
    MainTable.close();
    MainTable.setParam(QStringLiteral("CODIGO_EMPRESA"),
                       chosen.isValid() ? kdb::Value(chosen.toDouble()) : kdb::Value());
    MainTable.setParam(QStringLiteral("BUSCA"), plates::plateKey(edtBusca->text()));
    MainTable.open();
}

void TF_Patio::tabChanged()
{
    const bool late = tabPatio->currentIndex() == LateTab;
    // The old rows are closed before the statement and the columns change, so the new columns are
    // not filled from the other list's rows. setColumns brings back the untranslated captions,
    // hence translateColumns right after it; search then sets the parameters and opens. Starting
    // from the plain statement also drops a sort chosen by heading.
    MainTable.close();
    MainTable.setSql(late ? YardStatements::lateQuery() : YardStatements::yardQuery());
    grdPatio->setColumns(late ? lateColumns() : yardColumns());
    translateColumns();
    for (QLabel *l : {lblLegendaNormal, lblLegendaAmarelo, lblLegendaVermelho})
        l->setVisible(!late);
    search();
}

void TF_Patio::readAgain()
{
    const kui::WaitCursor wait;
    // Key, row and scroll position are taken before the close, while the old rows can still be
    // asked for them.
    const kdb::Value key = currentKey();
    const int row = MainTable.isOpen() ? MainTable.recNo() : -1;
    QScrollBar *scroll = grdPatio->verticalScrollBar();
    const int position = scroll->value();
    {
        // The grid goes from the rows read to those read again, not through an empty list
        // (which would lay out and paint its scroll bar and titles again for nothing).
        const QSignalBlocker quiet(MainTable.notifier());
        MainTable.close();
    }
    // The signal blocker has gone out of scope by now; opening has to notify, or the grid would
    // keep presenting the old rows.
    MainTable.open();
    // Also protects the clamp below, whose upper bound would be -1, under its lower bound, with no
    // rows.
    if (MainTable.isEmpty())
        return;
    // When the vehicle has gone from the list, the selection stays near its place: with row 4 the
    // last of five and four rows left, the clamp gives row 3. A table that was closed before has
    // row -1 and gets row 0.
    if (key.isNull() || !selectKey(key))
        MainTable.moveTo(std::clamp(row, 0, MainTable.recordCount() - 1));
    // Laid out now so that the scroll bar has the range of the new rows before its value is set;
    // otherwise the old position could be cut to an outdated range. The last call brings the
    // current row into view if that position leaves it outside.
    grdPatio->doItemsLayout();
    scroll->setValue(position);
    grdPatio->scrollTo(grdPatio->currentIndex());
}

void TF_Patio::MainTableAfterOpen(kdb::Query &DataSet)
{
    TF_EntryGrid5::MainTableAfterOpen(DataSet);
    // Server time minus local wall time, measured at each opening: a workstation 3 minutes slow
    // gets +3/1440 of a day, which serverNowDays adds back. Painting thus needs no query for the
    // time. It has to be set before scheduleNextReturn, which uses it to compute the wait.
    m_offsetDays = DataHoraServidor().days - localNowDays();
    for (const char *name : {"DATA_ENTRADA", "DATA_SAIDA", "PREVISAO_RETORNO"}) {
        if (kdb::Field *f = DataSet.findField(QString::fromLatin1(name)))
            f->displayFormat = dateTimeFormat;
    }
    enableExit();
    showCounts();
    scheduleNextReturn();
}

// The exit is for a vehicle inside, by a user with the right to change movements.
void TF_Patio::enableExit()
{
    const bool on = tabPatio->currentIndex() == YardTab && MainTable.isOpen() && !MainTable.isEmpty() && !noUpdate();
    B_Altera->setEnabled(on);
    Altera1->setEnabled(on);
}

// A vehicle whose expected return passes while the board shows the late list joins it then.
void TF_Patio::scheduleNextReturn()
{
    tmrRetorno.stop();
    if (tabPatio->currentIndex() != LateTab)
        return;
    // A query of its own leaves the board's rows and position alone. It takes the company but not
    // the plate searched, so the timer may fire for a vehicle that the plate then keeps off the
    // list.
    kdb::Query next(MainTable.databaseName());
    next.setSql(YardStatements::nextExpectedReturn());
    next.setParam(QStringLiteral("CODIGO_EMPRESA"), MainTable.param(QStringLiteral("CODIGO_EMPRESA")));
    next.open();
    const kdb::Field &when = next.fieldByName(QStringLiteral("PROXIMO_RETORNO"));
    if (next.isEmpty() || when.isNull())
        return;
    // A minute late at the earliest, as the list counts it.
    const double waitMs = (when.asDateTime().days - serverNowDays()) * msPerDay + minuteMs;
    // A return expected at 14:00, seen at 13:50, waits 10 minutes plus one, 660,000 ms. The lower
    // bound keeps a time already past from giving a negative wait or a rapid loop of readings; the
    // upper one, six hours, fits an int, and the reading it causes arms the timer for the rest.
    tmrRetorno.start(int(std::clamp(waitMs, 1000.0, double(longestReturnWaitMs))));
}

double TF_Patio::serverNowDays() const
{
    return localNowDays() + m_offsetDays;
}

// ---------------------------------------------------------------------------------------
// Rows

kdb::Value TF_Patio::currentKey()
{
    if (!MainTable.isOpen() || MainTable.isEmpty())
        return {};
    const kdb::Field *key = MainTable.findField(keyField);
    return key ? key->value() : kdb::Value();
}

// Goes through the rows already read, without a query, and moves to the first match. On false the
// current row is unchanged, and readAgain then falls back to the row number.
bool TF_Patio::selectKey(const kdb::Value &key)
{
    const kdb::Field *field = MainTable.isOpen() ? MainTable.findField(keyField) : nullptr;
    if (!field || key.isNull())
        return false;
    for (int row = 0; row < MainTable.recordCount(); ++row) {
        if (kui::sameKey(MainTable.cell(row, field->index()), key)) {
            MainTable.moveTo(row);
            return true;
        }
    }
    return false;
}

// Whole minutes since entry or, on the late tab, since the expected return, up to the server's
// present time. -1 means there is no time to show: table closed, field missing, row out of range
// or date null. Callers test for a negative value before using it.
qint64 TF_Patio::minutesOfRow(int row)
{
    const QString dateField =
        tabPatio->currentIndex() == LateTab ? QStringLiteral("PREVISAO_RETORNO") : QStringLiteral("DATA_ENTRADA");
    const kdb::Field *field = MainTable.isOpen() ? MainTable.findField(dateField) : nullptr;
    if (!field || row < 0 || row >= MainTable.recordCount())
        return -1;
    const kdb::Value since = MainTable.cell(row, field->index());
    if (since.isNull())
        return -1;
    return yard::minutesBetween(since.toDateTime().days, serverNowDays());
}

yard::Level TF_Patio::levelOfRow(int row)
{
    const qint64 minutes = minutesOfRow(row);
    return minutes < 0 ? yard::Level::Normal : yard::levelOf(minutes, m_thresholds);
}

// Normal leaves the switch for the grid's own row colour. That serves the legend; drawCell returns
// before asking for it on a Normal row.
QColor TF_Patio::levelBackground(yard::Level level)
{
    switch (level) {
    case yard::Level::Amber: return {0xFF, 0xD5, 0x4F};
    case yard::Level::Red: return {0xC6, 0x28, 0x28};
    case yard::Level::Normal: break;
    }
    return kui::look::gridOddRow;
}

QColor TF_Patio::levelText(yard::Level level)
{
    return level == yard::Level::Red ? QColor(Qt::white) : QColor(Qt::black);
}

// The time is written as of now in every row; on the yard tab the row takes the colour of
// its class (the selected row keeps the selection's, its time still written).
void TF_Patio::drawCell(kui::CellDrawInfo &info)
{
    if (info.column < 0 || info.column >= grdPatio->columnCount())
        return;
    const QString field = grdPatio->column(info.column).fieldName;
    const qint64 minutes = minutesOfRow(info.row);
    // Replaces the text for painting alone; the row's stored value stays as it was read.
    if (field == QLatin1String("TEMPO_PATIO") || field == QLatin1String("ATRASO"))
        info.text = minutes < 0 ? QString() : yard::durationText(minutes);
    if (tabPatio->currentIndex() != YardTab || info.selected || minutes < 0)
        return;
    const yard::Level level = yard::levelOf(minutes, m_thresholds);
    if (level == yard::Level::Normal)
        return;
    info.background = levelBackground(level);
    info.textColor = levelText(level);
}

// What the board lists, per company and in all: the companies chosen, the plate typed and
// the filter set all narrow it.
void TF_Patio::showCounts()
{
    if (!MainTable.isOpen()) {
        lblContagem->clear();
        return;
    }
    const kdb::Field *code = MainTable.findField(QStringLiteral("CODIGO_EMPRESA"));
    const kdb::Field *name = MainTable.findField(QStringLiteral("NOME_EMPRESA"));
    // The map sorts by company code, so the parts follow the codes and not the names. A company's
    // first row creates its entry with a count of 0.
    QMap<double, std::pair<QString, int>> perCompany;
    // If either field is missing the loop does not run, and the line shows just the total. Two
    // rows of company 1 and one of company 2 give counts of 2 and 1 and a total of 3.
    for (int row = 0; code && name && row < MainTable.recordCount(); ++row) {
        auto &[companyName, count] = perCompany[MainTable.cell(row, code->index()).toDouble()];
        companyName = MainTable.cell(row, name->index()).toString();
        ++count;
    }
    QStringList parts;
    for (const auto &[companyName, count] : perCompany)
        parts << QStringLiteral("%1: %2").arg(companyName).arg(count);
    parts << tr("Total: %1").arg(MainTable.recordCount());
    lblContagem->setText(parts.join(QStringLiteral(" · ")));
}

void TF_Patio::showMessageLine(const QString &text)
{
    lblMensagem->setText(text);
}

// ---------------------------------------------------------------------------------------
// Actions

void TF_Patio::B_LocalizaClick(QObject *Sender)
{
    TF_EntryGrid5::B_LocalizaClick(Sender);
    readAgain();
}

void TF_Patio::B_AlteraClick(QObject *)
{
    // Being called does not prove the button is enabled, so this test keeps an exit from starting
    // on the late tab, on an empty list or without the right to change.
    if (B_Altera->isEnabled())
        registerExit();
}

void TF_Patio::registerExit()
{
    const kdb::Value key = currentKey();
    if (key.isNull())
        return;
    const QString stored = registrarSaida(key, this);
    // Read again either way: a refusal may say that another gate closed the movement.
    readAgain();
    // An empty text leaves the message of an earlier exit standing.
    if (!stored.isEmpty())
        showMessageLine(stored);
}

void TF_Patio::B_PrintClick(QObject *Sender)
{
    // Read first, so that the listing has the rows as they are at the click.
    readAgain();
    TF_EntryGrid5::B_PrintClick(Sender);
}

void TF_Patio::sortByTitle(kui::DbTableView *view, int column)
{
    if (column < 0 || column >= view->columnCount())
        return;
    view->setFocusedColumn(column);
    // A heading not marked ascending sorts ascending, a marked one descending: a click on the
    // unmarked Tempo no pátio orders by MINUTOS_PATIO ASC.
    const QString field = sortFieldOf(view->column(column).fieldName);
    const QString direction =
        view->sortOrder(column) == kui::SortIndicator::Ascending ? QStringLiteral("DESC") : QStringLiteral("ASC");
    const kui::WaitCursor wait;
    const QStringList previous = MainTable.sql();
    MainTable.setSql(kdb::sqltext::withSort(
        previous, QStringLiteral("ORDER BY ") + kdb::sqltext::quotedIdentifier(field) + QLatin1Char(' ') + direction));
    try {
        MainTable.open();
    } catch (...) {
        // A sort the statement cannot take leaves the board as it was.
        MainTable.setSql(previous);
        MainTable.open();
        // Passed on once the former rows are back, so the caller still learns of the failure. If
        // the reopening itself throws, that exception leaves instead.
        throw;
    }
}

// ---------------------------------------------------------------------------------------
// Opening

TF_Patio *openYardBoard(bool modal)
{
    kui::FormPtr<TF_Patio> board = kui::makeForm<TF_Patio>();
    if (modal) {
        // The modal board is destroyed when this function ends, so there is no pointer to hand
        // back.
        board->showModal();
        return nullptr;
    }
    board->showModeless();
    TF_Patio *shown = board.release();
    QObject::connect(shown, &QDialog::finished, shown, [shown] {
        // finished is emitted from within the dialog's own code, so destroying it directly would
        // pull the object from under its running method. The queued call waits for the event loop.
        // The returned pointer is therefore invalid soon after the board closes.
        QMetaObject::invokeMethod(
            shown, [shown] { kui::destroyForm(shown); }, Qt::QueuedConnection);
    });
    return shown;
}

TF_Patio *showYardBoard(TF_Patio *board, QWidget *owner)
{
    // The board passed has to be null or still alive, and the caller keeps the returned pointer
    // for the next call. No destruction on closing is set up here, unlike in openYardBoard: a
    // closed board is shown again with its tab, company and plate as they were.
    if (board && board->isVisible()) {
        board->raise();
        board->activateWindow();
        return board;
    }
    if (board) {
        board->showModeless();
        return board;
    }
    kui::FormPtr<TF_Patio> made = kui::makeForm<TF_Patio>(owner);
    made->showModeless();
    return made.release();
}
