// The plate reader on drawn photographs of vehicles: clean plates of either format read
// exactly, a yard without a plate and a reading less sure than asked for offer nothing; and the
// reader as the gatehouse gets it, from its library loaded on first use.
#include "tests/support/PlateScenes.h"

#include "vision/PlateReader.h"
#include "vision/PlateReaderLibrary.h"

#include <QtTest>

#include <memory>

class TestPlateReader : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<kvis::PlateReader> m_reader;

private slots:
    void initTestCase() { m_reader = std::make_unique<kvis::PlateReader>(); }

    void readsCleanPlatesExactly_data()
    {
        QTest::addColumn<QString>("plate");
        QTest::addColumn<uint>("seed");
        QTest::addColumn<int>("width"); // of the plate in the picture
        QTest::newRow("old, large") << "ABC1234" << 11U << 300;
        QTest::newRow("old, small") << "GOB5820" << 12U << 170;
        QTest::newRow("mercosul, large") << "BRA2E19" << 13U << 300;
        QTest::newRow("mercosul, small, O at the fifth") << "RIO4O71" << 14U << 170;
    }

    void readsCleanPlatesExactly()
    {
        QFETCH(QString, plate);
        QFETCH(uint, seed);
        QFETCH(int, width);
        const platescenes::PlateScene scene = platescenes::sceneOf(plate, seed, platescenes::Quality::Clean, width);
        const auto reading = m_reader->read(scene.image());
        QVERIFY(reading);
        QCOMPARE(reading->plate, plate);
        QVERIFY(reading->confidence >= m_reader->threshold() && reading->confidence <= 1);
        QVERIFY(reading->box.contains(scene.corners.boundingRect().center().toPoint()));
    }

    void aYardWithoutPlateOffersNothing()
    {
        for (const std::uint32_t seed : {21U, 22U, 23U}) {
            const QImage yard = QImage::fromData(platescenes::sceneWithoutPlate(seed), "JPG");
            QVERIFY(!yard.isNull());
            QVERIFY2(!m_reader->read(yard), qPrintable(QStringLiteral("seed %1").arg(seed)));
        }
        QVERIFY(!m_reader->read(QImage()));
    }

    // A reader asked to be surer than it is offers nothing, though it knows its best guess.
    void belowItsThresholdItOffersNothing()
    {
        const QImage picture = platescenes::sceneOf(QStringLiteral("KTM7A31"), 31, platescenes::Quality::Clean).image();
        const auto guess = m_reader->bestGuess(picture);
        QVERIFY(guess);
        QCOMPARE(guess->plate, QStringLiteral("KTM7A31"));
        const kvis::PlateReader demanding(std::min(1.0, guess->confidence + 0.01));
        QVERIFY(demanding.bestGuess(picture));
        QVERIFY(!demanding.read(picture));
    }

    void scenesAreTheSameForTheSameSeed()
    {
        const auto once = platescenes::scene(41, platescenes::Quality::Degraded);
        QCOMPARE(platescenes::scene(41, platescenes::Quality::Degraded).jpeg, once.jpeg);
        QVERIFY(platescenes::scene(42, platescenes::Quality::Degraded).jpeg != once.jpeg);
        QCOMPARE(once.image().size(), QSize(platescenes::sceneWidth, platescenes::sceneHeight));
    }

    void theLibraryLoadedOnFirstUseReads()
    {
        QString error;
        const auto reader = kvis::loadPlateReader(kvis::defaultPlateThreshold, &error);
        QVERIFY2(reader, qPrintable(error));
        const platescenes::PlateScene scene = platescenes::scene(51, platescenes::Quality::Clean);
        const auto reading = reader->read(scene.image());
        QVERIFY(reading);
        QCOMPARE(reading->plate, scene.plate);
    }
};

QTEST_MAIN(TestPlateReader)
#include "tst_plate_reader.moc"
