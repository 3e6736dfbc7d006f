// The camera layer on real widgets and real files: the settings' camera lines, the still as it
// is stored, and the dialog taking, cancelling and naming each failure without hanging.
#include "tests/support/Pictures.h"

#include "camera/CameraDialog.h"
#include "camera/Cameras.h"
#include "camera/ImageFrameSource.h"
#include "camera/PluginFrameSource.h"

#include "db/ConnectionParameters.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A device that was found but never answers.
class SilentSource : public kcam::FrameSource
{
public:
    // The device claims to be present and error-free, so a failure in the dialog can come only
    // from its own time limit.
    bool available() const override { return true; }
    QString errorString() const override { return {}; }
    QString description() const override { return QStringLiteral("muda"); }
    // Nothing is ever signalled from here, neither a picture nor an error, which leaves the dialog
    // waiting until the limit set in failingCamera runs out.
    void start() override {}
    void stop() override {}
    void capture() override {}
};

// A device whose live picture comes but whose still never does.
class NoStillSource : public kcam::ImageFrameSource
{
public:
    using ImageFrameSource::ImageFrameSource;
    // The live picture still comes from the inherited start(). Swallowing the request leaves the
    // dialog waiting for a still after Space is pressed.
    void capture() override {}
};

bool hasVideoDevice()
{
    // Device nodes are neither regular files nor directories, so entryList leaves them out unless
    // QDir::System is given. Without a /dev directory the list is empty and the answer is false.
    return !QDir(QStringLiteral("/dev")).entryList({QStringLiteral("video*")}, QDir::System).isEmpty();
}

// Gives back the path, or an empty string when the file cannot be opened or is written short.
// Callers do not check it, so a failed write surfaces later as a failed row. The file is closed,
// and so flushed, when the function returns.
QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    QString path = dir.filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        return {};
    return path;
}

// The mean colour of a picture, to compare a picture with its scaled and encoded copy.
QColor meanColour(const QImage &image)
{
    // Smooth scaling down to a single pixel blends the whole picture; the fast transformation
    // would just pick one of its pixels.
    const QImage one = image.scaled(1, 1, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return one.pixelColor(0, 0);
}

// Each channel is compared by itself and the limit is included: with a tolerance of 6, reds of 100
// and 106 are near, 100 and 107 are not. Alpha is not compared.
bool near(const QColor &a, const QColor &b, int tolerance)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

} // namespace

// All rows share the one temporary directory m_files, which is removed with the test object. File
// names must therefore differ between rows: absentCamera writes a.jpg and failingCamera names its
// file after the row's kind.
class TestCamera : public QObject
{
    Q_OBJECT

    QTemporaryDir m_files;

private slots:
    void settingsOfTheCamera_data()
    {
        QTest::addColumn<QString>("lines");
        QTest::addColumn<QString>("device");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("quality");
        QTest::addColumn<QStringList>("pictures");
        // A line that says nothing of the camera shows the defaults the later rows fall back to:
        // no device, width 1280, quality 80.
        QTest::newRow("nothing said") << "SERVER NAME=x"
                                      << "" << 1280 << 80 << QStringList();
        QTest::newRow("a device and its photograph") << "CAMERA=Portão 2\nCAMERA WIDTH=800\nCAMERA QUALITY=60"
                                                     << "Portão 2" << 800 << 60 << QStringList();
        // The device keeps its text as written, while pictureFiles() drops the prefix, splits at
        // the semicolon and trims the blank after it.
        QTest::newRow("pictures") << "CAMERA=imagem:/a/b.jpg; /c/d.png"
                                  << "imagem:/a/b.jpg; /c/d.png" << 1280 << 80 << QStringList{"/a/b.jpg", "/c/d.png"};
        // A value out of range is replaced by the default, not moved to the nearest limit: quality
        // 101 gives 80, not 100.
        QTest::newRow("out of range") << "CAMERA WIDTH=0\nCAMERA QUALITY=101"
                                      << "" << 1280 << 80 << QStringList();
        QTest::newRow("not numbers") << "CAMERA WIDTH=grande\nCAMERA QUALITY=boa"
                                     << "" << 1280 << 80 << QStringList();
    }

    void settingsOfTheCamera()
    {
        QFETCH(QString, lines);
        // Each line becomes one parameter, so the row with a device and its photograph passes
        // three.
        const kcam::CameraSettings s = kcam::CameraSettings::from(kdb::ConnectionParameters{lines.split('\n')});
        QTEST(s.device, "device");
        QTEST(s.maxWidth, "width");
        QTEST(s.quality, "quality");
        QTEST(s.pictureFiles(), "pictures");
    }

