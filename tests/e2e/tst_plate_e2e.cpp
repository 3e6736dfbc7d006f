// The plate read from the photograph, as the operator meets it in the real host: a new
// movement's photograph chosen through the keys offers its plate in the empty plate field,
// selected and marked as read, and nothing is stored yet; Enter confirms it (or what was typed
// over it) and the movement is stored with it and its photograph. Typed first, the operator's
// plate stays.
#include "GateOperator.h"

#include "tests/support/PlateScenes.h"

#include <QFile>
#include <QtTest>

#include <memory>

class TestPlateE2e : public GateOperatorTest
{
    Q_OBJECT

private:
    // A photograph of a vehicle with the plate, as a file in the scenario's folder.
    QString scenePicture(const QString &plate, const QString &fileName)
    {
        QString path = m_gate->folder() + QLatin1Char('/') + fileName;
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            return {};
        f.write(platescenes::sceneOf(plate, 7, platescenes::Quality::Clean, 260).jpeg);
        return path;
    }

    // The photo box focused by a click, Insert (its menu's short-cut) opens the file dialog
    // and the path is typed into it.
    bool pickPhotograph(const QString &path)
    {
        host().click(QStringLiteral("Foto"));
        if (!host().waitForFocus(QStringLiteral("Foto")))
            return false;
        host().key(QStringLiteral("Insert"));
        return chooseFile(path) && host().waitForWidget(QStringLiteral("Foto"), [](const QJsonObject &w) {
            return !w.value("empty").toBool();
        });
    }

private slots:
    void initTestCase() { KERVO_REQUIRE_TEST_DATABASE(); }

    void cleanup() { finishScenario(); }

    void offeredWhenNoPlateWasTyped_data()
    {
        QTest::addColumn<QString>("plate");
        QTest::addColumn<QString>("typedOver"); // what the operator types over the offer, if anything
        QTest::newRow("mercosul") << QStringLiteral("RTA4F27") << QString();
        QTest::newRow("old") << QStringLiteral("MXK8051") << QString();
        QTest::newRow("typed over") << QStringLiteral("RTA4F27") << QStringLiteral("QWE1R23");
    }

    void offeredWhenNoPlateWasTyped()
    {
        QFETCH(QString, plate);
        QFETCH(QString, typedOver);
        m_gate = std::make_unique<GateScenario>(QStringLiteral("plate-read-") + QTest::currentDataTag());
        QVERIFY2(m_gate->openGatehouse(), qPrintable(host().lastState()));
        QVERIFY2(newMovement(), qPrintable(host().lastState()));
        QVERIFY2(pickPhotograph(scenePicture(plate, QStringLiteral("chegada.jpg"))), qPrintable(host().lastState()));

        // Offered: filled, selected, focused and marked as read.
        QVERIFY2(host().waitForWidget(QStringLiteral("edtPlacaVeiculo"),
                                      [&](const QJsonObject &w) {
                                          return textIs(w, plate) && w.value("selectedText").toString() == plate &&
                                                 w.value("focus").toBool();
                                      }),
                 qPrintable(host().lastState()));
        QVERIFY2(host().waitForWidget(QStringLiteral("lblPlacaLida"),
                                      [](const QJsonObject &w) {
                                          return w.value("visible").toBool() &&
                                                 w.value("text").toString().startsWith(
                                                     QLatin1String("Placa lida da foto ("));
                                      }),
                 qPrintable(host().lastState()));

        // Only offered: neither the movement nor its photograph is stored yet.
        QCOMPARE(movements(), 0.0);

        // Enter confirms it (or what was typed over it): the mark goes, the focus moves on and
        // the plate stays.
        if (!typedOver.isEmpty())
            host().type(typedOver);
        host().key(QStringLiteral("Return"));
        QVERIFY2(host().waitForFocus(QStringLiteral("edtVeiculo")), qPrintable(host().lastState()));
        // (The probe names shown widgets only.)
        QVERIFY2(host().waitFor([&](const QJsonObject &) {
            return !host().widget(QStringLiteral("lblPlacaLida")).value("visible").toBool();
        }),
                 qPrintable(host().lastState()));
        QVERIFY2(store(), qPrintable(host().lastState()));
        QCOMPARE(movements(QStringLiteral("placa_veiculo = :PLACA and nome_arquivo_foto = 'chegada.jpg'"),
                           {{QStringLiteral("PLACA"), typedOver.isEmpty() ? plate : typedOver}}),
                 1.0);
        QCOMPARE(movements(), 1.0);
    }

    // A plate the operator typed is theirs: the photograph's plate is not offered over it.
    void aTypedPlateStays()
    {
        m_gate = std::make_unique<GateScenario>(QStringLiteral("plate-typed"));
        QVERIFY2(m_gate->openGatehouse(), qPrintable(host().lastState()));
        QVERIFY2(newMovement(), qPrintable(host().lastState()));
        host().type(QStringLiteral("TYP1234"));
        QVERIFY2(pickPhotograph(scenePicture(QStringLiteral("RTA4F27"), QStringLiteral("outra.jpg"))),
                 qPrintable(host().lastState()));
        QVERIFY2(host().waitForWidget(QStringLiteral("edtPlacaVeiculo"),
                                      [](const QJsonObject &w) { return textIs(w, "TYP1234"); }),
                 qPrintable(host().lastState()));
        QVERIFY(!host().widget(QStringLiteral("lblPlacaLida")).value("visible").toBool());
        QVERIFY2(store(), qPrintable(host().lastState()));
        QCOMPARE(movements(QStringLiteral("placa_veiculo = 'TYP1234' and nome_arquivo_foto = 'outra.jpg'")), 1.0);
    }
};

QTEST_MAIN(TestPlateE2e)
#include "tst_plate_e2e.moc"
