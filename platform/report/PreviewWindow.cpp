/*
 * Shows a laid-out document in a modal dialog, with a tool bar to turn pages, choose the zoom,
 * print and save as PDF. The buttons, page field and zoom list call the viewer, and the viewer's
 * signals bring the page and status back to the field and label, so the viewer holds the one
 * current page. Printing and saving work on m_document and take nothing from the zoom.
 */
#include "report/PreviewWindow.h"

#include "report/PageViewer.h"
#include "report/PdfExport.h"
#include "report/ReportPrinter.h"

#include "ui/Guard.h"
#include "ui/MessageBoxes.h"

#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QSpinBox>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>

namespace krep {

namespace {

// percent counts only in Percent mode; the entries that fit the page leave it at 0.
struct ZoomChoice
{
    const char *caption;
    PageViewer::ZoomMode mode;
    int percent;
};

// The order is that of the zoom list, whose index applyZoom() uses straight into this table. The
// first entry must agree with the zoom set in the constructor, as filling the list selects it
// without a signal reaching applyZoom().
const ZoomChoice zoomChoices[] = {
    {QT_TRANSLATE_NOOP("krep::PreviewWindow", "Página inteira"), PageViewer::ZoomMode::WholePage, 0},
    {QT_TRANSLATE_NOOP("krep::PreviewWindow", "Largura da página"), PageViewer::ZoomMode::PageWidth, 0},
    {"50%", PageViewer::ZoomMode::Percent, 50},
    {"75%", PageViewer::ZoomMode::Percent, 75},
    {"100%", PageViewer::ZoomMode::Percent, 100},
    {"150%", PageViewer::ZoomMode::Percent, 150},
    {"200%", PageViewer::ZoomMode::Percent, 200},
};

} // namespace

PreviewWindow::PreviewWindow(const Document &document, QWidget *parent)
    : QDialog(parent), m_document(document), m_viewer(new PageViewer(this)), m_status(new QLabel(this)),
      m_toolBar(new QWidget(this))
{
    setWindowTitle(document.title);
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
    resize(979, 692);
    // Must come before the lines below, as it creates m_pageField and m_pageTotal, which the first
    // page signal and the set-up use.
    buildToolBar();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_toolBar);
    layout->addWidget(m_viewer, 1);
    layout->addWidget(m_status);
    m_status->setContentsMargins(8, 2, 8, 2);

    kui::connectGuarded(m_viewer, &PageViewer::pageChanged, this, [this](int page) { pageShown(page); });
    kui::connectGuarded(m_viewer, &PageViewer::statusChanged, this,
                        [this](const QString &status) { m_status->setText(status); });
    m_viewer->setZoomMode(PageViewer::ZoomMode::WholePage);
    m_viewer->setDocument(m_document);
    m_pageTotal->setText(tr("de %1").arg(m_document.pageCount()));
    // The range is set before the value because a spin box clamps to it. Without pages both ends
    // are 0, and so is the number shown.
    m_pageField->setRange(m_document.pageCount() > 0 ? 1 : 0, m_document.pageCount());
    pageShown(m_viewer->currentPage());
    m_status->setText(m_viewer->status());
}

PreviewWindow::~PreviewWindow() = default;

QToolButton *PreviewWindow::addButton(const QString &caption, const QString &hint, const QString &icon)
{
    auto *button = new QToolButton(m_toolBar);
    button->setText(caption);
    button->setToolTip(hint);
    button->setIcon(QIcon::fromTheme(icon));
    // A theme without this icon leaves a null one, and the button then shows its caption alone.
    button->setToolButtonStyle(button->icon().isNull() ? Qt::ToolButtonTextOnly : Qt::ToolButtonTextBesideIcon);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    m_toolBar->layout()->addWidget(button);
    return button;
}