    // The still is stored as JPEG, no wider than allowed, never enlarged, its proportions and
    // colours kept; a transparent one lies on white.
    void storedPhotograph_data()
    {
        QTest::addColumn<QImage>("still");
        QTest::addColumn<int>("maxWidth");
        QTest::addColumn<QSize>("stored");
        // The height follows the width: 1080 * 1280 / 1920 = 720. With a limit of 640 it is 1080 *
        // 640 / 1920 = 360.
        QTest::newRow("wider than allowed") << gateScene(QSize(1920, 1080)) << 1280 << QSize(1280, 720);
        QTest::newRow("narrower: kept") << gateScene(QSize(800, 600)) << 1280 << QSize(800, 600);
        QTest::newRow("a small width set") << gateScene(QSize(1920, 1080)) << 640 << QSize(640, 360);
        QImage clear(QSize(64, 48), QImage::Format_ARGB32);
        // A new QImage holds uninitialised pixels, so it must be filled. Qt::transparent is black
        // with zero alpha, and JPEG has no alpha, so merely dropping the alpha would give black
        // and fail the row.
        clear.fill(Qt::transparent);
        QTest::newRow("transparent") << clear << 1280 << QSize(64, 48);
    }

    void storedPhotograph()
    {
        QFETCH(QImage, still);
        QFETCH(int, maxWidth);
        QFETCH(QSize, stored);
        kcam::CameraSettings settings;
        settings.maxWidth = maxWidth;
        const QByteArray bytes = kcam::encodePhoto(still, settings);
        // A JPEG stream opens with the marker FF D8, and the next marker begins with FF.
        QVERIFY(bytes.startsWith("\xFF\xD8\xFF"));
        QImage back;
        QVERIFY(back.loadFromData(bytes, "JPEG"));
        QCOMPARE(back.size(), stored);
        // White is the right expectation only for a wholly transparent still; a row with a partly
        // transparent one would need the blended colour here.
        const QColor expected = still.hasAlphaChannel() ? QColor(Qt::white) : meanColour(still);
        QVERIFY2(near(meanColour(back), expected, 6), qPrintable(meanColour(back).name()));
    }

    // The quality set trades size for detail.
    void qualityOfThePhotograph()
    {
        const QImage still = gateScene(QSize(1280, 720));
        kcam::CameraSettings low;
        low.quality = 30;
        kcam::CameraSettings high;
        high.quality = 95;
        // The two settings differ in quality alone, so the gap in size comes from it. The smaller
        // must be under half the larger, not just below it.
        QVERIFY(kcam::encodePhoto(still, low).size() * 2 < kcam::encodePhoto(still, high).size());
    }

    void absentCamera_data()
    {
        QTest::addColumn<QString>("device");
        QTest::addColumn<QString>("absence");
        // The file is written while the rows are built, so it already exists when absentCamera
        // runs.
        QTest::newRow("a picture there") << "imagem:" +
                                                writeFile(m_files, "a.jpg", encodedPicture(gateScene({64, 48}), "JPEG"))
                                         << "";
        QTest::newRow("a picture missing") << "imagem:/nenhuma/foto.jpg"
                                           << "A imagem \"/nenhuma/foto.jpg\" indicada para a câmera não existe.";
        QTest::newRow("no picture named") << "imagem:"
                                          << "Nenhuma imagem foi indicada para a câmera.";
        QTest::newRow("no device of the system") << ""
                                                 << "Nenhuma câmera foi encontrada neste computador.";
    }

    void absentCamera()
    {
        QFETCH(QString, device);
        // Only the row without a picture prefix depends on the machine; the others run everywhere.
        if (!device.startsWith(QLatin1String("imagem:")) && hasVideoDevice())
            QSKIP("this machine has a camera");
        kcam::CameraSettings settings;
        settings.device = device;
        QTEST(kcam::cameraAbsence(settings), "absence");
    }

