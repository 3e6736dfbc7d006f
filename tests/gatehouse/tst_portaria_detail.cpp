// The gatehouse detail screen driven as the gate staff drive it: a new movement from "&Novo"
// through plate, vehicle, driver and photograph to the list read again; the plate, vehicle
// and driver checks; the photograph from a file; the vehicle lock; the view-only mode.
#include "PortariaFixture.h"
#include "tests/support/Pictures.h"

#include "gatehouse/MovementPhoto.h"
#include "gatehouse/MovementStatements.h"
#include "search/TF_PesquisaGlobal5.h"

#include "db/DbError.h"
#include "ui/DataSource.h"
#include "ui/DbDateTimeEdit.h"
#include "ui/DbEdit.h"
#include "ui/DbLabel.h"
#include "ui/Guard.h"
#include "ui/MessageBoxes.h"
#include "ui/PictureBox.h"
#include "ui/SpeedButton.h"
#include "ui/TranslationDispatcher.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <sys/stat.h>

namespace {

// Encodes one plain 24 by 32 picture in the named format. Even uncompressed at four bytes a pixel
// that is about 3 KB, far below the 10 MB limit, so these bytes never trip the size check by
// accident.
QByteArray pictureBytes(const char *format, QColor color = Qt::darkCyan)
{
    return plainPicture(QSize(24, 32), color, format);
}

// Opening for writing truncates, so data rows that reuse a name such as "foto.bmp" replace the
// bytes left by the row before. If the file cannot be opened the path comes back empty, and
// handing an empty path to the dialog seam means a cancelled choice, so such a failure shows up as
// a picture that never arrived.
QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    QString path = dir.filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return {};
    f.write(bytes);
    return path;
}

// The condition is pasted straight after "where", so it must be complete by itself; "1 = 1" counts
// every movement. Values that vary go through params as named parameters. The count comes back as
// a double, which is why callers compare it with 1.0 and 0.0.
double storedCount(const QString &where, const QueryParams &params = {})
{
    return PortariaFixture::scalar(QStringLiteral("select count(*) from kervo_pec.controle_veiculo where ") + where,
                                   params)
        .toDouble();
}

// Joins the messages in the order they were raised. Comparing the result with an empty string
// therefore asserts that no message appeared, and a failing comparison prints the texts
// themselves. Messages pile up over a whole test unless the seam is cleared, so a warning raised
// twice reads as "text | text".
QString texts(const kui::RecordingDialogSeam &seam)
{
    QStringList out;
    for (const auto &m : seam.messages())
        out << m.text;
    return out.join(QLatin1String(" | "));
}

} // namespace

// Most checks follow one shape: a lambda is registered to run while the detail screen is up, a
// button on the list opens the screen, and the values the lambda copied into locals are compared
// after the click returns. The copying matters because a failing QVERIFY or QCOMPARE returns only
// from the function it stands in, here the lambda, and not from the test.
class TestPortariaDetail : public QObject
{
    Q_OBJECT

    std::unique_ptr<PortariaFixture> m_gate;
    // Lives as long as the test object, not one test, so files written by earlier rows are still
    // there. Tests that create something other than a regular file need names no other test uses.
    QTemporaryDir m_files;

    // Valid only between init and cleanup, as the fixture is made anew for each test and each data
    // row.
    TestEnterprise &db() { return m_gate->db.fixture(); }
    kui::RecordingDialogSeam &seam() { return m_gate->seam; }

    // Opens the movement with that plate in the detail screen and runs act there.
    void alter(TF_Portaria &list, const QString &plate, const std::function<void(TF_PortariaDetalhe &)> &act)
    {
        // A reference to the list's own dataset, not a copy: moving through it moves the list's
        // current movement, which is the one the alter button then opens.
        kdb::Query &rows = list.MainTable;
        for (rows.first(); !rows.eof(); rows.next()) {
            if (rows.fieldByName(QStringLiteral("PLACA_VEICULO")).asString() == plate)
                break;
        }
        // Returns from this helper only. The failure is recorded, but the calling test goes on
        // with its locals at their starting values, so further failures after this one are a
        // consequence of it.
        QVERIFY2(!rows.eof(), qPrintable(plate));
        // Registered before the click, because the click opens the screen and returns once it has
        // closed; act runs in between.
        PortariaFixture::whileDetailShown(list, act);
        list.B_Altera->click();
    }

private slots:
    void initTestCase() { KERVO_REQUIRE_TEST_DATABASE(); }
    void init()
    {
        // Everything below is registered afresh for each data row, so a row may store, change or
        // remove movements without touching the next one.
        m_gate = std::make_unique<PortariaFixture>();
        // The one vehicle of the register that passes every check. The three after it each carry a
        // single reason for refusal: 11 is inactive, 12 is written off and 13 is blocked, so a
        // message points to exactly one rule.
        db().vehicle({.code = 10, .plate = QStringLiteral("ABC1234"), .type = QStringLiteral("CARRETA")});
        db().vehicle({.code = 11, .plate = QStringLiteral("INA0001"), .active = false});
        db().vehicle({.code = 12, .plate = QStringLiteral("BXA0002"), .writtenOff = QDate(2023, 1, 5)});
        db().vehicle({.code = 13, .plate = QStringLiteral("BLQ0003"), .blocked = true});
        // The only driver with a photograph: choosing 501 must copy a picture to the movement,
        // while 502 must be accepted and leave the photograph empty.
        db().driver({.code = 501,
                     .name = QStringLiteral("JOÃO DA SILVA"),
                     .photo = pictureBytes("JPEG"),
                     .photoFile = QStringLiteral("joao.jpg")});
        db().driver({.code = 502, .name = QStringLiteral("PEDRO SEM FOTO")});
        // An employee who exists but is not registered as a driver. Code 600 thus tests the driver
        // rule itself, which a code unknown to the database would not.
        db().employee({.code = 600, .name = QStringLiteral("NÃO MOTORISTA")});
    }
    void cleanup()
    {
        // The dispatcher is one shared instance that outlives the fixture, and the odometer test
        // switches its language. Resetting it here rather than at the end of that test also covers
        // a test that returns early on a failed check; otherwise the Portuguese messages expected
        // elsewhere would arrive in another language.
        kui::TranslationDispatcher::instance().setActiveLanguage(kui::TranslationDispatcher::Portuguese);
        m_gate.reset();
    }

