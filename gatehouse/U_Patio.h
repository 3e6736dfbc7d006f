#pragma once

#include "browse/C_EntryGrid5.h"
#include "gatehouse/YardTime.h"

#include "db/Query.h"
#include "db/Value.h"
#include "ui/GridColumn.h"

#include <QColor>
#include <QList>
#include <QTimer>

class QComboBox;
class QLabel;
class QLineEdit;
class QTabBar;

namespace kdb {
class ChangeWatcher;
}

namespace kui {
class DbTableView;
struct CellDrawInfo;
} // namespace kui

// The yard board: every vehicle inside (movements without an exit, whatever their arrival
// date) of the companies chosen, how long each has been inside, kept current every minute
// from the server's clock and coloured by the installation's thresholds, with counts per
// company; and, on a second tab, the fleet vehicles out past their expected return. A
// plate typed in the search box narrows both. The board reads again by itself when another
// session commits a movement, keeping the selected one and the scroll position. New and
// delete have no place here; the alter button is the one-step exit of the selected vehicle.
class TF_Patio : public TF_EntryGrid5
{
    Q_OBJECT

public:
    enum Tab { YardTab = 0, LateTab = 1 };

    explicit TF_Patio(QWidget *parent = nullptr);
    ~TF_Patio() override;

    kdb::Query q_empresa;

    QWidget *pnlFiltro;
    QLabel *lblEmpresa;
    QComboBox *cmbEmpresa; // "Todas", then each company the user may work with
    QLabel *lblBusca;
    QLineEdit *edtBusca;
    QTabBar *tabPatio;
    kui::DbTableView *grdPatio;
    QLabel *lblContagem;
    QLabel *lblLegendaNormal;
    QLabel *lblLegendaAmarelo;
    QLabel *lblLegendaVermelho;
    QLabel *lblMensagem;
    // Writes the times again each minute, without reading.
    QTimer tmrMinuto;
    // Reads the late list again when the next expected return passes.
    QTimer tmrRetorno;

    void FormShow(QObject *Sender) override;
    // A closed board stops its clocks; the change watcher stays, as the board may be shown again.
    void FormClose(QObject *Sender) override;
    // Reads the board again, keeping the selected movement.
    void B_LocalizaClick(QObject *Sender) override;
    // The one-step exit: see registerExit().
    void B_AlteraClick(QObject *Sender) override;
    // The listing, read again first so that its times are those of now.
    void B_PrintClick(QObject *Sender) override;
    void MainTableAfterOpen(kdb::Query &DataSet) override;

    // The key of the selected movement; null when none is.
    kdb::Value currentKey();
    // Selects the movement with that key; false when the board does not list it.
    bool selectKey(const kdb::Value &key);
    // Reads the tab shown again, keeping the selected movement (else the row at its place)
    // and the scroll position.
    void readAgain();
    // The message line at the bottom ("Saída registrada: …"); empty clears it.
    void showMessageLine(const QString &text);

    // The colour classes' thresholds, as the installation settings gave them when shown.
    const yard::Thresholds &thresholds() const { return m_thresholds; }
    // The minutes the listed row has been inside (or, on the late tab, late) at the server's
    // current minute; -1 when it has no date.
    qint64 minutesOfRow(int row);
    yard::Level levelOfRow(int row);
    // The server's time now, from the offset between its clock and the local one taken when
    // the board was last read.
    double serverNowDays() const;

    // The rows' colours of each class.
    static QColor levelBackground(yard::Level level);
    static QColor levelText(yard::Level level);

    // The columns of each tab, captions in Portuguese (shown through the translations).
    static QList<kui::GridColumn> yardColumns();
    static QList<kui::GridColumn> lateColumns();

public slots:
    // The one-step exit of the selected movement: registrarSaida(currentKey(), this), its
    // message line shown with showMessageLine() and the board read again.
    virtual void registerExit();

protected:
    void retranslateUi() override;

private:
    void buildFilterPanel();
    void buildGrid();
    void buildFooter();
    void connectScreenHandlers();
    void translateScreenTexts();
    void translateColumns();
    void translateLegend();
    void fillCompanies();
    void search();
    void tabChanged();
    void sortByTitle(kui::DbTableView *view, int column);
    void drawCell(kui::CellDrawInfo &info);
    void showCounts();
    void enableExit();
    void watchMovements();
    void scheduleNextReturn();
    void otherSessionCommitted();

    yard::Thresholds m_thresholds;
    // Server minus local clock, in days.
    double m_offsetDays = 0;
    kdb::ChangeWatcher *m_watcher = nullptr;
};

// Opens the board on its own, without a list. Modal: shows it, waits, destroys it and
// returns nullptr. Modeless: returns the board shown, which destroys itself once closed.
// Throws what the show step throws (the board is then destroyed).
TF_Patio *openYardBoard(bool modal);

// The board of a screen: made over the owner when there is none yet, shown modeless, or
// brought to the front when it shows already. Returns the board; throws what its show step
// throws (a board made here is then destroyed).
TF_Patio *showYardBoard(TF_Patio *board, QWidget *owner);