void PreviewWindow::buildToolBar()
{
    auto *bar = new QHBoxLayout(m_toolBar);
    bar->setContentsMargins(6, 4, 6, 4);
    const struct
    {
        const char *caption;
        const char *hint;
        const char *icon;
        void (PageViewer::*go)();
    } moves[] = {
        {"|<", QT_TR_NOOP("Primeira página"), "go-first", &PageViewer::firstPage},
        {"<", QT_TR_NOOP("Página anterior"), "go-previous", &PageViewer::previousPage},
        {">", QT_TR_NOOP("Próxima página"), "go-next", &PageViewer::nextPage},
        {">|", QT_TR_NOOP("Última página"), "go-last", &PageViewer::lastPage},
    };
    for (const auto &move : moves) {
        QToolButton *button = addButton(QString::fromUtf8(move.caption), tr(move.hint), QString::fromLatin1(move.icon));
        kui::connectGuarded(button, &QToolButton::clicked, this, [this, go = move.go] { std::invoke(go, m_viewer); });
        // The page field and its total sit between the back and forward buttons, so they are added
        // right after the second one.
        if (move.go == &PageViewer::previousPage) {
            m_pageField = new QSpinBox(m_toolBar);
            m_pageField->setToolTip(tr("Ir para a página ..."));
            m_pageField->setAlignment(Qt::AlignCenter);
            m_pageField->setButtonSymbols(QAbstractSpinBox::NoButtons);
            // Without tracking, typing 12 asks for page 12 once the entry is done, not for page 1
            // on the way.
            m_pageField->setKeyboardTracking(false);
            m_pageField->setMinimumWidth(48);
            bar->addWidget(m_pageField);
            m_pageTotal = new QLabel(m_toolBar);
            bar->addWidget(m_pageTotal);
            kui::connectGuarded(m_pageField, &QSpinBox::valueChanged, this,
                                [this](int page) { m_viewer->setCurrentPage(page); });
        }
    }
    bar->addSpacing(12);
    m_zoom = new QComboBox(m_toolBar);
    m_zoom->setToolTip(tr("Zoom"));
    for (const ZoomChoice &choice : zoomChoices)
        m_zoom->addItem(tr(choice.caption));
    bar->addWidget(m_zoom);
    // Connected only after the list is filled: the first item moves the index from -1 to 0, which
    // would call applyZoom() while the window is still being built.
    kui::connectGuarded(m_zoom, &QComboBox::currentIndexChanged, this, [this](int index) { applyZoom(index); });
    bar->addSpacing(12);
    kui::connectGuarded(addButton(tr("&Imprime"), tr("Imprimir o relatório"), QStringLiteral("document-print")),
                        &QToolButton::clicked, this, [this] { print(); });
    kui::connectGuarded(addButton(tr("&Salva PDF"), tr("Salvar o relatório em PDF"), QStringLiteral("document-save")),
                        &QToolButton::clicked, this, [this] { saveAsPdf(); });
    bar->addStretch(1);
    kui::connectGuarded(addButton(tr("&Fecha"), tr("Fechar a visualização"), QStringLiteral("application-exit")),
                        &QToolButton::clicked, this, [this] { reject(); });
}

void PreviewWindow::applyZoom(int index)
{
    const ZoomChoice &choice = zoomChoices[index];
    if (choice.mode == PageViewer::ZoomMode::Percent)
        m_viewer->setZoomPercent(choice.percent);
    else
        m_viewer->setZoomMode(choice.mode);
}

void PreviewWindow::pageShown(int page)
{
    // Keeps the number the viewer reported from going back to it as a new request.
    const QSignalBlocker quiet(m_pageField);
    m_pageField->setValue(page);
}

void PreviewWindow::preview()
{
    // Maximised as exec() shows it: a window shown before exec() would not be modal.
    setWindowState(windowState() | Qt::WindowMaximized);
    exec();
}

bool PreviewWindow::print()
{
    return printDocument(m_document, this);
}

bool PreviewWindow::saveAsPdf()
{
    QString path = kui::saveFile(this, tr("Salvar como PDF"), m_document.title + QStringLiteral(".pdf"),
                                 tr("Arquivos PDF (*.pdf)"));
    if (path.isEmpty())
        return false;
    // A name without an ending gets one: sales becomes sales.pdf, while sales.txt is left as
    // typed.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".pdf");
    // Throws ReportError when the file cannot be written, so true is returned only after a
    // completed save.
    savePdf(m_document, path);
    return true;
}

} // namespace krep
