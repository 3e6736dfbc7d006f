#pragma once

#include "report/Document.h"
#include "report/PageViewer.h"

#include "ui/Form.h"

#include <functional>

class QComboBox;
class QFrame;
class QLabel;
class QAction;
class QScrollBar;
class QWheelEvent;
class TNumEdit;

namespace kexp {
class RowReader;
struct SheetLayout;
} // namespace kexp

namespace krep {
class Report;
}

namespace kui {
class PopupMenu;
class SpeedButton;
} // namespace kui

// The library's preview of a report: one page at a time in the page viewer, with paging,
// a page-number field, a zoom choice, printing, saving as PDF and a status line. The
// report is laid out once per showing, when the page field first takes the focus.
class TF_Preview : public kui::Form
{
    Q_OBJECT

public:
    explicit TF_Preview(QWidget *parent = nullptr);
    ~TF_Preview() override;

    // Whether the report has been laid out into the viewer since the window was shown.
    bool Executed = false;

    QFrame *ToolBar1;
    kui::SpeedButton *B_Sair;
    kui::SpeedButton *B_Imprime;
    kui::SpeedButton *B_SalvaPDF;
    kui::SpeedButton *B_Exporta;
    QWidget *ToolButton7;
    QFrame *Panel4;
    QFrame *Panel2;
    QLabel *Label2;
    kui::SpeedButton *SpeedButton3;
    kui::SpeedButton *SpeedButton4;
    TNumEdit *NumEdit1;
    kui::SpeedButton *SpeedButton5;
    kui::SpeedButton *SpeedButton6;
    QFrame *Panel3;
    QLabel *Label3;
    QComboBox *AdrockComboBox1;
    krep::PageViewer *ppViewer1;
    QFrame *Panel1;
    QLabel *L_Status;

    kui::PopupMenu *PopupMenu1;
    QAction *Imprime1;
    QAction *Exporta1;
    QAction *Irparapgina1;
    QAction *Zoom1;
    QAction *Sair1;

    // Shows the report modally; returns when the window is closed. The report is not owned
    // and must outlive the call. Throws what laying it out throws only through the error
    // handler: the window stays usable.
    void Execute(krep::Report *Report);
    // The report the window lays out when it is next shown (Execute sets it too).
    void setReport(krep::Report *Report) { m_report = Report; }

    // The report laid out as the viewer shows it (empty before the first generation).
    const krep::Document &document() const { return ppViewer1->document(); }

    virtual void FormShow(QObject *Sender);
    virtual void NumEdit1Enter(QObject *Sender);
    virtual void NumEdit1Exit(QObject *Sender);
    // Returns true when it handled the key.
    virtual bool NumEdit1KeyDown(QObject *Sender, int Key, Qt::KeyboardModifiers Shift);
    virtual void ppViewer1PageChange(QObject *Sender);
    virtual void ppViewer1StatusChange(QObject *Sender);
    virtual void AdrockComboBox1Change(QObject *Sender);
    virtual void SpeedButton3Click(QObject *Sender);
    virtual void SpeedButton4Click(QObject *Sender);
    virtual void SpeedButton5Click(QObject *Sender);
    virtual void SpeedButton6Click(QObject *Sender);
    // Prints the laid-out pages through the print dialog; false when it was cancelled.
    virtual bool B_ImprimeClick(QObject *Sender);
    // Asks for a file and writes the pages to it as PDF; false when cancelled.
    virtual bool B_SalvaPDFClick(QObject *Sender);
    // Asks for a file and writes the report's rows to it as a spreadsheet or CSV; false when
    // nothing was written.
    virtual bool B_ExportaClick(QObject *Sender);
    // Lets the report's owner finish the exported columns against the rows (a column the
    // report prints in a way of its own, for instance).
    std::function<void(kexp::SheetLayout &layout, const kexp::RowReader &rows)> exportLayout;
    virtual void B_SairClick(QObject *Sender);

    // The page a typed value names: the nearest page when it names none (0 without pages).
    static int nearestPage(long double value, int pageCount);

protected:
    void retranslateUi() override;
    void showEvent(QShowEvent *event) override;

private:
    void buildToolBar();
    void buildPagingGroup();
    void buildZoomGroup();
    void buildStatusLine();
    void buildPopupMenu();
    void connectHandlers();
    void translateTexts();
    void generate();
    void goToTypedPage();
    void showPage(int page);
    // Page Up and Page Down: ten increments within the page, the next page past its ends.
    void scrollByPage(int direction);
    void scrollBy(QScrollBar *bar, int steps);
    bool wheelOnViewer(QWheelEvent *event);
    void zoomStep(int direction);

    krep::Report *m_report = nullptr;
};

// The preview being shown; created by its caller for one preview and released after it.
extern TF_Preview *F_Preview;