    // The whole path of one new movement: "&Novo", the plate of a fleet vehicle typed with a
    // blank, the vehicle code left, the arrival, a registered driver (stored at once, with his
    // photograph), "&Grava", and the list read again with the grid on the new movement.
    void newMovementFromNovoToTheListReadAgain()
    {
        auto list = PortariaFixture::openList();
        // Starting from no movements makes the one-plate comparison at the end a proof that the
        // new movement is the only row.
        QVERIFY(list->MainTable.isEmpty());
        QString afterPlate, afterVehicle, type;
        bool plateLocked = false, storedWithDriver = false, photoShown = false, photoBoxEnabled = true;
        PortariaFixture::whileDetailShown(*list, [&](TF_PortariaDetalhe &d) {
            QVERIFY(d.edtPlacaVeiculo->hasFocus());
            QCOMPARE(d.txtEmpresa->text(), QStringLiteral("(1) - Frigorífico Sul"));
            // Lower case and a blank are typed on purpose. The field keeps "ABC 1234", yet vehicle
            // 10 is found although its register plate is "ABC1234", so the look-up must ignore the
            // blank.
            PortariaFixture::typeInto(d.edtPlacaVeiculo, QStringLiteral("abc 1234"));
            afterPlate = d.MainTable->fieldByName(QStringLiteral("PLACA_VEICULO")).asString();
            QCOMPARE(d.MainTable->fieldByName(QStringLiteral("CODIGO_VEICULO")).asFloat(), 10.0);
            type = d.txtTipoVeiculo->text();
            // A plate found in the fleet becomes read-only, since from then on the vehicle code
            // determines it; the focus goes on to that code.
            plateLocked = d.edtPlacaVeiculo->isReadOnly();
            QVERIFY(d.edtVeiculo->hasFocus());
            QTest::keyClick(d.edtVeiculo, Qt::Key_Tab); // the vehicle check puts the register's plate
            afterVehicle = d.MainTable->fieldByName(QStringLiteral("PLACA_VEICULO")).asString();
            d.AdrockDBDateTimeEdit1->setFocus(Qt::MouseFocusReason);
            // Twelve digits without separators: two of day, two of month, four of year and four
            // zeros for the time. 5 March 2024 would be typed as "050320240000".
            QTest::keyClicks(d.AdrockDBDateTimeEdit1,
                             QDate::currentDate().toString(QStringLiteral("ddMMyyyy")) + "0000");
            // Must come before the driver: the driver stores the movement at once, and the count
            // below looks for the destination in the stored row, in upper case although typed in
            // lower case.
            PortariaFixture::typeInto(d.DBEdit3, QStringLiteral("porto"));
            PortariaFixture::typeInto(d.edtMotorista, QStringLiteral("501"));
            // Asked while the screen is still open and before Ctrl+S, so a count of 1 can only
            // come from the driver check having stored the movement together with his photograph.
            storedWithDriver = storedCount(QStringLiteral("placa_veiculo = 'ABC1234' and codigo_motorista = 501"
                                                          " and foto is not null and destino = 'PORTO'")) == 1;
            photoShown = !d.Foto->isEmpty();
            // The photograph came from the driver's register, and the box that shows it is
            // expected to be disabled.
            photoBoxEnabled = d.Foto->isEnabled();
            QCOMPARE(d.edtNomeMotorista->text(), QStringLiteral("JOÃO DA SILVA"));
            QVERIFY(d.edtNomeMotorista->isReadOnly());
            // The save closes the screen before the key press returns, which is why visibility can
            // be checked on the next line.
            PortariaFixture::press(Qt::CTRL | Qt::Key_S);
            QVERIFY(!d.isVisible());
        });
        list->B_Novo->click();
        // Checked first among the results: a message anywhere on the way would explain failures
        // further down, and its text is printed here.
        QCOMPARE(texts(seam()), QString());
        QCOMPARE(afterPlate, QStringLiteral("ABC 1234"));
        QCOMPARE(afterVehicle, QStringLiteral("ABC1234"));
        QCOMPARE(type, QStringLiteral("CARRETA"));
        QVERIFY(plateLocked);
        QVERIFY(storedWithDriver);
        QVERIFY(photoShown);
        QVERIFY(!photoBoxEnabled);
        QCOMPARE(PortariaFixture::plates(*list), QStringList{QStringLiteral("ABC1234")});
        QCOMPARE(list->MainTable.fieldByName(QStringLiteral("NOME_MOTORISTA")).asString(),
                 QStringLiteral("JOÃO DA SILVA"));
        // The list's focused control, as its window is active again.
        QCOMPARE(list->focusWidget(), list->grdPrincipalDBTableView1);
        // The test never sets the creating user, so this shows the save filling it in, along with
        // the arrival that was typed.
        QCOMPARE(storedCount(QStringLiteral("data_chegada is not null and usuario_criacao is not null")), 1.0);
    }

    // Plates typed into a new movement: found, unknown, refused (the plate emptied and the
    // vehicle code focused).
    void plateCheck_data()
    {
        // An empty message means none may appear, and vehicle 0 means no vehicle was taken. The
        // plate expected afterwards is empty exactly where the plate is refused; a plate outside
        // the fleet stays, without a vehicle.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::addColumn<double>("vehicle");
        QTest::addColumn<QString>("plateAfter");
        QTest::newRow("fleet plate") << "ABC1234"
                                     << "" << 10.0 << "ABC1234";
        QTest::newRow("outside the fleet") << "XYZ9999"
                                           << "" << 0.0 << "XYZ9999";
        QTest::newRow("inactive") << "INA0001"
                                  << "Veículo encontra-se Inativo no sistema. Verifique!" << 0.0 << "";
        // Typed with a blank while the register has "BXA0002", so the refusal too must find the
        // vehicle past the blank and not treat the plate as one from outside the fleet.
        QTest::newRow("written off") << "BXA 0002"
                                     << "Veículo encontra-se Baixado no sistema. Verifique!" << 0.0 << "";
        QTest::newRow("blocked") << "BLQ0003"
                                 << "Veículo Informado esta Bloqueado, Verifique o Histórico de Bloqueio Transporte!"
                                 << 0.0 << "";
    }

    // Types the plate into a new movement, leaves the field and reads the state before anything is
    // saved.
    void plateCheck()
    {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QFETCH(double, vehicle);
        QFETCH(QString, plateAfter);
        auto list = PortariaFixture::openList();
        bool plateWritable = false, vehicleFocused = false;
        // Starts at a value no row expects. If the screen never opened, the comparison fails
        // instead of passing as "no vehicle", which is 0.
        double code = -1;
        QString plate;
        PortariaFixture::whileDetailShown(*list, [&](TF_PortariaDetalhe &d) {
            PortariaFixture::typeInto(d.edtPlacaVeiculo, typed);
            code = d.MainTable->fieldByName(QStringLiteral("CODIGO_VEICULO")).asFloat();
            plate = d.MainTable->fieldByName(QStringLiteral("PLACA_VEICULO")).asString();
            plateWritable = !d.edtPlacaVeiculo->isReadOnly();
            vehicleFocused = d.edtVeiculo->hasFocus();
        });
        list->B_Novo->click();
        // Compares the first message only; a message raised after the plate check does not enter
        // into it.
        QCOMPARE(seam().messages().isEmpty() ? QString() : seam().messages().first().text, message);
        QCOMPARE(code, vehicle);
        QCOMPARE(plate, plateAfter);
        // The plate is locked exactly when a fleet vehicle was found: vehicle 10 makes it
        // read-only, while the refused plates and the one from outside the fleet leave it open for
        // typing.
        QCOMPARE(plateWritable, vehicle == 0);
        // Holds for every row: accepted or refused, the next stop is the vehicle code.
        QVERIFY(vehicleFocused);
        // The plate check by itself must not store a movement, unlike the driver check.
        QCOMPARE(storedCount(QStringLiteral("1 = 1")), 0.0);
    }