    // Space, Enter and the button take the picture on show; Esc leaves without one.
    void takingThePicture_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("taken");
        // Each name serves both as the row's title and as the value takingThePicture compares to
        // choose the key or the button.
        for (const char *how : {"Space", "Enter", "Return", "Capturar"})
            QTest::newRow(how) << how << true;
        QTest::newRow("Esc") << "Esc" << false;
    }

    void takingThePicture()
    {
        QFETCH(QString, how);
        QFETCH(bool, taken);
        const QImage scene = gateScene(QSize(320, 240));
        kcam::ImageFrameSource source(QList<QImage>{scene});
        kcam::CameraDialog dialog(source);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // Space pressed while the dialog cannot capture takes nothing, as failingCamera checks, so
        // the test waits for this first.
        QTRY_VERIFY(dialog.canCapture());
        QVERIFY(dialog.showsFrame());
        if (how == QLatin1String("Capturar"))
            QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("capturar")), Qt::LeftButton);
        else
            QTest::keyClick(&dialog, how == QLatin1String("Space")    ? Qt::Key_Space
                                     : how == QLatin1String("Enter")  ? Qt::Key_Enter
                                     : how == QLatin1String("Return") ? Qt::Key_Return
                                                                      : Qt::Key_Escape);
        QTRY_VERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), taken ? QDialog::Accepted : QDialog::Rejected);
        // The comparison is exact, unlike the tolerance in storedPhotograph: the dialog hands over
        // the still before any JPEG loss. After Esc the picture is null.
        QCOMPARE(dialog.picture(), taken ? scene : QImage());
    }

    // Whatever goes wrong is said in the dialog, the picture cannot be taken, and Esc still
    // leaves: no device holds the screen.
    void failingCamera_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("said");
        QTest::newRow("picture missing") << "missing"
                                         << "indicada para a câmera não existe";
        QTest::newRow("not a picture") << "broken"
                                       << "da câmera não pôde ser lida";
        QTest::newRow("gone before the still") << "gone"
                                               << "da câmera não existe mais";
        // The 0.3 is the 300 ms given to setTimeout in failingCamera, told in seconds; changing
        // one means changing this text and the one for the still.
        QTest::newRow("a device that never answers") << "silent"
                                                     << "A câmera não enviou nenhuma imagem em 0.3 segundos.";
        QTest::newRow("a still that never comes") << "no still"
                                                  << "A câmera não entregou a foto em 0.3 segundos.";
        QTest::newRow("no device of the system") << "system"
                                                 << "Nenhuma câmera foi encontrada neste computador.";
    }

    void failingCamera()
    {
        QFETCH(QString, kind);
        QFETCH(QString, said);
        // Every row writes a file, though only "broken", "gone" and "no still" read theirs;
        // "missing" points to a name that is never written.
        const QString picture = writeFile(
            m_files, kind + QStringLiteral(".jpg"),
            kind == QLatin1String("broken") ? QByteArray("no picture") : encodedPicture(gateScene({160, 120}), "JPEG"));
        std::unique_ptr<kcam::FrameSource> source;
        if (kind == QLatin1String("missing"))
            source = std::make_unique<kcam::ImageFrameSource>(QStringList{m_files.filePath("nenhuma.jpg")});
        else if (kind == QLatin1String("silent"))
            source = std::make_unique<SilentSource>();
        else if (kind == QLatin1String("no still"))
            source = std::make_unique<NoStillSource>(QStringList{picture});
        else if (kind == QLatin1String("system")) {
            if (hasVideoDevice())
                QSKIP("this machine has a camera");
            source = std::make_unique<kcam::PluginFrameSource>(QString());
        } else
            source = std::make_unique<kcam::ImageFrameSource>(QStringList{picture});
        // Declared after the source it works on, the dialog is destroyed before it.
        kcam::CameraDialog dialog(*source);
        // Set before show() so that it covers the first wait too, and short enough to run out well
        // within the five seconds QTRY_VERIFY2 allows by default.
        dialog.setTimeout(300);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // These two kinds fail only at the still, so the live picture must be up before Space is
        // pressed. The other kinds fail without any key.
        if (kind == QLatin1String("gone") || kind == QLatin1String("no still")) {
            QTRY_VERIFY(dialog.canCapture());
            // Removing the file earlier would test the missing picture again, not one lost between
            // the live view and the still.
            if (kind == QLatin1String("gone"))
                QVERIFY(QFile::remove(picture));
            QTest::keyClick(&dialog, Qt::Key_Space);
        }
        // Part of the text is enough, since some messages may carry the path of the temporary
        // file.
        QTRY_VERIFY2(dialog.statusText().contains(said), qPrintable(dialog.statusText()));
        QVERIFY(!dialog.canCapture());
        // A second Space after the failure must neither close the dialog nor accept it.
        QTest::keyClick(&dialog, Qt::Key_Space);
        QVERIFY(dialog.isVisible());
        QTest::keyClick(&dialog, Qt::Key_Escape);
        QTRY_VERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), QDialog::Rejected);
        QVERIFY(dialog.picture().isNull());
    }
};

// Real widgets need a QApplication, which this macro creates when Qt Widgets is in use. The moc
// file is included below because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestCamera)
#include "tst_camera.moc"
