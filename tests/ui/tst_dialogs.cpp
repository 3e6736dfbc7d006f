/*
 * Exercises what the user gets to see outside the data forms: errors stopped by the slot guard,
 * message boxes, file choices, captions in the active language, and the progress of a long export.
 * While a RecordingDialogSeam lives, boxes and choices go to it instead of the screen, so tests
 * create one before the calls they check and read its record afterwards.
 * realBoxHasPortugueseButtons does without, to reach the real QMessageBox. The error handler and
 * the active language are shared by the whole program, which is why cleanup restores both after
 * each test.
 */
#include "ui/DbNavigator.h"
#include "ui/ExportToFile.h"
#include "ui/GridLocalizer.h"
#include "ui/Guard.h"
#include "ui/MessageBoxes.h"
#include "ui/testing/RecordingDialogSeam.h"
#include "ui/TranslationDispatcher.h"
#include "ui/WaitCursor.h"

#include "db/DbError.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

// The slot guard, the hourglass, the message boxes (real and recorded), the grids'
// localizer and the language switch.
class TestDialogs : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void guardSwallowsSilentAbort();
    void guardRoutesErrorsWithTheDatabaseMessage();
    void connectGuardedRunsSlotsGuarded();
    void waitCursorRestoredOnEveryPath();
    void recordedBoxesAndAnswers();
    void realBoxHasPortugueseButtons_data();
    void realBoxHasPortugueseButtons();
    void openPictureThroughTheSeam();
    void localizerReadsItsFile();
    void dispatcherSwitchesMessageCaptions();
    void qtsOwnDialogsFollowTheLanguage_data();
    void qtsOwnDialogsFollowTheLanguage();
    void longExportShowsProgressAndCancels();
};

void TestDialogs::cleanup()
{
    // Handlers set by the tests refer to their locals, so none may outlive its test.
    kui::setErrorHandler({});
    // Tests that expect Portuguese captions do not set the language themselves.
    kui::TranslationDispatcher::instance().setActiveLanguage(kui::TranslationDispatcher::Portuguese);
}

void TestDialogs::guardSwallowsSilentAbort()
{
    kui::RecordingDialogSeam seam;
    int handled = 0;
    kui::setErrorHandler([&](QObject *, const std::exception &) { ++handled; });
    bool after = false;
    kui::guarded(nullptr, [&] {
        // refuse shows its warning and then throws the silent abort. The line after it is skipped,
        // and guarded ends the abort without calling the error handler.
        kui::refuse(QStringLiteral("Placa inválida"));
        after = true;
    });
    QVERIFY(!after);
    QCOMPARE(handled, 0);
    QCOMPARE(seam.messages().size(), 1);
    QCOMPARE(seam.messages().front().icon, kui::MessageIcon::Warning);
    QCOMPARE(seam.messages().front().title, QStringLiteral("Advertência"));
}

void TestDialogs::guardRoutesErrorsWithTheDatabaseMessage()
{
    kui::RecordingDialogSeam seam;
    QObject sender;
    QObject *seenSender = nullptr;
    QString seen;
    kui::setErrorHandler([&](QObject *s, const std::exception &e) {
        seenSender = s;
        // The one error thrown while this handler is set is a kdb::DatabaseError, so the cast to
        // kdb::Error holds.
        seen = static_cast<const kdb::Error &>(e).message();
    });
    kui::guarded(&sender,
                 [] { throw kdb::DatabaseError(QStringLiteral("ORA-00001: restrição exclusiva violada"), 1); });
    // The sender given to guarded reaches the handler unchanged, so a handler can tell where the
    // error arose.
    QCOMPARE(seenSender, &sender);
    QCOMPARE(seen, QStringLiteral("ORA-00001: restrição exclusiva violada"));

    // Without a handler a plain error box shows the message.
    kui::setErrorHandler({});
    kui::guarded(&sender, [] { throw kdb::UsageError(QStringLiteral("Campo 'X' não encontrado")); });
    QCOMPARE(seam.messages().size(), 1);
    QCOMPARE(seam.messages().front().icon, kui::MessageIcon::Error);
    QCOMPARE(seam.lastText(), QStringLiteral("Campo 'X' não encontrado"));
}