    // A refused plate or vehicle code typed again is checked again, not taken as the one
    // looked up last.
    void refusedVehicleTypedAgain_data()
    {
        // Chooses the edit that is typed into: the plate when true, the vehicle code when false.
        QTest::addColumn<bool>("byPlate");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::newRow("inactive plate") << true << "INA0001"
                                        << "Veículo encontra-se Inativo no sistema. Verifique!";
        QTest::newRow("written-off plate") << true << "BXA0002"
                                           << "Veículo encontra-se Baixado no sistema. Verifique!";
        QTest::newRow("blocked plate")
            << true << "BLQ0003"
            << "Veículo Informado esta Bloqueado, Verifique o Histórico de Bloqueio Transporte!";
        QTest::newRow("inactive code") << false << "11"
                                       << "Veículo encontra-se Inativo no sistema. Verifique!";
        QTest::newRow("blocked code")
            << false << "13"
            << "Veículo Informado esta Bloqueado, Verifique o Histórico de Bloqueio Transporte!";
    }

    // Typing the same refused value twice into the same edit must give the message twice. If the
    // screen remembered a refused value as already looked up, the second attempt would pass in
    // silence and the expected "message | message" would be cut to one.
    void refusedVehicleTypedAgain()
    {
        QFETCH(bool, byPlate);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        auto list = PortariaFixture::openList();
        bool plateNull = false, vehicleNull = false;
        QString shown;
        PortariaFixture::whileDetailShown(*list, [&](TF_PortariaDetalhe &d) {
            kui::DbEdit *edit = byPlate ? d.edtPlacaVeiculo : d.edtVeiculo;
            PortariaFixture::typeInto(edit, typed);
            PortariaFixture::typeInto(edit, typed);
            // Taken before Esc, as any question asked on leaving would be joined to this text and
            // spoil the exact comparison.
            shown = texts(seam());
            // Checks for null and not for 0, since reading a number from an empty field could not
            // tell the two apart.
            plateNull = d.MainTable->fieldByName(QStringLiteral("PLACA_VEICULO")).isNull();
            vehicleNull = d.MainTable->fieldByName(QStringLiteral("CODIGO_VEICULO")).isNull();
            // Queued before the key press, because the question is raised and answered inside it.
            seam().answer(kui::mrNo);
            PortariaFixture::press(Qt::Key_Escape);
        });
        list->B_Novo->click();
        QCOMPARE(shown, message + QStringLiteral(" | ") + message);
        QVERIFY(plateNull);
        QVERIFY(vehicleNull);
        QCOMPARE(storedCount(QStringLiteral("1 = 1")), 0.0);
    }

    // The vehicle code: refused codes clear the vehicle; clearing it frees the plate; a
    // blocked vehicle already on a stored movement is not refused again.
    void vehicleCheck()
    {
        // Two stored movements, one already carrying the blocked vehicle 13 and one carrying
        // vehicle 10, so the same code 13 can be tried where it belongs and where it is new.
        const QDateTime now = PortariaFixture::todayAt(6, 0);
        db().movement({.plate = QStringLiteral("BLQ0003"), .vehicle = 13, .arrival = now, .entry = now});
        db().movement({.plate = QStringLiteral("ABC1234"), .vehicle = 10, .arrival = now, .entry = now});
        auto list = PortariaFixture::openList();
        alter(*list, QStringLiteral("BLQ0003"), [&](TF_PortariaDetalhe &d) {
            QVERIFY(d.edtPlacaVeiculo->isReadOnly());
            PortariaFixture::typeInto(d.edtVeiculo, QStringLiteral("13")); // unchanged: not looked up
            QCOMPARE(texts(seam()), QString());
            // No vehicle has this code. The refusal must also empty the plate, or the movement
            // would keep the plate of a vehicle it no longer names, and the focus must stay for a
            // correction.
            PortariaFixture::typeInto(d.edtVeiculo, QStringLiteral("999"));
            QCOMPARE(texts(seam()), QStringLiteral("Veículo inválido ou não cadastrado."));
            QVERIFY(d.MainTable->fieldByName(QStringLiteral("PLACA_VEICULO")).isNull());
            QVERIFY(d.edtVeiculo->hasFocus());
            PortariaFixture::typeInto(d.edtVeiculo, QStringLiteral("13")); // back to the stored one
            // Still one message, the one for 999. Returning to the movement's stored vehicle
            // brings its plate back without the blocked warning.
            QCOMPARE(seam().messages().size(), 1);
            QCOMPARE(d.MainTable->fieldByName(QStringLiteral("PLACA_VEICULO")).asString(), QStringLiteral("BLQ0003"));
            // An emptied code is no error: it clears the plate and the description taken from the
            // vehicle and opens the plate for typing again.
            PortariaFixture::typeInto(d.edtVeiculo, QString());
            QVERIFY(d.MainTable->fieldByName(QStringLiteral("PLACA_VEICULO")).isNull());
            QVERIFY(d.MainTable->fieldByName(QStringLiteral("DESC_VEICULO")).isNull());
            QVERIFY(!d.edtPlacaVeiculo->isReadOnly());
            seam().answer(kui::mrNo);
            PortariaFixture::press(Qt::Key_Escape);
        });
        alter(*list, QStringLiteral("ABC1234"), [&](TF_PortariaDetalhe &d) {
            // The messages of the first screen are still in the seam and would otherwise be joined
            // to the one expected here.
            seam().clear();
            // Refused here though accepted above: the exemption belongs to the vehicle stored on
            // this movement, which is 10, and not to code 13 as such.
            PortariaFixture::typeInto(d.edtVeiculo, QStringLiteral("13"));
            QCOMPARE(texts(seam()),
                     QStringLiteral("Veículo Informado esta Bloqueado, Verifique o Histórico de Bloqueio Transporte!"));
            seam().answer(kui::mrNo);
            PortariaFixture::press(Qt::Key_Escape);
        });
    }

    // A driver who is no registered driver is refused and cleared; a registered driver on a
    // movement not valid yet shows the validation's refusal and copies no photograph.
    void driverCheck_data()
    {
        QTest::addColumn<QString>("plate");
        QTest::addColumn<QString>("driver");
        QTest::addColumn<QString>("message");
        // Whether the accepted driver stored the movement at once; left unsaved with Esc, it
        // goes again.
        QTest::addColumn<bool>("stored");
        QTest::newRow("not a driver") << "NOV0001"
                                      << "600"
                                      << "Motorista não Cadastrado no Sistema como Funcionário!" << false;
        // The code is a valid driver, but accepting him tries to store the movement, and a
        // movement without a plate does not pass validation. The message is therefore about the
        // plate and not the driver.
        QTest::newRow("no plate yet") << ""
                                      << "501"
                                      << "É Necessário Informar a Placa do Veículo" << false;
        QTest::newRow("driver without a photograph") << "NOV0001"
                                                     << "502"
                                                     << "" << true;
    }

