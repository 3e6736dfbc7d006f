/*
 * Checks a picture control by painting it off screen and reading pixels back, by asking where the
 * picture lies, by decoding byte arrays under a named format and by sending it a double click.
 * Tests that need a control build their own, so no state passes between them. The decoding test
 * takes its rows from the function of the same name ending in _data. A plain red square serves
 * wherever a picture is needed, so the area it covers can be told by colour alone.
 */
#include "tests/support/Pictures.h"

#include "ui/PictureBox.h"

#include <QSignalSpy>
#include <QTest>

// The picture control: stretching, centring and decoding.
class TestPictureBox : public QObject
{
    Q_OBJECT

private slots:
    void stretchesToTheBox();
    void keepsProportionsCentred();
    void decodesByKind_data();
    void decodesByKind();
    void doubleClickSignals();
};

namespace {

QImage redSquare()
{
    QImage image(10, 10, QImage::Format_RGB32);
    image.fill(Qt::red);
    return image;
}

} // namespace

void TestPictureBox::stretchesToTheBox()
{
    kui::PictureBox box;
    box.resize(112, 144);
    box.setPicture(redSquare());
    QCOMPARE(box.pictureRect(), box.contentsRect());
    const QImage shown = box.grab().toImage();
    QCOMPARE(shown.pixelColor(2, 2), QColor(Qt::red));
    // The last pixel of the box is (111, 143), so this one is two in from the far corner; red at
    // both ends shows the square filled width and height alike.
    QCOMPARE(shown.pixelColor(109, 141), QColor(Qt::red));
    box.clear();
    QVERIFY(box.isEmpty());
    QVERIFY(box.pictureRect().isNull());
}

void TestPictureBox::keepsProportionsCentred()
{
    kui::PictureBox box;
    box.resize(112, 144);
    box.setProportional(true);
    box.setPicture(redSquare());
    // The width limits the scale: 112 / 10 = 11.2 against 144 / 10 = 14.4. The square becomes 112
    // by 112, and the 32 rows left over split into 16 above and 16 below.
    QCOMPARE(box.pictureRect(), QRect(0, 16, 112, 112));
    const QImage shown = box.grab().toImage();
    QCOMPARE(shown.pixelColor(56, 72), QColor(Qt::red));
    // Row 5 lies in the empty band above the picture, which covers rows 0 to 15.
    QVERIFY(shown.pixelColor(56, 5) != QColor(Qt::red));
}

void TestPictureBox::decodesByKind_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<bool>("valid");
    QTest::newRow("bitmap") << encodedPicture(redSquare(), "BMP") << QByteArray("BMP") << true;
    QTest::newRow("jpeg") << encodedPicture(redSquare(), "JPG") << QByteArray("JPG") << true;
    // The bytes are a good bitmap, so this fails only if the named format governs the decoding and
    // the content is not used to guess another.
    QTest::newRow("bitmap read as jpeg") << encodedPicture(redSquare(), "BMP") << QByteArray("JPG") << false;
    QTest::newRow("not a picture") << QByteArray("texto") << QByteArray("BMP") << false;
}

void TestPictureBox::decodesByKind()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, format);
    QFETCH(bool, valid);
    if (valid) {
        QCOMPARE(kui::PictureBox::decode(bytes, format.constData()).size(), QSize(10, 10));
        return;
    }
    try {
        kui::PictureBox::decode(bytes, format.constData());
        QFAIL("no error");
    } catch (const std::runtime_error &e) {
        // The message has to name the format that was asked for, JPG for the bitmap read as jpeg,
        // and not what the bytes hold.
        QVERIFY(QString::fromUtf8(e.what()).contains(QString::fromLatin1(format)));
    }
}

void TestPictureBox::doubleClickSignals()
{
    kui::PictureBox box;
    box.resize(50, 50);
    QSignalSpy spy(&box, &kui::PictureBox::doubleClicked);
    QTest::mouseDClick(&box, Qt::LeftButton, {}, QPoint(25, 25));
    QCOMPARE(spy.size(), 1);
}

QTEST_MAIN(TestPictureBox)
#include "tst_picture_box.moc"