void TestDialogs::connectGuardedRunsSlotsGuarded()
{
    kui::RecordingDialogSeam seam;
    QPushButton button;
    QObject context;
    int withArgument = 0;
    // The guard takes slots with the signal's argument and, as below, without it. This one throws
    // a standard exception, whose what() becomes the text of the box.
    kui::connectGuarded(&button, &QPushButton::clicked, &context, [](bool) { throw std::runtime_error("falhou"); });
    kui::connectGuarded(&button, &QPushButton::clicked, &context, [&] { ++withArgument; });
    button.click();
    QCOMPARE(seam.lastText(), QStringLiteral("falhou"));
    // The second slot still ran, so the first one's exception did not get out into Qt's signal
    // call.
    QCOMPARE(withArgument, 1);
}

void TestDialogs::waitCursorRestoredOnEveryPath()
{
    QVERIFY(!QApplication::overrideCursor());
    {
        kui::WaitCursor wait;
        // overrideCursor returns null when none is set, so it is read through the pointer only
        // while the WaitCursor is in scope.
        QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    }
    QVERIFY(!QApplication::overrideCursor());
    // Takes the error box that the failing call below brings up; a real one would wait for a
    // click.
    kui::RecordingDialogSeam seam;
    kui::guarded(nullptr, [] {
        kui::WaitCursor wait;
        // Unwinding destroys the WaitCursor, so the cursor is restored although the block never
        // reaches its end.
        throw kdb::DatabaseError(QStringLiteral("no such column: X"), 1);
    });
    QVERIFY(!QApplication::overrideCursor());
    kui::guarded(nullptr, [] {
        kui::WaitCursor wait;
        // The silent abort is an exception too and has to restore the cursor in the same way.
        kui::abortSilently();
    });
    QVERIFY(!QApplication::overrideCursor());
}

void TestDialogs::recordedBoxesAndAnswers()
{
    kui::RecordingDialogSeam seam;
    // One answer for one box: the first question uses it up, and the second, with none left, comes
    // back as cancel.
    seam.answer(kui::mrNo);
    QCOMPARE(kui::confirm(QStringLiteral("Deseja excluir registro?")), int(kui::mrNo));
    QCOMPARE(kui::confirm(QStringLiteral("Dados alterados. Deseja gravar o registro?"),
                          kui::mbYes | kui::mbNo | kui::mbCancel),
             int(kui::mrCancel));
    kui::information(QStringLiteral("Pronto"));
    // Two questions and the information; the beep further down is counted on its own.
    QCOMPARE(seam.messages().size(), 3);
    QCOMPARE(seam.messages()[0].title, QStringLiteral("Confirmação"));
    QCOMPARE(seam.messages()[1].buttons, kui::mbYes | kui::mbNo | kui::mbCancel);
    QCOMPARE(seam.messages()[2].title, QStringLiteral("Informação"));
    QCOMPARE(seam.messages()[2].buttons, int(kui::mbOk));
    kui::beep();
    QCOMPARE(seam.beeps(), 1);
    // Fixes the numeric values, so reordering or renumbering the constants fails here.
    QCOMPARE(int(kui::mrOk), 1);
    QCOMPARE(int(kui::mrCancel), 2);
    QCOMPARE(int(kui::mrYes), 6);
    QCOMPARE(int(kui::mrNo), 7);
}

