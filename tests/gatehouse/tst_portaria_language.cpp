// The gatehouse screens follow the language the host chose while they are open: the list,
// its grid and report, the detail screen, and the messages shown through the dialog seam;
// back in Portuguese the system's own texts return unchanged.
#include "PortariaFixture.h"

#include "gatehouse/MovementPhoto.h"

#include "report/Document.h"
#include "ui/DateTimeEdit.h"
#include "ui/SpeedButton.h"
#include "ui/TranslationDispatcher.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QScopeGuard>
#include <QTabBar>
#include <QToolButton>
#include <QtTest>

namespace {

// What the gate staff read in one language.
struct ScreenTexts
{
    // The order of the fields matters: the Portuguese, Spanish and English texts are given by
    // position, and since each field is a QString, two swapped texts would still compile.
    // listTexts fills the list, report and photo refusal fields, detailTexts the other four.
    QString listTitle;
    QString plateLabel;    // the list's plate filter
    QString entryDateKind; // the second item of the date kind
    QString pendingTab;
    QString arrivalColumn; // grid column 1
    QString exitKmColumn;  // grid column 5
    QString creationBand;
    QString windowMessage; // start after end, on the find button
    QString reportTitle;   // the movement report, laid out
    QString reportWindow;  // its date window caption, written by the list statement
    QString reportPlate;   // no plate chosen
    QString reportBetween; // between the window's two dates
    QString detailTitle;
    QString tractorLabel;
    QString photoBox;
    QString cameraButton;
    QString photoRefusal; // a picture file that cannot be read
};

// The baseline, compared before any language switch and again after the return to Portuguese.
// Accents, letter case and the blanks inside " à " and " Foto " all count, because the comparison
// is exact.
const ScreenTexts portuguese{
    QStringLiteral("Portaria"),
    QStringLiteral("Placa Carreta"),
    QStringLiteral("Data Entrada"),
    QStringLiteral("Pendentes"),
    QStringLiteral("Data Chegada"),
    QStringLiteral("KM Saída"),
    QStringLiteral("Criação"),
    QStringLiteral("A data inicial não pode ser maior que a final"),
    QStringLiteral("Relatório de Veículos"),
    QStringLiteral("Período por Entrada:"),
    QStringLiteral("<Todos>"),
    QStringLiteral(" à "),
    QStringLiteral("Detalhes do Veículo"),
    QStringLiteral("Placa Cavalo"),
    QStringLiteral(" Foto "),
    QStringLiteral("Câmera"),
    QStringLiteral("Não foi possível ler o arquivo \"nada.jpg\". A foto não foi gravada."),
};

// A label that is not found gives a marker such as "<no lblPlacaCavalo>" instead of a null access,
// so the failed comparison names the missing widget.
QString label(QWidget &form, const char *name)
{
    auto *l = form.findChild<QLabel *>(QString::fromLatin1(name));
    return l ? l->text() : QStringLiteral("<no %1>").arg(QString::fromLatin1(name));
}

// Same marker for an item missing from the laid out page: without "P_DATA" the text would be "<no
// P_DATA>", which matches no expected text.
QString printed(const krep::Page &page, const char *item)
{
    const krep::PageObject *o = page.find(QString::fromLatin1(item));
    return o ? o->text() : QStringLiteral("<no %1>").arg(QString::fromLatin1(item));
}

// The texts the list shows now; the message is that of a window whose start is after its
// end, refused on the find button (the window is then put right again).
ScreenTexts listTexts(TF_Portaria &list, kui::RecordingDialogSeam &seam)
{
    // Fields not assigned here, those of the detail screen, stay empty, so the result is fit for
    // compareList but not for compareDetail.
    ScreenTexts t;
    t.listTitle = list.windowTitle();
    t.plateLabel = list.Label2->text();
    // Read by index and not as the current text, so the result does not depend on which date kind
    // is chosen at the moment.
    t.entryDateKind = list.cmdTipoData->itemText(1);
    t.pendingTab = list.TagPrincipal->tabText(0);
    QAbstractItemModel *titles = list.grdPrincipalDBTableView1->model();
    t.arrivalColumn = titles->headerData(1, Qt::Horizontal).toString();
    t.exitKmColumn = titles->headerData(5, Qt::Horizontal).toString();
    t.creationBand = list.grdPrincipalDBTableView1->bands().at(1).caption;
    // Emptied first so that lastText can only come from the click below; a message left from an
    // earlier reading, perhaps in another language, would otherwise hide a refusal that showed
    // nothing.
    seam.clear();
    list.Data1->setDate(QDate::currentDate().addDays(1));
    list.B_Localiza->click();
    t.windowMessage = seam.lastText();
    // Has to come before the layout: the report prints both dates of the window, and only today's
    // date is stripped from that text further down.
    list.Data1->setDate(QDate::currentDate());
    // Laid out anew on each reading, so the printed texts are those of the language active now.
    const krep::Document report = list.MovementReport.ppReport1->layout();
    // With no pages there is no first page to read; the four report fields then stay empty and
    // fail against the expected texts, none of which is empty.
    if (report.pageCount() > 0) {
        const krep::Page &page = report.pages.first();
        t.reportTitle = printed(page, "ppTitulo");
        t.reportWindow = printed(page, "P_FILTRO_DATA");
        t.reportPlate = printed(page, "P_VEICULO");
        // remove() takes out each occurrence of today's date, so a window from today to today
        // leaves just the joining word with its blanks: " à ", " a " or " to ". Any other date in
        // the window would remain and break the comparison.
        t.reportBetween = printed(page, "P_DATA").remove(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    }
    // The path leads to no file, so the read is refused. The expected message quotes only
    // "nada.jpg", without the directory.
    t.photoRefusal = readMovementPhotoFile(QStringLiteral("/nonexistent/nada.jpg")).refusal;
    return t;
}

void detailTexts(TF_PortariaDetalhe &detail, ScreenTexts &t)
{
    // Fills only the four detail fields of the caller's struct and leaves the others as they were.
    t.detailTitle = detail.windowTitle();
    t.tractorLabel = label(detail, "lblPlacaCavalo");
    t.photoBox = detail.GroupBox1->title();
    t.cameraButton = detail.btnCamera->text();
}

void compareList(const ScreenTexts &shown, const ScreenTexts &expected)
{
    // QCOMPARE returns from the function it stands in: the first mismatch skips the remaining
    // fields here, while the calling test is marked as failed but runs on.
    QCOMPARE(shown.listTitle, expected.listTitle);
    QCOMPARE(shown.plateLabel, expected.plateLabel);
    QCOMPARE(shown.entryDateKind, expected.entryDateKind);
    QCOMPARE(shown.pendingTab, expected.pendingTab);
    QCOMPARE(shown.arrivalColumn, expected.arrivalColumn);
    QCOMPARE(shown.exitKmColumn, expected.exitKmColumn);
    QCOMPARE(shown.creationBand, expected.creationBand);
    QCOMPARE(shown.windowMessage, expected.windowMessage);
    QCOMPARE(shown.reportTitle, expected.reportTitle);
    QCOMPARE(shown.reportWindow, expected.reportWindow);
    QCOMPARE(shown.reportPlate, expected.reportPlate);
    QCOMPARE(shown.reportBetween, expected.reportBetween);
    QCOMPARE(shown.photoRefusal, expected.photoRefusal);
}

void compareDetail(const ScreenTexts &shown, const ScreenTexts &expected)
{
    QCOMPARE(shown.detailTitle, expected.detailTitle);
    QCOMPARE(shown.tractorLabel, expected.tractorLabel);
    QCOMPARE(shown.photoBox, expected.photoBox);
    QCOMPARE(shown.cameraButton, expected.cameraButton);
}

} // namespace

// Needed for ScreenTexts to travel through addColumn and QFETCH as a QVariant. The macro must
// stand at global scope, hence after the unnamed namespace closes.
Q_DECLARE_METATYPE(ScreenTexts)

class TestPortariaLanguage : public QObject
{
    Q_OBJECT

