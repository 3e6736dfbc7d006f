// The photograph taken with the gate's camera in the detail screen, with a camera made of
// picture files as the installation settings name it: the still reaches the movement as a
// JPEG stored like a picture file; a failing camera or a cancel stores nothing; without a
// camera the button and the popup entry are off and say why.
#include "PortariaFixture.h"
#include "tests/support/Pictures.h"

#include "camera/CameraDialog.h"
#include "gatehouse/MovementPhoto.h"
#include "gatehouse/MovementStatements.h"
#include "vision/PlateReading.h"

#include "db/EnterpriseRole.h"
#include "ui/DbEdit.h"
#include "ui/PictureBox.h"
#include "ui/PopupMenu.h"
#include "ui/SpeedButton.h"

#include <QAction>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <functional>

namespace {

QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    QString path = dir.filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        return {};
    return path;
}

// Runs act once the camera dialog is up over the screen, then waits for the dialog to close;
// a dialog left open is cancelled, so a failed check never hangs the modal loop. The dialog
// is looked for without blocking: the screen may run events of its own before it opens.
void whileCameraShown(QWidget &screen, const std::function<void(kcam::CameraDialog &)> &act)
{
    auto *poll = new QTimer(&screen);
    poll->setInterval(10);
    QElapsedTimer waited;
    waited.start();
    QObject::connect(poll, &QTimer::timeout, [poll, waited, act] {
        QPointer<kcam::CameraDialog> dialog = qobject_cast<kcam::CameraDialog *>(QApplication::activeModalWidget());
        if (!dialog && waited.elapsed() < 10000)
            return;
        poll->stop();
        poll->deleteLater();
        if (!dialog) {
            qWarning("the camera dialog is not shown");
            return;
        }
        dialog->setTimeout(2000);
        act(*dialog);
        if (!QTest::qWaitFor([&] { return !dialog || !dialog->isVisible(); }) && dialog)
            dialog->reject();
    });
    poll->start();
}

// How the operator asks for the camera.
void askForTheCamera(TF_PortariaDetalhe &d, const QString &how)
{
    if (how == QLatin1String("button")) {
        QTest::mouseClick(d.btnCamera, Qt::LeftButton);
    } else if (how == QLatin1String("F9")) {
        // Through the window, as the system delivers keys: short-cuts are matched there.
        QTest::keyClick(d.windowHandle(), Qt::Key_F9);
    } else {
        // The photo's popup entry, from its short-cut where the photo has the focus.
        d.Foto->setFocus(Qt::MouseFocusReason);
        PortariaFixture::press(QKeyCombination(Qt::Key_F9));
    }
}

} // namespace

class TestPortariaCamera : public QObject
{
    Q_OBJECT

    std::unique_ptr<PortariaFixture> m_gate;
    QTemporaryDir m_files;

    TestEnterprise &db() { return m_gate->db.fixture(); }

    // The connection again, its parameters carrying these camera lines of the installation
    // settings.
    void setCamera(const QString &lines)
    {
        kdb::Database &connection = m_gate->db.database();
        connection.close();
        connection.setParams(db().logOnParams() + lines.split(QLatin1Char('\n'), Qt::SkipEmptyParts));
        connection.open();
        QString rolePassword = db().rolePassword();
        kdb::enableEnterpriseRole(connection, rolePassword);
        PortariaFixture::setCompany(1);
    }

    // Opens the movement of that plate in the detail screen and runs act there.
    void alter(TF_Portaria &list, const QString &plate, const std::function<void(TF_PortariaDetalhe &)> &act)
    {
        kdb::Query &rows = list.MainTable;
        for (rows.first(); !rows.eof(); rows.next()) {
            if (rows.fieldByName(QStringLiteral("PLACA_VEICULO")).asString() == plate)
                break;
        }
        QVERIFY2(!rows.eof(), qPrintable(plate));
        PortariaFixture::whileDetailShown(list, act);
        list.B_Altera->click();
    }

    static std::unique_ptr<kdb::Query> storedPhoto(qint64 key)
    {
        return GatehouseDb::open(MovementStatements::leFoto(),
                                 {{QStringLiteral("SEQUENCIAL_CONTROLE_VEICULO"), double(key)}});
    }

private slots:
    void initTestCase() { KERVO_REQUIRE_TEST_DATABASE(); }
    void init() { m_gate = std::make_unique<PortariaFixture>(); }
    void cleanup() { m_gate.reset(); }