void TestDialogs::realBoxHasPortugueseButtons_data()
{
    QTest::addColumn<int>("buttons");
    QTest::addColumn<QStringList>("captions");
    // Either the caption of the button to click, or Esc or Enter for a key sent to the box itself.
    QTest::addColumn<QString>("press");
    QTest::addColumn<int>("result");
    // Zero stands for no default asked for.
    QTest::addColumn<int>("defaultButton");
    QTest::newRow("yes no") << (kui::mbYes | kui::mbNo) << QStringList{"&Sim", "&Não"} << "&Não" << int(kui::mrNo) << 0;
    QTest::newRow("yes no cancel") << (kui::mbYes | kui::mbNo | kui::mbCancel) << QStringList{"&Sim", "&Não", "Cancela"}
                                   << "&Sim" << int(kui::mrYes) << 0;
    QTest::newRow("escape is cancel") << (kui::mbYes | kui::mbNo | kui::mbCancel)
                                      << QStringList{"&Sim", "&Não", "Cancela"} << "Esc" << int(kui::mrCancel) << 0;
    QTest::newRow("ok") << int(kui::mbOk) << QStringList{"OK"} << "OK" << int(kui::mrOk) << 0;
    // Yes is among the buttons too, so a result of No shows that the default given was the one
    // Enter took.
    QTest::newRow("enter takes the default no")
        << (kui::mbYes | kui::mbNo) << QStringList{"&Sim", "&Não"} << "Enter" << int(kui::mrNo) << int(kui::mbNo);
}

void TestDialogs::realBoxHasPortugueseButtons()
{
    QFETCH(int, buttons);
    QFETCH(QStringList, captions);
    QFETCH(QString, press);
    QFETCH(int, result);
    QFETCH(int, defaultButton);
    QStringList seenCaptions;
    QString seenTitle;
    // confirm blocks until the box closes, so this is queued beforehand and runs inside the box's
    // own event loop.
    QTimer::singleShot(0, this, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QVERIFY(box);
        seenTitle = box->windowTitle();
        // The captions are gathered before any press, because a press closes the box.
        for (QAbstractButton *b : box->buttons())
            seenCaptions << b->text();
        if (press == QLatin1String("Esc"))
            QTest::keyClick(box, Qt::Key_Escape);
        if (press == QLatin1String("Enter"))
            QTest::keyClick(box, Qt::Key_Return);
        // No button is captioned Esc or Enter, so on those rows nothing is clicked here and the
        // key alone decides.
        for (QAbstractButton *b : box->buttons())
            if (b->text() == press)
                b->click();
    });
    QCOMPARE(kui::confirm(QStringLiteral("Continuar?"), buttons, nullptr, defaultButton), result);
    QCOMPARE(seenTitle, QStringLiteral("Confirmação"));
    // The order of buttons in a message box depends on the platform's style, so both lists are
    // sorted and just the captions are compared.
    seenCaptions.sort();
    captions.sort();
    QCOMPARE(seenCaptions, captions);
}

void TestDialogs::openPictureThroughTheSeam()
{
    kui::RecordingDialogSeam seam;
    // One path for two calls: the first gets it, and the second returns an empty string, as when
    // the user picks nothing.
    seam.choosePicture(QStringLiteral("/fotos/motorista.bmp"));
    const QString filter = QStringLiteral("Bitmaps (*.bmp);;Jpg (*.jpg);;(*.*) (*)");
    QCOMPARE(kui::openPicture(nullptr, QStringLiteral("Foto"), filter), QStringLiteral("/fotos/motorista.bmp"));
    QCOMPARE(kui::openPicture(nullptr, QStringLiteral("Foto"), filter), QString());
    // A request is recorded whether or not it had a path to return.
    QCOMPARE(seam.pictureRequests().size(), 2);
    QCOMPARE(seam.pictureRequests().front().filter, filter);
}