    std::unique_ptr<PortariaFixture> m_gate;

private slots:
    void initTestCase() { KERVO_REQUIRE_TEST_DATABASE(); }
    // Qt Test calls init and cleanup around each data row, so the Spanish and English rows each
    // get a fixture of their own.
    void init() { m_gate = std::make_unique<PortariaFixture>(); }
    void cleanup()
    {
        // The dispatcher is shared and outlives the fixture. Resetting it here, even when a test
        // stopped halfway, lets the next row begin in Portuguese, which its first comparison
        // relies on.
        kui::TranslationDispatcher::instance().setActiveLanguage(kui::TranslationDispatcher::Portuguese);
        m_gate.reset();
    }

    void screensFollowTheLanguageWhileOpen_data()
    {
        // The column types must match those named in QFETCH, which is why the language constants
        // are cast to int below.
        QTest::addColumn<int>("language");
        QTest::addColumn<ScreenTexts>("expected");
        QTest::newRow("Spanish") << int(kui::TranslationDispatcher::Spanish)
                                 << ScreenTexts{
                                        QStringLiteral("Portería"),
                                        QStringLiteral("Placa remolque"),
                                        QStringLiteral("Entrada"),
                                        QStringLiteral("Pendientes"),
                                        QStringLiteral("Fecha llegada"),
                                        QStringLiteral("Km salida"),
                                        QStringLiteral("Creación"),
                                        QStringLiteral("La fecha inicial no puede ser mayor que la final"),
                                        QStringLiteral("Informe de vehículos"),
                                        QStringLiteral("Período por entrada:"),
                                        QStringLiteral("<Todos>"),
                                        QStringLiteral(" a "),
                                        QStringLiteral("Detalles del vehículo"),
                                        QStringLiteral("Placa tractor"),
                                        QStringLiteral(" Foto "),
                                        QStringLiteral("Cámara"),
                                        QStringLiteral(
                                            "No se pudo leer el archivo \"nada.jpg\". La foto no se guardó."),
                                    };
        // Each of the seventeen texts differs from its Portuguese counterpart, so a text left
        // untranslated shows up in this row.
        QTest::newRow("English") << int(kui::TranslationDispatcher::English)
                                 << ScreenTexts{
                                        QStringLiteral("Gatehouse"),
                                        QStringLiteral("Trailer Plate"),
                                        QStringLiteral("Entry Date"),
                                        QStringLiteral("Pending"),
                                        QStringLiteral("Arrival Date"),
                                        QStringLiteral("Exit Km"),
                                        QStringLiteral("Created"),
                                        QStringLiteral("The start date cannot be later than the end date"),
                                        QStringLiteral("Vehicle Report"),
                                        QStringLiteral("Period by Entry:"),
                                        QStringLiteral("<All>"),
                                        QStringLiteral(" to "),
                                        QStringLiteral("Vehicle Details"),
                                        QStringLiteral("Tractor Plate"),
                                        QStringLiteral(" Photo "),
                                        QStringLiteral("Camera"),
                                        QStringLiteral(
                                            "The file \"nada.jpg\" could not be read. The photo was not saved."),
                                    };
    }

