/*
 * Shows a report's pages in a modal window where the user can page, zoom, print, save a PDF or
 * export the rows. Execute stores the report and shows the window; the show event clears Executed
 * and focuses the page field, and that focus lays the report out into ppViewer1. Buttons, keys and
 * wheel act on the viewer, whose signals write the page number and status back to the window.
 * Printing and saving lay the report out first if Executed is still false, while the export reads
 * the report's row source instead of the pages.
 */
#include "reports/TF_Preview.h"

#include "reports/ReportSheet.h"

#include "framework/NumEdit.h"

#include "report/PdfExport.h"
#include "report/Report.h"
#include "report/ReportPrinter.h"

#include "report/RowSource.h"
#include "ui/ExportToFile.h"
#include "ui/Guard.h"
#include "ui/Icons.h"
#include "ui/Look.h"
#include "ui/MessageBoxes.h"
#include "ui/PopupMenu.h"
#include "ui/SpeedButton.h"

#include <QComboBox>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollBar>
#include <QShowEvent>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <functional>

TF_Preview *F_Preview = nullptr;

namespace {

// The percent counts only when mode is Percent; the zeros of the two fitting modes are not applied
// as a zoom.
struct ZoomChoice
{
    const char *caption;
    krep::PageViewer::ZoomMode mode;
    int percent;
};

// The items of the zoom box, in their order.
const ZoomChoice zoomChoices[] = {
    {QT_TRANSLATE_NOOP("TF_Preview", "Largura da Página"), krep::PageViewer::ZoomMode::PageWidth, 0},
    {QT_TRANSLATE_NOOP("TF_Preview", "Página Inteira"), krep::PageViewer::ZoomMode::WholePage, 0},
    {QT_TRANSLATE_NOOP("TF_Preview", "Tamanho Normal"), krep::PageViewer::ZoomMode::Percent, 100},
    {"10%", krep::PageViewer::ZoomMode::Percent, 10},
    {"25%", krep::PageViewer::ZoomMode::Percent, 25},
    {"50%", krep::PageViewer::ZoomMode::Percent, 50},
    {"75%", krep::PageViewer::ZoomMode::Percent, 75},
    {"100%", krep::PageViewer::ZoomMode::Percent, 100},
    {"150%", krep::PageViewer::ZoomMode::Percent, 150},
};
// Index of "10%", where zoomStep begins its search. "Tamanho Normal" just before it also means
// 100, and leaving it out makes a step to 100 select "100%". A row inserted above "10%" must raise
// this number.
constexpr int firstPercentItem = 3;
constexpr int zoomItemCount = int(std::size(zoomChoices));

// Sees the events of one widget before it does; returns true to consume one.
class EventHook : public QObject
{
public:
    // The watched widget becomes the parent, so the hook lives as long as the widget and callers
    // need not keep the pointer.
    EventHook(QObject *watched, std::function<bool(QEvent *)> hook) : QObject(watched), m_hook(std::move(hook))
    {
        watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // Starts as false so that, if the hook yields no answer, the event still goes on to the
        // widget.
        bool consumed = false;
        kui::guarded(parent(), [&] { consumed = m_hook(event); });
        return consumed;
    }

private:
    std::function<bool(QEvent *)> m_hook;
};

QFrame *loweredPanel(QWidget *parent, const QString &name, int width, int height)
{
    auto *panel = new QFrame(parent);
    panel->setObjectName(name);
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setFixedSize(width, height);
    return panel;
}

// The label is created without text; translateTexts gives it the caption and then fits its size to
// it.
QLabel *navyLabel(QWidget *parent, const QString &name, int left, int top)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->move(left, top);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, kui::look::navy);
    label->setPalette(p);
    return label;
}

// All page buttons share top 20 and a width of 25, so only left varies. Lefts 7 and 34 leave a gap
// of 2, and the second button ends at 59, just before the page field at 61.
kui::SpeedButton *pageButton(QWidget *parent, const QString &name, int left, const char *icon)
{
    auto *button = new kui::SpeedButton(parent);
    button->setObjectName(name);
    button->setFixedSize(25, 25);
    button->move(left, 20);
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    const kui::icons::Glyph glyph = kui::icons::glyph(QString::fromLatin1(icon));
    button->setGlyph(glyph.normal, glyph.disabled);
    return button;
}

} // namespace

