// kervo-plate on picture files: a line a picture with the plate read and how sure it is; a
// file that is no picture is named on the error output and fails the run, the others still
// read.
#include "tests/support/PlateScenes.h"
#include "tests/support/Programs.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class TestKervoPlate : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    QString write(const QString &name, const QByteArray &bytes)
    {
        QString path = m_dir.filePath(name);
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            f.write(bytes);
        return path;
    }

private slots:
    void readsEachPicture()
    {
        const platescenes::PlateScene scene = platescenes::scene(61, platescenes::Quality::Clean);
        const QString car = write(QStringLiteral("car.jpg"), scene.jpeg);
        const QString yard = write(QStringLiteral("yard.jpg"), platescenes::sceneWithoutPlate(62));
        const QString broken = write(QStringLiteral("broken.jpg"), "not a picture");

        const ProgramRun r = runProgram(builtProgram(QStringLiteral("kervo-plate")), {car, broken, yard});
        QVERIFY2(r.finished, qPrintable(r.err));
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains(broken), qPrintable(r.err));
        const QStringList lines = r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 2);
        const QStringList read = lines[0].split(QLatin1Char('\t'));
        QCOMPARE(read.value(0), car);
        QCOMPARE(read.value(1), scene.plate);
        QVERIFY(read.value(2).toDouble() >= 0.6);
        const QStringList none = lines[1].split(QLatin1Char('\t'));
        QCOMPARE(none.value(0), yard);
        QCOMPARE(none.value(1), QString());

        const ProgramRun usage = runProgram(builtProgram(QStringLiteral("kervo-plate")), {});
        QVERIFY(usage.finished && usage.exitCode != 0 && usage.err.contains(QLatin1String("usage")));
    }
};

QTEST_MAIN(TestKervoPlate)
#include "tst_kervo_plate.moc"