    // The still, taken by the button, F9 or the photo's popup entry, is stored as a JPEG no
    // wider than the settings allow, under a name the photograph's rules read back as JPEG,
    // and shown; the settings' quality and width hold.
    void photographFromTheCamera_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QSize>("seen");
        QTest::addColumn<QString>("settings");
        QTest::addColumn<int>("width");
        QTest::newRow("button, defaults") << "button" << QSize(1920, 1080) << "" << 1280;
        QTest::newRow("F9, a narrower camera") << "F9" << QSize(800, 600) << "" << 800;
        QTest::newRow("popup entry, width and quality set")
            << "menu" << QSize(1920, 1080) << "CAMERA WIDTH=640\nCAMERA QUALITY=50" << 640;
    }

    void photographFromTheCamera()
    {
        QFETCH(QString, how);
        QFETCH(QSize, seen);
        QFETCH(QString, settings);
        QFETCH(int, width);
        const QString picture =
            writeFile(m_files, QStringLiteral("portao.jpg"), encodedPicture(gateScene(seen), "JPEG"));
        setCamera(QStringLiteral("CAMERA=imagem:") + picture + QLatin1Char('\n') + settings);
        const QDateTime now = PortariaFixture::todayAt(6, 0);
        const qint64 key = db().movement({.plate = QStringLiteral("CAM0001"), .arrival = now, .entry = now});
        auto list = PortariaFixture::openList();
        bool shown = false;
        alter(*list, QStringLiteral("CAM0001"), [&](TF_PortariaDetalhe &d) {
            QVERIFY(d.btnCamera->isEnabled());
            whileCameraShown(d, [](kcam::CameraDialog &camera) {
                QVERIFY(QTest::qWaitFor([&] { return camera.canCapture(); }));
                QTest::keyClick(&camera, Qt::Key_Space);
            });
            askForTheCamera(d, how);
            shown = !d.Foto->isEmpty();
        });
        QCOMPARE(m_gate->seam.messages().size(), 0);
        QVERIFY(shown);
        const auto stored = storedPhoto(key);
        const QByteArray bytes = stored->fieldByName(QStringLiteral("FOTO")).asBytes();
        const QString name = stored->fieldByName(QStringLiteral("NOME_ARQUIVO_FOTO")).asString();
        QVERIFY2(QRegularExpression(QStringLiteral("^camera_\\d{8}_\\d{6}\\.jpg$")).match(name).hasMatch(),
                 qPrintable(name));
        QVERIFY(name.size() <= 30);
        QVERIFY(bytes.startsWith("\xFF\xD8\xFF"));
        QVERIFY(bytes.size() <= maxMovementPhotoBytes);
        const QImage back = decodeMovementPhoto(bytes, name);
        QCOMPARE(back.width(), width);
        QCOMPARE(back.height(), seen.height() * width / seen.width());
    }

    // How sure a plate read from a photograph must be to be offered comes from the
    // installation settings, in percent; a value that does not read keeps the default.
    void plateThresholdFromTheSettings_data()
    {
        QTest::addColumn<QString>("settings");
        QTest::addColumn<double>("threshold");
        QTest::newRow("none") << "" << kvis::defaultPlateThreshold;
        QTest::newRow("75") << "PLACA CONFIANCA=75" << 0.75;
        QTest::newRow("100") << "PLACA CONFIANCA=100" << 1.0;
        QTest::newRow("0") << "PLACA CONFIANCA=0" << kvis::defaultPlateThreshold;
        QTest::newRow("too high") << "PLACA CONFIANCA=101" << kvis::defaultPlateThreshold;
        QTest::newRow("a fraction") << "PLACA CONFIANCA=0.8" << kvis::defaultPlateThreshold;
    }

    void plateThresholdFromTheSettings()
    {
        QFETCH(QString, settings);
        QFETCH(double, threshold);
        setCamera(settings);
        const QDateTime now = PortariaFixture::todayAt(6, 0);
        db().movement({.plate = QStringLiteral("CAM0003"), .arrival = now, .entry = now});
        auto list = PortariaFixture::openList();
        double read = -1;
        alter(*list, QStringLiteral("CAM0003"), [&](TF_PortariaDetalhe &d) { read = d.plateReadingThreshold; });
        QCOMPARE(read, threshold);
    }

    // A new movement is stored first, as for a picture file, and then takes the photograph;
    // "&Grava" keeps both.
    void photographOfANewMovement()
    {
        setCamera(QStringLiteral("CAMERA=imagem:") +
                  writeFile(m_files, QStringLiteral("novo.jpg"), encodedPicture(gateScene({640, 480}), "JPEG")));
        auto list = PortariaFixture::openList();
        bool shown = false;
        PortariaFixture::whileDetailShown(*list, [&](TF_PortariaDetalhe &d) {
            PortariaFixture::typeInto(d.edtPlacaVeiculo, QStringLiteral("NOV0001"));
            whileCameraShown(d, [](kcam::CameraDialog &camera) {
                QVERIFY(QTest::qWaitFor([&] { return camera.canCapture(); }));
                QTest::keyClick(&camera, Qt::Key_Return);
            });
            askForTheCamera(d, QStringLiteral("F9"));
            shown = !d.Foto->isEmpty();
            // The screen is active again once the camera's dialog has gone.
            QApplication::setActiveWindow(&d);
            d.DBEdit3->setFocus(Qt::MouseFocusReason);
            PortariaFixture::press(Qt::CTRL | Qt::Key_S);
        });
        list->B_Novo->click();
        QVERIFY(shown);
        QCOMPARE(m_gate->seam.messages().size(), 0);
        QCOMPARE(PortariaFixture::scalar(QStringLiteral("select count(*) from kervo_pec.controle_veiculo"
                                                        " where placa_veiculo = 'NOV0001' and foto is not null"))
                     .toDouble(),
                 1.0);
    }

    // A camera that fails, before or at the still, says why in its dialog; neither then nor
    // on a cancel is anything stored, and the screen goes on.
    void nothingStoredWithoutAPicture_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("said");
        QTest::newRow("not a picture") << "broken"
                                       << "da câmera não pôde ser lida";
        QTest::newRow("gone before the still") << "gone"
                                               << "da câmera não existe mais";
        QTest::newRow("cancelled") << "cancel"
                                   << "";
    }

    void nothingStoredWithoutAPicture()
    {
        QFETCH(QString, kind);
        QFETCH(QString, said);
        const QString picture = writeFile(
            m_files, QStringLiteral("portao.jpg"),
            kind == QLatin1String("broken") ? QByteArray("no picture") : encodedPicture(gateScene({320, 240}), "JPEG"));
        setCamera(QStringLiteral("CAMERA=imagem:") + picture);
        const QDateTime now = PortariaFixture::todayAt(6, 0);
        const qint64 key = db().movement({.plate = QStringLiteral("CAM0002"), .arrival = now, .entry = now});
        auto list = PortariaFixture::openList();
        QString told;
        bool stillOpen = false;
        alter(*list, QStringLiteral("CAM0002"), [&](TF_PortariaDetalhe &d) {
            whileCameraShown(d, [&](kcam::CameraDialog &camera) {
                if (kind == QLatin1String("gone")) {
                    QVERIFY(QTest::qWaitFor([&] { return camera.canCapture(); }));
                    QVERIFY(QFile::remove(picture));
                    QTest::keyClick(&camera, Qt::Key_Space);
                }
                if (!said.isEmpty())
                    QVERIFY(QTest::qWaitFor([&] { return camera.statusText().contains(said); }));
                told = camera.statusText();
                stillOpen = camera.isVisible();
                QTest::keyClick(&camera, Qt::Key_Escape);
            });
            askForTheCamera(d, QStringLiteral("button"));
            QVERIFY(d.isVisible());
            QVERIFY(d.Foto->isEmpty());
        });
        QVERIFY2(told.contains(said), qPrintable(told));
        QVERIFY(stillOpen);
        QCOMPARE(m_gate->seam.messages().size(), 0);
        QVERIFY(storedPhoto(key)->fieldByName(QStringLiteral("FOTO")).isNull());
    }

    // Without a camera the button and the popup entry are off, their hint says why, and F9
    // opens nothing.
    void withoutACamera_data()
    {
        QTest::addColumn<QString>("settings");
        QTest::addColumn<QString>("why");
        QTest::newRow("the pictures named are missing")
            << "CAMERA=imagem:/nenhuma/foto.jpg"
            << "A imagem \"/nenhuma/foto.jpg\" indicada para a câmera não existe.";
        QTest::newRow("no camera in the system") << ""
                                                 << "Nenhuma câmera foi encontrada neste computador.";
    }

    void withoutACamera()
    {
        QFETCH(QString, settings);
        QFETCH(QString, why);
        if (settings.isEmpty() &&
            !QDir(QStringLiteral("/dev")).entryList({QStringLiteral("video*")}, QDir::System).isEmpty())
            QSKIP("this machine has a camera");
        setCamera(settings);
        const QDateTime now = PortariaFixture::todayAt(6, 0);
        db().movement({.plate = QStringLiteral("CAM0003"), .arrival = now, .entry = now});
        auto list = PortariaFixture::openList();
        bool buttonOn = true, entryOn = true, dialogShown = false;
        QString hint;
        alter(*list, QStringLiteral("CAM0003"), [&](TF_PortariaDetalhe &d) {
            buttonOn = d.btnCamera->isEnabled();
            entryOn = d.Camera1->isEnabled();
            hint = d.btnCamera->toolTip();
            // A dialog that opened anyway is seen and closed at once, inside its own loop.
            QTimer::singleShot(0, &d, [&] {
                if (auto *camera = qobject_cast<kcam::CameraDialog *>(QApplication::activeModalWidget())) {
                    dialogShown = true;
                    camera->reject();
                }
            });
            QTest::keyClick(d.windowHandle(), Qt::Key_F9);
            QApplication::processEvents();
        });
        QVERIFY(!buttonOn);
        QVERIFY(!entryOn);
        QVERIFY2(hint.contains(why), qPrintable(hint));
        QVERIFY(hint.contains(QLatin1String("F9")));
        QVERIFY(!dialogShown);
    }
};

QTEST_MAIN(TestPortariaCamera)
#include "tst_portaria_camera.moc"