    // Each row counts the stored movements of that driver twice: with the screen open, to see
    // whether the choice stored one at once, and after leaving by Esc with "no", when none may
    // remain.
    void driverCheck()
    {
        QFETCH(QString, plate);
        QFETCH(QString, driver);
        QFETCH(QString, message);
        QFETCH(bool, stored);
        auto list = PortariaFixture::openList();
        bool photoEmpty = false;
        // Starts at -1, which neither expected count can equal, so a lambda that did not run
        // cannot pass as "nothing stored".
        double storedWhileOpen = -1;
        const QueryParams byDriver{{QStringLiteral("d"), driver.toDouble()}};
        PortariaFixture::whileDetailShown(*list, [&](TF_PortariaDetalhe &d) {
            // In the row without a plate the field is not even visited, so its own check does not
            // run and the message can only come from the driver.
            if (!plate.isEmpty())
                PortariaFixture::typeInto(d.edtPlacaVeiculo, plate);
            PortariaFixture::typeInto(d.edtMotorista, driver);
            photoEmpty = d.Foto->isEmpty();
            // Must stand before Esc, since leaving takes the movement away again and the count
            // would then be 0 in every row.
            storedWhileOpen = storedCount(QStringLiteral("codigo_motorista = :d"), byDriver);
            seam().answer(kui::mrNo);
            PortariaFixture::press(Qt::Key_Escape);
        });
        list->B_Novo->click();
        QCOMPARE(seam().messages().isEmpty() ? QString() : seam().messages().first().text, message);
        QVERIFY(photoEmpty);
        QCOMPARE(storedWhileOpen, stored ? 1.0 : 0.0);
        QCOMPARE(storedCount(QStringLiteral("codigo_motorista = :d"), byDriver), 0.0);
        QCOMPARE(storedCount(QStringLiteral("foto is not null")), 0.0);
    }

    // The photograph chosen from a file: stored (and shown) only when its name has at most
    // 30 characters, it is no larger than 10 MB and it decodes as its name says.
    void photographFromAFile_data()
    {
        // An empty message marks a picture that must be accepted; in the other rows the text is
        // the whole refusal, which the test compares exactly.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        const QByteArray bmp = pictureBytes("BMP");
        const QByteArray jpg = pictureBytes("JPEG");
        QTest::newRow("bitmap, upper-case name") << "FOTO.BMP" << bmp << "";
        QTest::newRow("bitmap, lower-case name") << "foto.bmp" << bmp << "";
        QTest::newRow("jpeg") << "foto.JPG" << jpg << "";
        // 26 letters and the four characters of ".jpg" make 30, the longest name allowed. The next
        // row has 27 letters and so 31 characters, the first to be refused; the extension counts.
        QTest::newRow("30 characters") << QString(26, QLatin1Char('a')) + ".jpg" << jpg << "";
        QTest::newRow("31 characters") << QString(27, QLatin1Char('a')) + ".jpg" << jpg
                                       << "O nome do arquivo não pode ter mais que trinta caracteres!";
        // The bytes are a good JPEG, so the refusal rests on the name alone: the extension decides
        // which decoder the content has to satisfy.
        QTest::newRow("a jpeg named bmp")
            << "foto.bmp" << jpg << "O arquivo \"foto.bmp\" não é uma imagem bitmap válida. A foto não foi gravada.";
        QTest::newRow("no picture at all")
            << "foto.jpg" << QByteArray("not a picture")
            << "O arquivo \"foto.jpg\" não é uma imagem JPEG válida. A foto não foi gravada.";
        // One byte over the limit, and filled with "x", which no decoder accepts either. Getting
        // the size message rather than the decoding one shows that the size is checked first.
        QTest::newRow("larger than 10 MB") << "grande.bmp" << QByteArray(maxMovementPhotoBytes + 1, 'x')
                                           << "O arquivo \"grande.bmp\" tem mais que 10 MB. A foto não foi gravada.";
    }