void TestDialogs::localizerReadsItsFile()
{
    kui::GridLocalizer &l = kui::GridLocalizer::instance();
    // The localizer is a single shared instance, so the test starts it from a known state.
    l.reset();
    QCOMPARE(l.text(QStringLiteral("scxGridNoDataInfoText"), QStringLiteral("<Sem dados>")),
             QStringLiteral("<Sem dados>"));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("traducao-grade.ini"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // Each section is a language and each key a text name, so index 1 selects Portuguese.
    f.write("[English]\nscxGridNoDataInfoText=<No data to display>\n"
            "[Portuguese]\nscxGridNoDataInfoText=<Nenhum dado>\n");
    // Closing flushes the text to disk, where loadFile reads it by path.
    f.close();
    QVERIFY(l.loadFile(path));
    QCOMPARE(l.languages(), (QStringList{"English", "Portuguese"}));
    l.setLanguageIndex(1);
    // The file is loaded and the language chosen, but until the localizer is active the caller's
    // own text comes back.
    QCOMPARE(l.text(QStringLiteral("scxGridNoDataInfoText"), QStringLiteral("<Sem dados>")),
             QStringLiteral("<Sem dados>"));
    l.setActive(true);
    QCOMPARE(l.text(QStringLiteral("scxGridNoDataInfoText"), QStringLiteral("<Sem dados>")),
             QStringLiteral("<Nenhum dado>"));
    // A name absent from the file gives the caller's text even while active.
    QCOMPARE(l.text(QStringLiteral("desconhecido"), QStringLiteral("padrão")), QStringLiteral("padrão"));
    QVERIFY(!l.loadFile(dir.filePath(QStringLiteral("nao-existe.ini"))));
    // A failed load leaves the languages read earlier in place.
    QCOMPARE(l.languages().size(), 2);
    l.reset();
}

void TestDialogs::dispatcherSwitchesMessageCaptions()
{
    kui::RecordingDialogSeam seam;
    // Created before the switch, so the new tooltip below shows that a living widget is updated,
    // not just one made later.
    kui::DbNavigator navigator;
    QCOMPARE(navigator.button(kui::DbNavigator::Insert)->toolTip(), QStringLiteral("Inserir registro"));
    kui::TranslationDispatcher &d = kui::TranslationDispatcher::instance();
    // The spy must be connected before the language changes, or it would miss the signal.
    QSignalSpy changed(&d, &kui::TranslationDispatcher::languageChanged);
    d.setActiveLanguage(kui::TranslationDispatcher::English);
    QCOMPARE(d.activeLanguage(), 3);
    QCOMPARE(changed.size(), 1);
    QCOMPARE(navigator.button(kui::DbNavigator::Insert)->toolTip(), QStringLiteral("Insert record"));
    kui::warning(QStringLiteral("x"));
    QCOMPARE(seam.messages().last().title, QStringLiteral("Warning"));
    d.setActiveLanguage(kui::TranslationDispatcher::Spanish);
    kui::warning(QStringLiteral("x"));
    // Spanish writes Advertencia and Portuguese Advertência; the accent is all that tells this
    // check from the last one.
    QCOMPARE(seam.messages().last().title, QStringLiteral("Advertencia"));
    // No texts belong to 9. The number is still kept as the active language, while the captions
    // fall back to Portuguese.
    d.setActiveLanguage(9);
    QCOMPARE(d.activeLanguage(), 9);
    kui::warning(QStringLiteral("x"));
    QCOMPARE(seam.messages().last().title, QStringLiteral("Advertência"));
}

// Qt's own file, print and page dialogs and its standard buttons speak the program's
// language, and leave the last one behind on a switch (cleanup puts Portuguese back).
void TestDialogs::qtsOwnDialogsFollowTheLanguage_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("lookIn");
    QTest::addColumn<QString>("help");
    QTest::newRow("Portuguese") << int(kui::TranslationDispatcher::Portuguese) << "Procurar em:"
                                << "Ajuda";
    QTest::newRow("Spanish") << int(kui::TranslationDispatcher::Spanish) << "Ver en:"
                             << "Ayuda";
    QTest::newRow("English") << int(kui::TranslationDispatcher::English) << "Look in:"
                             << "Help";
    // The same unknown number as in the captions test; Qt's own texts must fall back in the same
    // way.
    QTest::newRow("unknown, as Portuguese") << 9 << "Procurar em:"
                                            << "Ajuda";
}

void TestDialogs::qtsOwnDialogsFollowTheLanguage()
{
    QFETCH(int, language);
    QFETCH(QString, lookIn);
    QFETCH(QString, help);
    kui::TranslationDispatcher::instance().setActiveLanguage(language);
    // translate returns the source text when no installed translator has it, so the English row
    // also shows that no other language was left installed.
    QCOMPARE(QCoreApplication::translate("QFileDialog", "Look in:"), lookIn);
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Help"), help);
}