TF_Preview::TF_Preview(QWidget *parent) : kui::Form(parent)
{
    setObjectName(QStringLiteral("F_Preview"));
    kui::look::applyFormLook(this, Qt::black);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                   Qt::WindowCloseButtonHint);
    setClientSize(979, 692);

    buildToolBar();
    ppViewer1 = new krep::PageViewer(this);
    ppViewer1->setObjectName(QStringLiteral("ppViewer1"));
    // Without focus in the viewer, the keys stay with the page field, whose key hook does the
    // scrolling.
    ppViewer1->setFocusPolicy(Qt::NoFocus);
    // Matches item 0 of the zoom box, which FormShow selects with signals blocked and so without
    // setting the mode itself.
    ppViewer1->setZoomMode(krep::PageViewer::ZoomMode::PageWidth);
    buildStatusLine();
    buildPopupMenu();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(ToolBar1);
    layout->addWidget(ppViewer1, 1);
    layout->addWidget(Panel1);

    setTabOrder(NumEdit1, AdrockComboBox1);
    // Comes after all the build methods because it dereferences their widgets. Filling the zoom
    // box earlier also means that its first index change reaches no handler.
    connectHandlers();
    translateTexts();
}

TF_Preview::~TF_Preview()
{
    // Guards against clearing the global when it already points to another preview.
    if (F_Preview == this)
        F_Preview = nullptr;
}