    void photographFromAFile()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        const QDateTime now = PortariaFixture::todayAt(6, 0);
        const qint64 key = db().movement({.plate = QStringLiteral("FOT0001"), .arrival = now, .entry = now});
        auto list = PortariaFixture::openList();
        // The choice is queued before the screen opens, because the double-click on the photo
        // opens the picture dialog and takes its answer from the seam within the same call.
        seam().choosePicture(writeFile(m_files, name, bytes));
        bool shown = false;
        alter(*list, QStringLiteral("FOT0001"), [&](TF_PortariaDetalhe &d) {
            QTest::mouseDClick(d.Foto, Qt::LeftButton);
            shown = !d.Foto->isEmpty();
        });
        // One opening in every row: a refused picture ends the attempt and does not bring the
        // dialog up a second time.
        QCOMPARE(seam().pictureRequests().size(), 1);
        QVERIFY(seam().pictureRequests().first().filter.contains(QLatin1String("*.BMP")));
        QCOMPARE(texts(seam()), message);
        // The box must agree with the table: a refused picture may not be shown, even for the time
        // the screen stays open.
        QCOMPARE(shown, message.isEmpty());
        const auto stored = GatehouseDb::open(MovementStatements::leFoto(),
                                              {{QStringLiteral("SEQUENCIAL_CONTROLE_VEICULO"), double(key)}});
        QCOMPARE(stored->fieldByName(QStringLiteral("FOTO")).isNull(), !message.isEmpty());
        if (message.isEmpty()) {
            // The stored bytes are compared with those of the chosen file, so the picture must be
            // kept as it is, without being encoded again, and its name with the original case.
            QCOMPARE(stored->fieldByName(QStringLiteral("FOTO")).asBytes(), bytes);
            QCOMPARE(stored->fieldByName(QStringLiteral("NOME_ARQUIVO_FOTO")).asString(), name);
        }
    }

    // A picture's name on something that is no file: read at once, it would block the screen
    // (a FIFO) or fill the memory (a device); it is refused instead, and nothing is stored.
    void photographThatIsNoFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("name");
        QTest::newRow("a FIFO") << "fifo"
                                << "camera.bmp";
        QTest::newRow("a device behind a link") << "device"
                                                << "zero.jpg";
        QTest::newRow("a folder") << "folder"
                                  << "pasta.jpg";
    }

    // Creates the odd object under an acceptable picture name, chooses it, and expects a refusal
    // naming it. A regression would show as a test that hangs or eats memory rather than as a
    // failed comparison.
    void photographThatIsNoFile()
    {
        QFETCH(QString, kind);
        QFETCH(QString, name);
        const QString path = m_files.filePath(name);
        // Creating a FIFO or a link fails when the path already exists, so the names in the data
        // rows must stay different from those the other tests write into the shared folder.
        if (kind == QLatin1String("fifo"))
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        else if (kind == QLatin1String("device"))
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
        else
            QVERIFY(QDir().mkpath(path));
        const QDateTime now = PortariaFixture::todayAt(6, 0);
        const qint64 key = db().movement({.plate = QStringLiteral("FOT0002"), .arrival = now, .entry = now});
        auto list = PortariaFixture::openList();
        seam().choosePicture(path);
        // Starts as true, the wrong answer, so that the check for an empty box fails if the screen
        // never opened.
        bool shown = true;
        alter(*list, QStringLiteral("FOT0002"), [&](TF_PortariaDetalhe &d) {
            QTest::mouseDClick(d.Foto, Qt::LeftButton);
            shown = !d.Foto->isEmpty();
        });
        // The message carries the bare name and not the full path, and it is the same for a FIFO,
        // a device and a folder.
        QCOMPARE(texts(seam()), QStringLiteral("\"%1\" não é um arquivo comum (é uma pasta, um dispositivo ou um "
                                               "pipe). A foto não foi gravada.")
                                    .arg(name));
        QVERIFY(!shown);
        const auto stored = GatehouseDb::open(MovementStatements::leFoto(),
                                              {{QStringLiteral("SEQUENCIAL_CONTROLE_VEICULO"), double(key)}});
        QVERIFY(stored->fieldByName(QStringLiteral("FOTO")).isNull());
    }

    // The picture dialog's first entry takes every picture the photograph does, in either
    // case, and the next opening starts in the folder of the picture chosen last.
    void pictureDialogOffersEveryKindFromTheLastFolder()
    {
        const QDateTime now = PortariaFixture::todayAt(6, 0);
        db().movement({.plate = QStringLiteral("FOT0001"), .arrival = now, .entry = now});
        auto list = PortariaFixture::openList();
        // A folder of its own, apart from the one the other tests use, so that seeing it in the
        // second request can only come from the picture chosen in the first.
        QTemporaryDir elsewhere;
        seam().choosePicture(writeFile(elsewhere, QStringLiteral("portao.jpeg"), pictureBytes("JPEG")));
        seam().choosePicture(QString()); // the second opening is cancelled
        alter(*list, QStringLiteral("FOT0001"), [&](TF_PortariaDetalhe &d) {
            QTest::mouseDClick(d.Foto, Qt::LeftButton);
            QTest::mouseDClick(d.Foto, Qt::LeftButton);
        });
        // The cancelled opening is recorded as well, which gives access to the folder it would
        // have started in.
        QCOMPARE(seam().pictureRequests().size(), 2);
        // Dialog filters are separated by ";;", so this keeps the first entry, the one offered
        // when the dialog opens.
        const QString first = seam().pictureRequests().first().filter.section(QStringLiteral(";;"), 0, 0);
        // Takes what follows the first "(", drops the closing bracket and splits at the blanks:
        // "Name (*.bmp *.BMP)" gives "*.bmp" and "*.BMP". A label with a bracket of its own, or
        // text after the last one, would break this.
        const QStringList patterns = first.section(QLatin1Char('('), 1).chopped(1).split(QLatin1Char(' '));
        for (const char *name : {"a.bmp", "A.BMP", "b.jpg", "B.JPG", "c.jpeg", "C.JPEG"}) {
            // Matched with regard to case, as a case-sensitive file system does it: "*.bmp" does
            // not offer "A.BMP", so the filter has to list both spellings.
            const bool offered = std::any_of(patterns.begin(), patterns.end(), [&](const QString &pattern) {
                return QRegularExpression::fromWildcard(pattern, Qt::CaseSensitive)
                    .match(QLatin1String(name))
                    .hasMatch();
            });
            QVERIFY2(offered, qPrintable(first + QStringLiteral(" leaves out ") + QLatin1String(name)));
        }
        QCOMPARE(seam().pictureRequests().at(1).folder, QDir(elsewhere.path()).absolutePath());
    }

    // The popup's "&Exclui" takes the photograph away at once.
    void removingThePhotograph()
    {
        const QDateTime now = PortariaFixture::todayAt(6, 0);
        db().movement({.plate = QStringLiteral("FOT0001"),
                       .arrival = now,
                       .entry = now,
                       .photo = pictureBytes("BMP"),
                       .photoFile = QStringLiteral("f.bmp")});
        auto list = PortariaFixture::openList();
        bool shownBefore = false, emptyAfter = false;
        alter(*list, QStringLiteral("FOT0001"), [&](TF_PortariaDetalhe &d) {
            shownBefore = !d.Foto->isEmpty();
            d.Foto->setFocus();
            // Triggers the entry directly instead of opening the popup. The box is read on the
            // next line, with no save in between, so the removal must take effect within this
            // call.
            d.Exclui1->trigger();
            emptyAfter = d.Foto->isEmpty();
        });
        QVERIFY(shownBefore);
        QVERIFY(emptyAfter);
        // Ctrl+S is never pressed here, so the empty column shows that the removal was written by
        // itself.
        QCOMPARE(storedCount(QStringLiteral("foto is not null")), 0.0);
    }

    // A movement with a weighing, or with all three dates, opens with its vehicle locked; a
    // stored photograph that does not decode shows an empty box and the lock still holds.
    void vehicleLockAndAnUndecodablePhotograph_data()
    {
        // The expected lock follows from the other two columns: either a weighing or an exit is
        // enough, and only the row with neither leaves the vehicle open.
        QTest::addColumn<bool>("weighing");
        QTest::addColumn<bool>("exit");
        QTest::addColumn<bool>("locked");
        QTest::newRow("weighing") << true << false << true;
        QTest::newRow("all three dates") << false << true << true;
        QTest::newRow("pending, no weighing") << false << false << false;
    }

    void vehicleLockAndAnUndecodablePhotograph()
    {
        QFETCH(bool, weighing);
        QFETCH(bool, exit);
        QFETCH(bool, locked);
        const QDateTime now = PortariaFixture::todayAt(6, 0);
        // The exit is 60 seconds after the entry when wanted and otherwise an invalid QDateTime,
        // meaning no exit. The photograph is stored past the screen's checks, the only way here to
        // get undecodable bytes under a JPEG name.
        const qint64 key = db().movement({.plate = QStringLiteral("LOC0001"),
                                          .arrival = now,
                                          .entry = now,
                                          .exit = exit ? now.addSecs(60) : QDateTime(),
                                          .photo = QByteArray("broken"),
                                          .photoFile = QStringLiteral("x.jpg")});
        if (weighing)
            db().weighing({.id = 77, .movement = key, .at = now});
        auto list = PortariaFixture::openList();
        // A tab bar picks the tab by the position of the click, hence the centre of tab 1, the
        // second one. This must happen before the movement is looked for, as the search goes
        // through the rows listed at that time.
        QTest::mouseClick(list->TagPrincipal, Qt::LeftButton, {}, list->TagPrincipal->tabRect(1).center());
        // Each flag for the vehicle starts opposite to the locked state, so a lock is only seen if
        // the lambda read it from the screen.
        bool vehicleEnabled = true, buttonEnabled = true, plateReadOnly = false, photoEmpty = false;
        alter(*list, QStringLiteral("LOC0001"), [&](TF_PortariaDetalhe &d) {
            vehicleEnabled = d.edtVeiculo->isEnabled();
            buttonEnabled = d.btnVeiculo->isEnabled();
            plateReadOnly = d.edtPlacaVeiculo->isReadOnly();
            photoEmpty = d.Foto->isEmpty();
        });
        QCOMPARE(vehicleEnabled, !locked);
        QCOMPARE(buttonEnabled, !locked);
        // The movement names no vehicle, so a read-only plate here comes from the lock and not
        // from a fleet vehicle found for it.
        QCOMPARE(plateReadOnly, locked);
        QVERIFY(photoEmpty);
        // Opening with a broken photograph must be silent; the empty box is the only sign of it.
        QCOMPARE(texts(seam()), QString());
    }

    // Tab walks the writable fields in one order whatever the vehicle: the plate of a fleet
    // vehicle and a locked vehicle are passed over, never stopped on, so every field after
    // them is the same number of Tabs away.
    void tabWalksTheWritableFields_data()
    {
        QTest::addColumn<QString>("plate");
        QTest::addColumn<qint64>("vehicle"); // 0: outside the fleet
        QTest::addColumn<bool>("weighing");
        QTest::addColumn<QStringList>("before"); // the writable fields ahead of "Placa Cavalo"
        // A plate from outside the fleet can still be corrected, so both plate and vehicle are
        // stops. With a fleet vehicle the plate is passed over, and with a weighing both are,
        // which gives cycles of 12, 11 and 10 fields.
        QTest::newRow("outside the fleet")
            << "XYZ9999" << qint64(0) << false << QStringList{"edtPlacaVeiculo", "edtVeiculo"};
        QTest::newRow("fleet vehicle") << "ABC1234" << qint64(10) << false << QStringList{"edtVeiculo"};
        QTest::newRow("locked by a weighing") << "ABC1234" << qint64(10) << true << QStringList{};
    }

    void tabWalksTheWritableFields()
    {
        QFETCH(QString, plate);
        QFETCH(qint64, vehicle);
        QFETCH(bool, weighing);
        QFETCH(QStringList, before);
        const QDateTime now = PortariaFixture::todayAt(6, 0);
        // Vehicle 0 is only the table's way of saying none: it is turned into an absent value, as
        // no vehicle 0 is registered.
        const qint64 key = db().movement(
            {.plate = plate, .vehicle = vehicle ? std::optional(vehicle) : std::nullopt, .arrival = now, .entry = now});
        if (weighing)
            db().weighing({.id = 77, .movement = key, .at = now});
        auto list = PortariaFixture::openList();
        QTest::mouseClick(list->TagPrincipal, Qt::LeftButton, {}, list->TagPrincipal->tabRect(1).center());
        QStringList walked;
        alter(*list, plate, [&](TF_PortariaDetalhe &d) {
            // Starts on the last field of the expected cycle, so the first Tab must land on the
            // first one.
            d.edtPlacaCavalo->setFocus(Qt::MouseFocusReason);
            // 14 steps go beyond the longest cycle of 12 fields, so the walk wraps round in every
            // row and would show a stop that is skipped or added at the turn. The loop ends early
            // if nothing has the focus.
            for (int i = 0; i < 14 && d.focusWidget(); ++i) {
                QTest::keyClick(d.focusWidget(), Qt::Key_Tab);
                // A lost focus is noted as an empty name, which makes the comparison fail at the
                // step where it happened.
                walked << (d.focusWidget() ? d.focusWidget()->objectName() : QString());
            }
        });
        // The driver's name is among the stops because this movement has no registered driver;
        // with one it is read-only and passed over, as the next test shows.
        const QStringList cycle = QStringList{"AdrockDBDateTimeEdit1", "DBEdit6", "edtDataEntrada",
                                              "AdrockDBDateTimeEdit2", "DBEdit5", "edtMotorista",
                                              "edtNomeMotorista",      "DBEdit3", "DBMemo1"} +
                                  before + QStringList{"edtPlacaCavalo"};
        // The cycle laid twice has at least 20 names, enough to cut 14 from it whatever the row.
        QCOMPARE(walked, (cycle + cycle).mid(0, 14));
        QCOMPARE(texts(seam()), QString());
    }

    // A registered driver fills in the name and makes it read-only: Tab and Enter from the
    // driver's code go on to the destination and Shift+Tab comes back over the name. A click
    // still puts the cursor in the name, for copying it; a character typed there is refused
    // with a beep instead of vanishing.
    void keysPassOverTheRegisteredDriversName_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Tab") << int(Qt::Key_Tab);
        QTest::newRow("Enter") << int(Qt::Key_Return);
    }

    void keysPassOverTheRegisteredDriversName()
    {
        QFETCH(int, key);
        auto list = PortariaFixture::openList();
        QString afterCode, afterBacktab, nameAfterTyping;
        bool nameReadOnly = false, clickFocuses = false;
        int beeps = -1;
        PortariaFixture::whileDetailShown(*list, [&](TF_PortariaDetalhe &d) {
            // Needed first: accepting a driver stores the movement, and without a plate that would
            // be refused and the name not settled.
            PortariaFixture::typeInto(d.edtPlacaVeiculo, QStringLiteral("XYZ9999"));
            // The final false leaves the cursor in the code, so that the key of the data row is
            // what leaves it and starts the driver check.
            PortariaFixture::typeInto(d.edtMotorista, QStringLiteral("502"), false);
            QTest::keyClick(d.edtMotorista, Qt::Key(key));
            nameReadOnly = d.edtNomeMotorista->isReadOnly();
            afterCode = d.focusWidget()->objectName();
            // Sent to whichever control has the focus now. Going back must skip the read-only name
            // just as going forward did, and end on the driver's code.
            QTest::keyClick(d.focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
            afterBacktab = d.focusWidget()->objectName();
            QTest::mouseClick(d.edtNomeMotorista, Qt::LeftButton);
            clickFocuses = d.edtNomeMotorista->hasFocus();
            // The seam counts beeps from the start of the test, so the difference isolates the one
            // caused by the letter typed below.
            const int beepsBefore = seam().beeps();
            QTest::keyClicks(d.edtNomeMotorista, QStringLiteral("x"));
            beeps = seam().beeps() - beepsBefore;
            nameAfterTyping = d.edtNomeMotorista->text();
            seam().answer(kui::mrNo);
            PortariaFixture::press(Qt::Key_Escape);
        });
        list->B_Novo->click();
        QVERIFY(nameReadOnly);
        QCOMPARE(afterCode, QStringLiteral("DBEdit3"));
        QCOMPARE(afterBacktab, QStringLiteral("edtMotorista"));
        QVERIFY(clickFocuses);
        QCOMPARE(beeps, 1);
        QCOMPARE(nameAfterTyping, QStringLiteral("PEDRO SEM FOTO"));
    }

    // The plate edits take letters, digits, blanks and hyphens, in upper case: any other
    // character typed is refused with a beep. They take no more characters than the column
    // holds, so the save never meets a value too long for it.
    void plateEditsTakeOnlyWhatAPlateHolds_data()
    {
        QTest::addColumn<bool>("tractor");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("beeps");
        QTest::newRow("lower case, a hyphen and a blank") << false << "klm-4b 56"
                                                          << "KLM-4B 56" << 0;
        // Five characters are refused, "@", ".", "_", "ç" and "/", with one beep each; the letters
        // and digits around them remain as "ABC123". The "ç" shows that a letter outside A to Z
        // does not count as one.
        QTest::newRow("other characters") << false << "a@b.c_1ç2/3"
                                          << "ABC123" << 5;
        // Eleven characters of which the first ten stay. Characters over the length are dropped
        // without a beep, unlike forbidden ones.
        QTest::newRow("longer than the column") << false << "ABCD-123456"
                                                << "ABCD-12345" << 0;
        // Both rules at once: the dot is refused with a beep and takes up no room, then "XYZ-1234
        // 99" is cut from eleven to ten characters in silence.
        QTest::newRow("tractor plate") << true << "xy.z-1234 99"
                                       << "XYZ-1234 9" << 1;
    }

    void plateEditsTakeOnlyWhatAPlateHolds()
    {
        QFETCH(bool, tractor);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(int, beeps);
        auto list = PortariaFixture::openList();
        QString text;
        int heard = 0;
        PortariaFixture::whileDetailShown(*list, [&](TF_PortariaDetalhe &d) {
            kui::DbEdit *edit = tractor ? d.edtPlacaCavalo : d.edtPlacaVeiculo;
            const int before = seam().beeps();
            // The cursor stays in the edit, so the text and the beeps are read before any plate
            // check could empty the field or raise a message.
            PortariaFixture::typeInto(edit, typed, false);
            text = edit->text();
            heard = seam().beeps() - before;
            seam().answer(kui::mrNo);
            PortariaFixture::press(Qt::Key_Escape);
        });
        list->B_Novo->click();
        QCOMPARE(text, shown);
        QCOMPARE(heard, beeps);
    }

    // A plate neither in the old Brazilian format nor in the Mercosul one is asked about
    // before it is stored, with "Não" as the default; one that fits never is, and neither is
    // a foreign plate already stored and saved again.
    void foreignPlatesAreConfirmed_data()
    {
        QTest::addColumn<QString>("plate");
        QTest::addColumn<bool>("stored"); // a movement of that plate stored before
        // The button given to the question; 0 queues no answer, for the rows in which nothing may
        // be asked.
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<double>("count");
        // The hyphen does not count against the format: three letters and four digits remain.
        QTest::newRow("old Brazilian format, with a hyphen") << "XYZ-9999" << false << 0 << false << 1.0;
        QTest::newRow("Mercosul format") << "KLM4B56" << false << 0 << false << 1.0;
        QTest::newRow("foreign, confirmed") << "AB 123 CD" << false << int(kui::mrYes) << true << 1.0;
        QTest::newRow("foreign, not confirmed") << "AB 123 CD" << false << int(kui::mrNo) << true << 0.0;
        // Three letters but only three digits fit neither format, so even a likely slip in a
        // Brazilian plate is asked about.
        QTest::newRow("too few digits") << "ABC123" << false << int(kui::mrNo) << true << 0.0;
        QTest::newRow("foreign, stored before") << "AB 123 CD" << true << 0 << false << 1.0;
    }

    void foreignPlatesAreConfirmed()
    {
        QFETCH(QString, plate);
        QFETCH(bool, stored);
        QFETCH(int, answer);
        QFETCH(bool, asked);
        QFETCH(double, count);
        const QDateTime now = PortariaFixture::todayAt(6, 0);
        if (stored)
            db().movement({.plate = plate, .arrival = now, .entry = now});
        auto list = PortariaFixture::openList();
        bool closed = false, plateFocused = false;
        // One lambda serves both ways in: the alter button for a movement stored before, and
        // "&Novo" for the rest.
        const auto act = [&](TF_PortariaDetalhe &d) {
            // A stored plate is left untouched, which is the case under test: saving the movement
            // again must not ask about it.
            if (!stored)
                PortariaFixture::typeInto(d.edtPlacaVeiculo, plate);
            // Gives the stored movement a change to save, and marks the row: the final count looks
            // for this destination, so it tells a save that went through from a row that was
            // merely there before.
            PortariaFixture::typeInto(d.DBEdit3, QStringLiteral("porto"));
            if (answer)
                seam().answer(answer);
            PortariaFixture::press(Qt::CTRL | Qt::Key_S);
            closed = !d.isVisible();
            plateFocused = d.edtPlacaVeiculo->hasFocus();
            // "Não" stops the save and leaves the screen up, so it is left with Esc and a second
            // queued answer. Both flags are read above, before this changes them.
            if (!closed) {
                seam().answer(kui::mrNo);
                PortariaFixture::press(Qt::Key_Escape);
            }
        };
        if (stored) {
            alter(*list, plate, act);
        } else {
            PortariaFixture::whileDetailShown(*list, act);
            list->B_Novo->click();
        }
        const QString question = QStringLiteral("A placa %1 não está no formato brasileiro (AAA9999) nem no do "
                                                "Mercosul (AAA9A99). Confirma a placa assim mesmo?")
                                     .arg(plate);
        const auto &messages = seam().messages();
        // Compares two truths, so it fails both when an expected question is absent and when one
        // is asked for a plate that fits.
        QCOMPARE(!messages.isEmpty() && messages.first().text == question, asked);
        if (asked)
            QCOMPARE(messages.first().defaultButton, int(kui::mbNo));
        QCOMPARE(closed, count == 1.0);
        // After a refusal the cursor must be back in the plate, ready for the correction.
        if (!closed)
            QVERIFY(plateFocused);
        QCOMPARE(storedCount(QStringLiteral("destino = 'PORTO'")), count);
    }

    // A movement whose vehicle is locked opens with the focus on its read-only plate, the
    // only place the show step can put it first: typing there is heard, and the plate stays.
    void typingOnTheLockedPlateBeeps()
    {
        const QDateTime now = PortariaFixture::todayAt(6, 0);
        const qint64 key =
            db().movement({.plate = QStringLiteral("ABC1234"), .vehicle = 10, .arrival = now, .entry = now});
        // The weighing is what locks the vehicle, and with it the plate.
        db().weighing({.id = 77, .movement = key, .at = now});
        auto list = PortariaFixture::openList();
        QTest::mouseClick(list->TagPrincipal, Qt::LeftButton, {}, list->TagPrincipal->tabRect(1).center());
        bool plateFocused = false;
        QString plate;
        alter(*list, QStringLiteral("ABC1234"), [&](TF_PortariaDetalhe &d) {
            // Both conditions in one flag: the focus must be on the plate, and the plate must be
            // read-only, or the beep below would prove nothing about a locked field.
            plateFocused = d.edtPlacaVeiculo->hasFocus() && d.edtPlacaVeiculo->isReadOnly();
            QTest::keyClicks(d.edtPlacaVeiculo, QStringLiteral("X"));
            plate = d.edtPlacaVeiculo->text();
        });
        QVERIFY(plateFocused);
        QCOMPARE(seam().beeps(), 1);
        QCOMPARE(plate, QStringLiteral("ABC1234"));
        QCOMPARE(texts(seam()), QString());
    }

    // F3 in the vehicle code opens the look-up of active fleet vehicles; the one confirmed
    // goes through the vehicle check.
    void f3LooksUpTheVehicle()
    {
        auto list = PortariaFixture::openList();
        QStringList offered;
        double code = 0;
        QString plate;
        PortariaFixture::whileDetailShown(*list, [&](TF_PortariaDetalhe &d) {
            // Set up before F3, because the key press opens a modal look-up and returns only when
            // it has closed. The timer fires inside the look-up's own event loop and works it from
            // there.
            QTimer::singleShot(0, [&] {
                auto *lookup = qobject_cast<TF_PesquisaGlobal5 *>(QApplication::activeModalWidget());
                if (!lookup) {
                    qWarning("no lookup dialog");
                    return;
                }
                kdb::Query &rows = *lookup->Query;
                // A full pass to collect the plates on offer, from the third column; the first
                // column holds the vehicle code used below.
                for (rows.first(); !rows.eof(); rows.next())
                    offered << rows.field(2).asString();
                // A second pass from the start that stops on vehicle 10, since OK takes the row
                // the query stands on. The first pass has left the query at its end.
                for (rows.first(); !rows.eof() && rows.field(0).asInteger() != 10;)
                    rows.next();
                lookup->B_OK->click();
            });
            d.edtVeiculo->setFocus(Qt::MouseFocusReason);
            QTest::keyClick(d.edtVeiculo, Qt::Key_F3);
            code = d.MainTable->fieldByName(QStringLiteral("CODIGO_VEICULO")).asFloat();
            plate = d.MainTable->fieldByName(QStringLiteral("PLACA_VEICULO")).asString();
        });
        list->B_Novo->click();
        // The order of the look-up is not under test, so the plates are sorted before the
        // comparison.
        offered.sort();
        // The inactive and the written-off vehicle are left out. The blocked one is offered,
        // although the vehicle check refuses it when it is chosen for a movement.
        QCOMPARE(offered, (QStringList{QStringLiteral("ABC1234"), QStringLiteral("BLQ0003")}));
        QCOMPARE(code, 10.0);
        QCOMPARE(plate, QStringLiteral("ABC1234"));
    }

    void typedOdometer_data()
    {
        // The text before typing shows the stored 1200 in the row's language. An empty last column
        // means the number is accepted; otherwise it is the refusal expected, and the stored value
        // stays 1200.
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("before");
        QTest::addColumn<double>("stored");
        QTest::addColumn<QString>("shown");
        const int pt = kui::TranslationDispatcher::Portuguese;
        const QString arrival = QStringLiteral("KM_CHEGADA");
        // The dot groups thousands here: read as a decimal point, 513.970 would be stored as
        // 513.97, a thousand times too small.
        QTest::newRow("thousands separator") << pt << arrival << "513.970"
                                             << "1.200,0" << 513970.0 << "";
        // Neither group after a dot has three digits, so this is no number in Portuguese notation
        // and must not be guessed at.
        QTest::newRow("malformed") << pt << arrival << "1.2.3"
                                   << "1.200,0" << 1200.0
                                   << "\"1.2.3\" não é um número válido. Separe os milhares com \".\" e os decimais "
                                      "com \",\".";
        // The separators trade places: comma for thousands and dot for decimals, so the same 1200
        // reads "1,200.0" before typing.
        QTest::newRow("English separators") << int(kui::TranslationDispatcher::English) << arrival << "513,970.5"
                                            << "1,200.0" << 513970.5 << "";
        // A dot followed by two digits is neither a full group of thousands nor a decimal part, as
        // Spanish uses the comma for that. Taking it as 1.23 or as 123 would both be wrong.
        QTest::newRow("Spanish short group") << int(kui::TranslationDispatcher::Spanish) << arrival << "1.23"
                                             << "1.200,0" << 1200.0
                                             << "\"1.23\" no es un número válido. Separe los miles con \".\" y los "
                                                "decimales con \",\".";
        // No listed row has an exit odometer: the column is a number all the same.
        QTest::newRow("a column empty in every row") << pt << QStringLiteral("KM_SAIDA") << "1.250,5"
                                                     << "" << 1250.5 << "";
    }

    // The arrival odometer typed as the screen shows it, with the thousands separator, and
    // saved: stored as typed, never a thousand times smaller. A malformed number is refused
    // with a word, kept in the box, and the save stores nothing. Each language reads with the
    // separators it shows, and refuses in its own words.
    void typedOdometer()
    {
        QFETCH(int, language);
        QFETCH(QString, column);
        QFETCH(QString, typed);
        QFETCH(QString, before);
        QFETCH(double, stored);
        QFETCH(QString, shown);
        const QDateTime now = PortariaFixture::todayAt(6, 0);
        const qint64 key =
            db().movement({.plate = QStringLiteral("KMS0001"), .arrival = now, .entry = now, .kmArrival = 1200});
        auto list = PortariaFixture::openList();
        QString kept;
        bool closed = false;
        alter(*list, QStringLiteral("KMS0001"), [&](TF_PortariaDetalhe &d) {
            // Switched while the screen is up, as the host may.
            kui::TranslationDispatcher::instance().setActiveLanguage(language);
            kui::DbEdit *edit = column == QLatin1String("KM_SAIDA") ? d.DBEdit5 : d.DBEdit6;
            // Read right after the switch of language, so the number already on screen must have
            // been formatted again without the movement being reopened.
            QCOMPARE(edit->text(), before);
            // The edit is not left before Ctrl+S, so the save itself has to read and check the
            // text still being typed.
            PortariaFixture::typeInto(edit, typed, false);
            PortariaFixture::press(Qt::CTRL | Qt::Key_S);
            // Read after the save was tried: a refused number must stay as typed, for the user to
            // correct, and not fall back to the old value.
            kept = edit->text();
            closed = !d.isVisible();
        });
        QCOMPARE(texts(seam()), shown);
        QCOMPARE(closed, shown.isEmpty());
        if (!closed)
            QCOMPARE(kept, typed);
        // A column name cannot be a bound parameter, so it is joined into the statement; it comes
        // from the two names in the data rows. The key is bound. The value is read from the table
        // and not from the screen.
        QCOMPARE(PortariaFixture::scalar(QStringLiteral("select ") + column +
                                             QStringLiteral(" from kervo_pec.controle_veiculo"
                                                            " where sequencial_controle_veiculo = :k"),
                                         {{QStringLiteral("k"), double(key)}})
                     .toDouble(),
                 stored);
    }

    // Without the right to alter, a movement opens view-only: the driver is looked up and
    // shown, but neither the driver check nor the photograph writes anything.
    void viewOnlyWritesNothing()
    {
        const QDateTime now = PortariaFixture::todayAt(6, 0);
        const qint64 key = db().movement({.plate = QStringLiteral("VER0001"), .arrival = now, .entry = now});
        // Set before the list is opened, so the screen comes up without the right already in
        // force.
        PortariaFixture::setRight("UPDATE", 1);
        auto list = PortariaFixture::openList();
        // A valid picture is queued although it must never be asked for. Should the dialog open
        // after all, there would be something to store, and both checks below would notice.
        seam().choosePicture(writeFile(m_files, QStringLiteral("v.bmp"), pictureBytes("BMP")));
        QString name;
        bool locked = false;
        alter(*list, QStringLiteral("VER0001"), [&](TF_PortariaDetalhe &d) {
            locked = !d.B_Grava->isEnabled();
            // The driver has a photograph, so accepting him on a writable movement would store
            // both his code and the picture at once. Here only the name may appear.
            PortariaFixture::typeInto(d.edtMotorista, QStringLiteral("501"));
            name = d.edtNomeMotorista->text();
            QTest::mouseDClick(d.Foto, Qt::LeftButton);
        });
        QVERIFY(locked);
        QCOMPARE(name, QStringLiteral("JOÃO DA SILVA"));
        // The double-click must not even open the dialog, which is stricter than refusing the
        // picture afterwards.
        QCOMPARE(seam().pictureRequests().size(), 0);
        // Expects one row rather than none: the movement must still be there, with driver and
        // photograph both empty.
        QCOMPARE(storedCount(
                     QStringLiteral("sequencial_controle_veiculo = :k and codigo_motorista is null and foto is null"),
                     {{QStringLiteral("k"), double(key)}}),
                 1.0);
    }
};

// Supplies main with an application object for the widgets. As the class with Q_OBJECT is declared
// in a source file and not in a header, the moc output has to be included after it, or the test
// would not link.
QTEST_MAIN(TestPortariaDetail)
#include "tst_portaria_detail.moc"