namespace {

// Numbered rows made as they are read, as many as asked for.
class CountingRows : public kexp::RowReader
{
public:
    explicit CountingRows(qint64 rows) : m_rows(rows) {}
    int columnCount() const override { return 2; }
    QString columnName(int column) const override { return column == 0 ? QStringLiteral("N") : QStringLiteral("T"); }
    bool isDateTime(int) const override { return false; }
    bool next() override
    {
        // At the end m_row stays put, so read() goes on giving the number of rows handed out.
        if (m_row >= m_rows)
            return false;
        // Starts at 0, before the first row, so next must be called before cell; the first row is
        // 1 with the text linha 1.
        ++m_row;
        m_text = QByteArray("linha ") + QByteArray::number(m_row);
        return true;
    }
    kdb::CellView cell(int column) const override
    {
        kdb::CellView cell;
        if (column == 0) {
            cell.kind = kdb::CellView::Kind::Number;
            cell.number = double(m_row);
        } else {
            cell.kind = kdb::CellView::Kind::Text;
            cell.bytes = m_text;
        }
        return cell;
    }
    // Lets the test see from outside whether the export has begun to read.
    qint64 read() const { return m_row; }

private:
    qint64 m_rows;
    qint64 m_row = 0;
    // Kept in a member so the text outlives the call to cell and stays until next replaces it.
    QByteArray m_text;
};

} // namespace

// An export that takes a while shows its progress; Cancel stops it, and no file is left,
// under the name chosen or beside it.
void TestDialogs::longExportShowsProgressAndCancels()
{
    QTemporaryDir dir;
    // Sends configuration files to a subfolder of the temporary directory, away from the user's
    // own; the final listing takes files of the top folder alone, so they do not show up there.
    qputenv("XDG_CONFIG_HOME", dir.filePath(QStringLiteral("config")).toLocal8Bit());
    kui::RecordingDialogSeam seam;
    const QString path = dir.filePath(QStringLiteral("muitas.xlsx"));
    seam.chooseSaveFile(path);
    QWidget owner;
    owner.show();
    // Large enough for the export to be still running when the timer first finds it. The rows are
    // made one at a time, so the number costs no memory.
    const qint64 total = 50'000'000;
    CountingRows *rows = nullptr;
    kui::ExportRequest request;
    request.screen = QStringLiteral("Muitas linhas");
    request.expectedRows = total;
    request.layout.columns = {{.caption = QStringLiteral("N"), .source = 0},
                              {.caption = QStringLiteral("T"), .source = 1}};
    // Ownership of the reader goes to the caller; the raw pointer kept here lets the timer follow
    // its count.
    request.openRows = [&rows, total] {
        auto made = std::make_unique<CountingRows>(total);
        rows = made.get();
        return made;
    };
    bool progressSeen = false;
    QTimer poll;
    // Runs while exportToFile has not returned yet, from the events handled during the export.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        // The dialog is found by its object name. Were it renamed, nothing would cancel and the
        // export would run through all the rows.
        auto *dialog = owner.findChild<QProgressDialog *>(QStringLiteral("dlgExportacao"));
        // Waits for a visible dialog and at least one row read, so that the cancel hits an export
        // already under way.
        if (!dialog || !dialog->isVisible() || !rows || rows->read() == 0)
            return;
        // The total comes from expectedRows and is written with points for thousands.
        progressSeen = dialog->labelText().contains(QStringLiteral("de 50.000.000"));
        // For a look at it (KERVO_PICTURES names the folder).
        if (const QString folder = qEnvironmentVariable("KERVO_PICTURES"); !folder.isEmpty())
            dialog->grab().save(QDir(folder).filePath(QStringLiteral("exportar-progresso.png")));
        dialog->cancel();
    });
    poll.start(20);
    QVERIFY(!kui::exportToFile(&owner, request));
    QVERIFY(progressSeen);
    QVERIFY(rows && rows->read() < total);
    // Cancelling is not silent: the last message tells the user that the export was cancelled.
    QVERIFY2(seam.lastText().contains(QStringLiteral("cancelada")), qPrintable(seam.lastText()));
    // Hidden files are listed too, so a temporary file with a leading dot would also be caught.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

QTEST_MAIN(TestDialogs)
#include "tst_dialogs.moc"