void TF_Preview::buildToolBar()
{
    ToolBar1 = new QFrame(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setFixedHeight(55);
    ToolBar1->setFrameStyle(QFrame::NoFrame);
    auto *bar = new QHBoxLayout(ToolBar1);
    // Margins of 2 above and 3 below plus the 50 pixel buttons make up the fixed height of 55.
    bar->setContentsMargins(2, 2, 2, 3);
    bar->setSpacing(0);
    const auto toolButton = [this](const QString &name, const char *icon) {
        auto *button = new kui::SpeedButton(ToolBar1);
        button->setObjectName(name);
        button->setFixedSize(65, 50);
        const kui::icons::Glyph glyph = kui::icons::glyph(QString::fromLatin1(icon), 22);
        button->setGlyph(glyph.normal, glyph.disabled);
        return button;
    };
    B_Sair = toolButton(QStringLiteral("B_Sair"), "application-exit");
    B_Imprime = toolButton(QStringLiteral("B_Imprime"), "document-print");
    B_SalvaPDF = toolButton(QStringLiteral("B_SalvaPDF"), "document-save");
    B_Exporta = toolButton(QStringLiteral("B_Exporta"), "x-office-spreadsheet");
    ToolButton7 = new QFrame(ToolBar1);
    ToolButton7->setObjectName(QStringLiteral("ToolButton7"));
    static_cast<QFrame *>(ToolButton7)->setFrameStyle(QFrame::VLine | QFrame::Sunken);
    ToolButton7->setFixedSize(8, 50);
    Panel4 = new QFrame(ToolBar1);
    Panel4->setObjectName(QStringLiteral("Panel4"));
    Panel4->setFixedSize(543, 50);
    buildPagingGroup();
    buildZoomGroup();
    // Panel4 is laid out as one block; the paging and zoom groups inside it are placed by fixed
    // coordinates, at 0 and 158.
    for (QWidget *w :
         {static_cast<QWidget *>(B_Sair), static_cast<QWidget *>(B_Imprime), static_cast<QWidget *>(B_SalvaPDF),
          static_cast<QWidget *>(B_Exporta), ToolButton7, static_cast<QWidget *>(Panel4)})
        bar->addWidget(w, 0, Qt::AlignTop);
    // The stretch takes up the spare width and keeps the buttons at the left.
    bar->addStretch(1);

    // The edge line along the bottom of the tool bar.
    auto *edge = new QFrame(ToolBar1);
    edge->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    // The line is outside the layout, so it is made 4000 wide to span the bar without being
    // resized. It fills rows 53 and 54, below the buttons, which end at 52.
    edge->setGeometry(0, 53, 4000, 2);
}

void TF_Preview::buildPagingGroup()
{
    Panel2 = loweredPanel(Panel4, QStringLiteral("Panel2"), 155, 49);
    Panel2->move(0, 0);
    Label2 = navyLabel(Panel2, QStringLiteral("Label2"), 53, 2);
    SpeedButton3 = pageButton(Panel2, QStringLiteral("SpeedButton3"), 7, "go-first");
    SpeedButton4 = pageButton(Panel2, QStringLiteral("SpeedButton4"), 34, "go-previous");
    NumEdit1 = new TNumEdit(Panel2);
    NumEdit1->setObjectName(QStringLiteral("NumEdit1"));
    NumEdit1->setGeometry(61, 19, 34, 24);
    NumEdit1->SetAlignment(Qt::AlignHCenter);
    NumEdit1->SetDecimals(0);
    NumEdit1->SetShowSeparator(true);
    QFont font = kui::look::formFont();
    font.setPointSize(10);
    font.setBold(true);
    NumEdit1->setFont(font);
    NumEdit1->SetValue(1);
    SpeedButton5 = pageButton(Panel2, QStringLiteral("SpeedButton5"), 98, "go-next");
    SpeedButton6 = pageButton(Panel2, QStringLiteral("SpeedButton6"), 125, "go-last");
}

void TF_Preview::buildZoomGroup()
{
    Panel3 = loweredPanel(Panel4, QStringLiteral("Panel3"), 138, 49);
    Panel3->move(158, 0);
    Label3 = navyLabel(Panel3, QStringLiteral("Label3"), 51, 3);
    AdrockComboBox1 = new QComboBox(Panel3);
    AdrockComboBox1->setObjectName(QStringLiteral("AdrockComboBox1"));
    AdrockComboBox1->setGeometry(7, 21, 124, 21);
    AdrockComboBox1->setEditable(false);
    // Only the number of items is fixed here; translateTexts writes the captions by the same
    // index.
    for (int i = 0; i < zoomItemCount; ++i)
        AdrockComboBox1->addItem(QString());
}

void TF_Preview::buildStatusLine()
{
    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(15);
    L_Status = new QLabel(Panel1);
    L_Status->setObjectName(QStringLiteral("L_Status"));
    L_Status->move(11, 2);
    L_Status->setFont(kui::look::boldFont());
    // The label is in no layout, so nothing widens it when a longer status arrives; the minimum
    // reserves the room.
    L_Status->setMinimumWidth(400);
    QPalette p = L_Status->palette();
    p.setColor(QPalette::WindowText, Qt::black);
    L_Status->setPalette(p);
    L_Status->setText(QStringLiteral("..."));
}

void TF_Preview::buildPopupMenu()
{
    PopupMenu1 = new kui::PopupMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    // The items get their shortcuts here and their captions in translateTexts, so a change of
    // language leaves the keys alone.
    Imprime1 = PopupMenu1->addItem(QStringLiteral("Imprime1"), QString(), QKeySequence(Qt::CTRL | Qt::Key_P));
    Exporta1 = PopupMenu1->addItem(QStringLiteral("Exporta1"), QString(), QKeySequence(Qt::CTRL | Qt::Key_E));
    PopupMenu1->addSeparatorItem(QStringLiteral("N1"));
    Irparapgina1 = PopupMenu1->addItem(QStringLiteral("Irparapgina1"), QString(), QKeySequence(Qt::CTRL | Qt::Key_G));
    Zoom1 = PopupMenu1->addItem(QStringLiteral("Zoom1"), QString(), QKeySequence(Qt::CTRL | Qt::Key_Z));
    PopupMenu1->addSeparatorItem(QStringLiteral("N3"));
    Sair1 = PopupMenu1->addItem(QStringLiteral("Sair1"), QString(), QKeySequence(Qt::Key_Escape));
    setPopupMenu(PopupMenu1);
}

void TF_Preview::connectHandlers()
{
    kui::connectGuarded(B_Sair, &QToolButton::clicked, this, [this] { B_SairClick(B_Sair); });
    kui::connectGuarded(B_Imprime, &QToolButton::clicked, this, [this] { B_ImprimeClick(B_Imprime); });
    kui::connectGuarded(B_SalvaPDF, &QToolButton::clicked, this, [this] { B_SalvaPDFClick(B_SalvaPDF); });
    kui::connectGuarded(B_Exporta, &QToolButton::clicked, this, [this] { B_ExportaClick(B_Exporta); });
    kui::connectGuarded(SpeedButton3, &QToolButton::clicked, this, [this] { SpeedButton3Click(SpeedButton3); });
    kui::connectGuarded(SpeedButton4, &QToolButton::clicked, this, [this] { SpeedButton4Click(SpeedButton4); });
    kui::connectGuarded(SpeedButton5, &QToolButton::clicked, this, [this] { SpeedButton5Click(SpeedButton5); });
    kui::connectGuarded(SpeedButton6, &QToolButton::clicked, this, [this] { SpeedButton6Click(SpeedButton6); });
    // The menu goes through the button's click(), which does nothing while the button is disabled,
    // so both follow the same state.
    kui::connectGuarded(Imprime1, &QAction::triggered, this, [this] { B_Imprime->click(); });
    kui::connectGuarded(Exporta1, &QAction::triggered, this, [this] { B_Exporta->click(); });
    // Only moves the focus; the jump happens when Enter is pressed or the field is left.
    kui::connectGuarded(Irparapgina1, &QAction::triggered, this,
                        [this] { NumEdit1->setFocus(Qt::ShortcutFocusReason); });
    kui::connectGuarded(Zoom1, &QAction::triggered, this,
                        [this] { AdrockComboBox1->setFocus(Qt::ShortcutFocusReason); });
    kui::connectGuarded(Sair1, &QAction::triggered, this, [this] { B_Sair->click(); });
    kui::connectGuarded(AdrockComboBox1, &QComboBox::currentIndexChanged, this,
                        [this] { AdrockComboBox1Change(AdrockComboBox1); });
    kui::connectGuarded(ppViewer1, &krep::PageViewer::pageChanged, this, [this] { ppViewer1PageChange(ppViewer1); });
    kui::connectGuarded(ppViewer1, &krep::PageViewer::statusChanged, this,
                        [this] { ppViewer1StatusChange(ppViewer1); });
    NumEdit1->OnEnter = [this](QObject *sender) { NumEdit1Enter(sender); };
    NumEdit1->OnExit = [this](QObject *sender) { NumEdit1Exit(sender); };
    // The hook sees a key before the field does. Keys that NumEdit1KeyDown handles are consumed,
    // and the rest, such as digits, reach the field.
    new EventHook(NumEdit1, [this](QEvent *event) {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        return NumEdit1KeyDown(NumEdit1, key->key(), key->modifiers());
    });
    // A scroll area gets its wheel events through the viewport, so the hook has to sit there and
    // not on the viewer itself.
    new EventHook(ppViewer1->viewport(), [this](QEvent *event) {
        return event->type() == QEvent::Wheel && wheelOnViewer(static_cast<QWheelEvent *>(event));
    });
}

void TF_Preview::translateTexts()
{
    setWindowTitle(tr("Visualização"));
    B_Sair->setText(tr("&Sair"));
    B_Sair->setHint(tr("Fechar a janela"));
    B_Imprime->setText(tr("&Imprime"));
    B_Imprime->setHint(tr("Imprimir o relatório"));
    B_SalvaPDF->setText(tr("&PDF"));
    B_SalvaPDF->setHint(tr("Salvar o relatório em PDF"));
    B_Exporta->setText(tr("E&xportar"));
    B_Exporta->setHint(tr("Exportar as linhas do relatório para uma planilha ou um arquivo CSV"));
    Exporta1->setText(tr("Exportar"));
    Label2->setText(tr("Paginação"));
    // The label is in no layout and keeps its old size unless it is fitted again after each change
    // of text.
    Label2->adjustSize();
    SpeedButton3->setHint(tr("Primeira página"));
    SpeedButton4->setHint(tr("Página anterior"));
    NumEdit1->setToolTip(tr("Ir para a página ..."));
    SpeedButton5->setHint(tr("Próxima página"));
    SpeedButton6->setHint(tr("Última página"));
    Label3->setText(tr("Zoom"));
    Label3->adjustSize();
    AdrockComboBox1->setToolTip(tr("Zoom"));
    {
        // Keeps the relabelling from reaching AdrockComboBox1Change, which would look up a caption
        // and move the focus to the page field, and that focus can start the layout of the report.
        const QSignalBlocker quiet(AdrockComboBox1);
        for (int i = 0; i < zoomItemCount; ++i)
            AdrockComboBox1->setItemText(i, tr(zoomChoices[i].caption));
    }
    Imprime1->setText(tr("Imprime"));
    Irparapgina1->setText(tr("Ir para página ..."));
    Zoom1->setText(tr("Zoom"));
    Sair1->setText(tr("Sair"));
}

void TF_Preview::retranslateUi()
{
    translateTexts();
}

void TF_Preview::Execute(krep::Report *Report)
{
    // Must precede showModal: showing the window gives the page field the focus, and generate then
    // needs the report.
    setReport(Report);
    // Adds the maximized flag to the current state and keeps the other flags.
    setWindowState(windowState() | Qt::WindowMaximized);
    showModal();
}

void TF_Preview::showEvent(QShowEvent *event)
{
    kui::Form::showEvent(event);
    // Spontaneous show events come from the window system, for instance when a minimized window is
    // restored. Running FormShow for them would discard Executed and lay the report out again.
    if (!event->spontaneous())
        kui::guarded(this, [this] { FormShow(this); });
}

void TF_Preview::FormShow(QObject *)
{
    // Cleared on each showing, so a window that is used again lays out its report afresh.
    Executed = false;
    {
        // Blocked so that selecting item 0 does not run the change handler, which would move the
        // focus before this method does.
        const QSignalBlocker quiet(AdrockComboBox1);
        AdrockComboBox1->setCurrentIndex(0);
    }
    // The page field is first in the focus order: its focus generates the report.
    NumEdit1->setFocus(Qt::OtherFocusReason);
}

void TF_Preview::generate()
{
    // Without a report Executed stays false, so a later call tries again.
    if (!m_report)
        return;
    ppViewer1->setDocument(m_report->layout());
    // Set last: if the layout throws, the flag stays false and the next focus, print or save
    // starts over.
    Executed = true;
}

void TF_Preview::NumEdit1Enter(QObject *)
{
    // The field gains focus many times while the window is open, after each zoom choice for one;
    // the flag limits the layout to the first.
    if (!Executed)
        generate();
}

void TF_Preview::NumEdit1Exit(QObject *)
{
    goToTypedPage();
}

// With 5 pages, 7 gives 5, 0 gives 1 and 2.5 gives 3, as halves round away from zero.
int TF_Preview::nearestPage(long double value, int pageCount)
{
    // Returns before the clamp, which needs its lower limit of 1 to be no greater than the upper
    // one.
    if (pageCount < 1)
        return 0;
    // NaN fails every comparison, so it would pass through the clamp unchanged and has no defined
    // conversion to int.
    if (std::isnan(value))
        return 1;
    return int(std::clamp<long double>(std::round(value), 1, pageCount));
}

// A text that names no page shows the nearest one, and the field shows which.
void TF_Preview::goToTypedPage()
{
    // With 40 typed in a report of 12 pages, page 12 is asked for, and the field is then rewritten
    // from the viewer so the 40 does not remain.
    showPage(nearestPage(NumEdit1->Value(), ppViewer1->pageCount()));
    NumEdit1->SetValue(ppViewer1->currentPage());
}

void TF_Preview::showPage(int page)
{
    ppViewer1->setCurrentPage(page);
    // Starts the page at its top; otherwise the scroll position of the page before could carry
    // over.
    ppViewer1->verticalScrollBar()->setValue(0);
}

bool TF_Preview::NumEdit1KeyDown(QObject *, int Key, Qt::KeyboardModifiers Shift)
{
    QScrollBar *vertical = ppViewer1->verticalScrollBar();
    QScrollBar *horizontal = ppViewer1->horizontalScrollBar();
    // The keypad flag is masked out so that Ctrl+Home on the numeric keypad counts too.
    // Ctrl+Shift+Home does not, and only goes to the top of the current page.
    const bool ctrlOnly = (Shift & ~Qt::KeypadModifier) == Qt::ControlModifier;
    switch (Key) {
    case Qt::Key_Return:
    case Qt::Key_Enter: goToTypedPage(); return true;
    case Qt::Key_PageUp: scrollByPage(-1); return true;
    case Qt::Key_PageDown: scrollByPage(1); return true;
    case Qt::Key_Home:
        if (ctrlOnly)
            showPage(1);
        else
            vertical->setValue(0);
        return true;
    case Qt::Key_End:
        if (ctrlOnly) {
            // The page changes first, so that maximum() below is read for the last page and its
            // bottom is shown.
            ppViewer1->lastPage();
            vertical->setValue(vertical->maximum());
        } else {
            vertical->setValue(vertical->maximum());
        }
        return true;
    case Qt::Key_Up: scrollBy(vertical, -1); return true;
    case Qt::Key_Down: scrollBy(vertical, 1); return true;
    // Left and right are consumed as well, so they move the page sideways and not the cursor in
    // the field.
    case Qt::Key_Left: scrollBy(horizontal, -1); return true;
    case Qt::Key_Right: scrollBy(horizontal, 1); return true;
    default: return false;
    }
}

void TF_Preview::scrollBy(QScrollBar *bar, int steps)
{
    // The scroll bar holds the value within its range: at 10 with a step of 20, one step up asks
    // for -10 and stops at 0.
    bar->setValue(bar->value() + steps * bar->singleStep());
}

// Moves ten single steps within a page and turns the page only when the bar already stands at that
// end. A press that reaches the bottom therefore stops there, and the next one crosses. A page
// that fits whole has its bar at both ends at once, so each press turns the page.
void TF_Preview::scrollByPage(int direction)
{
    QScrollBar *bar = ppViewer1->verticalScrollBar();
    const int page = ppViewer1->currentPage();
    if (direction < 0 && bar->value() == 0) {
        if (page > 1) {
            ppViewer1->previousPage();
            // Going back lands at the bottom of the previous page, so reading continues where it
            // left off. The maximum is read after the page has changed.
            bar->setValue(bar->maximum());
        }
    } else if (direction > 0 && bar->value() == bar->maximum()) {
        if (page < ppViewer1->pageCount()) {
            ppViewer1->nextPage();
            bar->setValue(0);
        }
    } else {
        scrollBy(bar, 10 * direction);
    }
}

// The wheel scrolls the page and crosses to the next or previous page at its ends; with
// Ctrl it steps through the zoom box's percentages.
bool TF_Preview::wheelOnViewer(QWheelEvent *event)
{
    const int delta = event->angleDelta().y();
    // A purely sideways turn has no vertical part and is left to the viewer.
    if (delta == 0)
        return false;
    const int direction = delta > 0 ? -1 : 1; // towards the page's end when the wheel turns back
    if (event->modifiers() & Qt::ControlModifier) {
        // The sign is reversed because turning the wheel forward gives direction -1 but should
        // enlarge: a delta of 120 becomes zoomStep(1).
        zoomStep(-direction);
        return true;
    }
    QScrollBar *bar = ppViewer1->verticalScrollBar();
    const bool atEnd = direction > 0 ? bar->value() == bar->maximum() : bar->value() == 0;
    // Away from the ends the event is passed on, and the viewer scrolls by its own wheel handling.
    if (!atEnd)
        return false;
    scrollByPage(direction);
    return true;
}

// Looks for the listed percentage nearest to the viewer's actual zoom in the given direction, so
// it also works from the fitting modes. At 83 percent, up selects 100 and down selects 75.
void TF_Preview::zoomStep(int direction)
{
    const int now = ppViewer1->zoomPercent();
    int chosen = -1;
    for (int i = firstPercentItem; i < zoomItemCount; ++i) {
        const int percent = zoomChoices[i].percent;
        if (direction > 0 && percent > now && (chosen < 0 || percent < zoomChoices[chosen].percent))
            chosen = i;
        if (direction < 0 && percent < now && (chosen < 0 || percent > zoomChoices[chosen].percent))
            chosen = i;
    }
    // Selecting the item applies the zoom through AdrockComboBox1Change. Above the largest or
    // below the smallest percentage nothing was chosen and the zoom stays.
    if (chosen >= 0)
        AdrockComboBox1->setCurrentIndex(chosen);
}

void TF_Preview::ppViewer1PageChange(QObject *)
{
    // Keeps the field in step when the page is turned by keys, wheel or buttons and not by typing.
    NumEdit1->SetValue(ppViewer1->currentPage());
}

void TF_Preview::ppViewer1StatusChange(QObject *)
{
    L_Status->setText(ppViewer1->status());
}

void TF_Preview::AdrockComboBox1Change(QObject *)
{
    // The choice is found by its translated caption, so the captions must differ in each language;
    // of two equal ones, the first would act for both.
    const QString text = AdrockComboBox1->currentText();
    for (int i = 0; i < zoomItemCount; ++i) {
        if (text != tr(zoomChoices[i].caption))
            continue;
        if (zoomChoices[i].mode == krep::PageViewer::ZoomMode::Percent)
            ppViewer1->setZoomPercent(zoomChoices[i].percent);
        else
            ppViewer1->setZoomMode(zoomChoices[i].mode);
        break;
    }
    // Gives the keys back to the page field, where the scrolling and paging keys are handled.
    NumEdit1->setFocus(Qt::OtherFocusReason);
}

void TF_Preview::SpeedButton3Click(QObject *)
{
    showPage(1);
}

void TF_Preview::SpeedButton4Click(QObject *)
{
    // The number is passed on as computed, 0 when page 1 is showing; showPage does not limit it.
    showPage(ppViewer1->currentPage() - 1);
}

void TF_Preview::SpeedButton5Click(QObject *)
{
    showPage(ppViewer1->currentPage() + 1);
}

void TF_Preview::SpeedButton6Click(QObject *)
{
    showPage(ppViewer1->pageCount());
}

bool TF_Preview::B_ImprimeClick(QObject *)
{
    // Covers a print command that comes before the page field has had the focus.
    if (!Executed)
        generate();
    return krep::printDocument(document(), this);
}

bool TF_Preview::B_SalvaPDFClick(QObject *)
{
    if (!Executed)
        generate();
    QString path = kui::saveFile(this, tr("Salvar como PDF"), document().title + QStringLiteral(".pdf"),
                                 tr("Arquivos PDF (*.pdf)"));
    // An empty path means the dialog was cancelled, and nothing is written.
    if (path.isEmpty())
        return false;
    // The ending is added only to a name without one: "lista" becomes "lista.pdf", while
    // "lista.txt" is kept as typed.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".pdf");
    krep::savePdf(document(), path);
    return true;
}

bool TF_Preview::B_ExportaClick(QObject *)
{
    krep::RowSource *rows = m_report ? m_report->dataSource() : nullptr;
    // Without a report or a row source there are no rows to export. The pages are not needed here,
    // so Executed is not consulted.
    if (!rows)
        return false;
    kui::ExportRequest request;
    request.screen = m_report->title().isEmpty() ? windowTitle() : m_report->title();
    request.layout = reportSheetLayout(*m_report, *rows);
    // The function holds a plain pointer to the report's source, so the report must stay alive
    // until the export has finished reading. Each call opens a reader that starts from the first
    // row.
    request.openRows = [rows] { return reportRows(*rows); };
    request.bind = exportLayout;
    return kui::exportToFile(this, request);
}

void TF_Preview::B_SairClick(QObject *)
{
    close();
}