    // The host's language reaches the open list and its hidden detail screen; switched back
    // while the detail screen is up, both return to the system's Portuguese texts.
    void screensFollowTheLanguageWhileOpen()
    {
        QFETCH(int, language);
        QFETCH(ScreenTexts, expected);
        const QDateTime now = PortariaFixture::todayAt(8, 0);
        // Arrival and entry are both today at 8:00, so the movement falls within today's window
        // when the search goes by entry date.
        m_gate->db.fixture().movement({.plate = QStringLiteral("PEN0001"), .arrival = now, .entry = now});
        auto list = PortariaFixture::openList();
        // The window on the entry date, searched as the user chooses it.
        list->cmdTipoData->setCurrentIndex(1);
        // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the user,
        // so the signal is sent by hand.
        emit list->cmdTipoData->activated(1);
        compareList(listTexts(*list, m_gate->seam), portuguese);

        kui::TranslationDispatcher &dispatcher = kui::TranslationDispatcher::instance();
        dispatcher.setActiveLanguage(language);
        // The same open list is read again without being reopened or searched anew by entry date,
        // so the new texts must have reached existing widgets.
        compareList(listTexts(*list, m_gate->seam), expected);
        // The chosen item stays chosen, now in the new language.
        QCOMPARE(list->cmdTipoData->currentIndex(), 1);
        // Index and text are both checked: refilling the combo could lose the selection, and a
        // kept index alone would not prove that the displayed text changed.
        QCOMPARE(list->cmdTipoData->currentText(), expected.entryDateKind);

        // Stays false if the detail screen never came up, which tells that case apart from a
        // screen with wrong texts.
        bool shown = false;
        ScreenTexts inLanguage;
        ScreenTexts backInPortuguese;
        // Set up before the click that opens the screen. The callback only collects texts, because
        // a QCOMPARE inside the lambda would return from the lambda and not from the test.
        PortariaFixture::whileDetailShown(*list, [&](TF_PortariaDetalhe &d) {
            shown = true;
            detailTexts(d, inLanguage);
            dispatcher.setActiveLanguage(kui::TranslationDispatcher::Portuguese);
            detailTexts(d, backInPortuguese);
        });
        list->B_Altera->click();
        QVERIFY(shown);
        compareDetail(inLanguage, expected);
        compareDetail(backInPortuguese, portuguese);
        // No further switch is needed: the callback already put Portuguese back while the detail
        // screen was up, and the list behind it must have followed.
        compareList(listTexts(*list, m_gate->seam), portuguese);
        // The list still holds its one movement after two language switches and three refused
        // searches, one for each listTexts call.
        QCOMPARE(PortariaFixture::plates(*list), QStringList{QStringLiteral("PEN0001")});
    }
};

// The class with Q_OBJECT is defined in this source file and not in a header, so its moc output
// has to be included here at the end.
QTEST_MAIN(TestPortariaLanguage)
#include "tst_portaria_language.moc"
