/*
 * Sets up all that one end-to-end scenario runs on: a test database with fixed companies, vehicles
 * and drivers, a settings file for it, a separate connection for checks, and a desktop with a host
 * object. The host is not started by the constructor but by openGatehouse() or openYardBoard(),
 * which leaves room to add rows and settings before. The scenario then works through the screen
 * and checks the outcome with scalar() and count(). keepEvidenceOnFailure() has to run while the
 * object still exists.
 */
#include "GateScenario.h"

#include "tests/support/Pictures.h"

#include "db/Query.h"

#include <QDir>
#include <QImage>
#include <QThread>
#include <QPainter>
#include <QtTest>

namespace {

// A white patch on a plain colour: the stored driver photo is dark green and the files from
// pictureFile() are dark blue, so a replaced picture can be told from the old one.
QByteArray pictureBytes(const char *format, QColor colour)
{
    QImage image(60, 80, QImage::Format_RGB32);
    image.fill(colour);
    QPainter(&image).fillRect(10, 10, 40, 30, Qt::white);
    return encodedPicture(image, format);
}

QString outputFolder()
{
    // ctest runs the test in the build folder: the evidence stays beside it.
    return QDir::current().filePath(QStringLiteral("e2e-output"));
}

} // namespace

GateScenario::GateScenario(const QString &name) : m_name(name), m_db(makeTestEnterprise())
{
    TestEnterprise &f = *m_db;
    f.company(1, QStringLiteral("Frigorífico Sul"));
    f.company(2, QStringLiteral("Frigorífico Norte"));
    f.permit(f.user(), 1);
    f.permit(f.user(), 2);
    f.vehicle({.code = 10, .plate = QStringLiteral("ABC1234")});
    // The blocked vehicle stands beside an ordinary one, as driver 502 without a photo stands
    // beside 501 with one, so scenarios can use both cases.
    f.vehicle({.code = 11, .plate = QStringLiteral("BLK0001"), .blocked = true});
    f.vehicle({.code = 12, .plate = QStringLiteral("DEF5678"), .type = QStringLiteral("CAMINHÃO BAÚ")});
    f.driver({.code = 501,
              .name = QStringLiteral("VALDIR SOUZA"),
              .photo = pictureBytes("JPEG", Qt::darkGreen),
              .photoFile = QStringLiteral("valdir.jpg")});
    f.driver({.code = 502, .name = QStringLiteral("MARIA LIMA")});
    m_settings = writeSettings(f, m_dir.filePath(QStringLiteral("portaria.conf")), f.rolePassword());
    m_check = hostConnection(f, QStringLiteral("CHECK"));
    m_desktop = std::make_unique<GateDesktop>();
    // The engine's name is part of the file names, so runs on different engines keep their
    // evidence apart.
    m_host = std::make_unique<GateHost>(*m_desktop, outputFolder(), m_name + QLatin1Char('-') + f.engine());
}

// The host goes before the display it draws on and refers to. The check connection is closed here
// because the members, the database among them, are destroyed only after this body.
GateScenario::~GateScenario()
{
    m_host.reset();
    m_desktop.reset();
    if (m_check)
        m_check->close();
}

bool GateScenario::openGatehouse(const QStringList &arguments)
{
    m_host->start(m_settings, arguments);
    // The first window gets 60 seconds instead of the usual 20, as this wait includes the
    // program's whole start. The focus on the grid means that keys such as Insert can follow
    // directly.
    return m_host->waitForActive(QStringLiteral("F_Portaria"), 60000) &&
           m_host->waitForFocus(QStringLiteral("grdPrincipalDBTableView1"));
}

bool GateScenario::openYardBoard(const QStringList &arguments)
{
    m_host->start(m_settings, QStringList{QStringLiteral("--patio")} + arguments);
    return m_host->waitForActive(QStringLiteral("F_Patio"), 60000);
}

// Call it before the host is started with the file. The leading line break keeps the new line
// apart from a last line that has no ending.
void GateScenario::addSetting(const QString &line)
{
    QFile f(m_settings);
    if (f.open(QIODevice::Append))
        f.write('\n' + line.toUtf8() + '\n');
}

QString GateScenario::pictureFile(const QString &fileName, const char *format)
{
    QString path = m_dir.filePath(fileName);
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(pictureBytes(format, Qt::darkBlue));
    return path;
}

// Gives the first field of the first row. No row and a null field both come back as a null value,
// which count() turns into 0.
kdb::Value GateScenario::scalar(const QString &sql, const QList<std::pair<QString, kdb::Value>> &params)
{
    kdb::Query q(m_check->databaseName());
    q.setSql(sql);
    for (const auto &[name, value] : params)
        q.setParam(name, value);
    q.open();
    return q.isEmpty() ? kdb::Value() : q.field(0).value();
}

double GateScenario::count(const QString &sql, const QList<std::pair<QString, kdb::Value>> &params)
{
    const kdb::Value v = scalar(sql, params);
    return v.isNull() ? 0.0 : v.toDouble();
}

void GateScenario::keepEvidenceOnFailure()
{
    if (!QTest::currentTestFailed() || !m_host)
        return;
    const QStringList paths = m_host->keepEvidence();
    // Still the state of the failed wait: keepEvidence() asks the probe directly and does not go
    // through poll(), which would overwrite it.
    qWarning("last state seen: %s", qPrintable(m_host->lastState()));
    for (const QString &p : paths)
        qWarning("evidence: %s", qPrintable(p));
    // For a developer at the failure: the host stays up on its display this many seconds.
    if (const int hold = qEnvironmentVariableIntValue("KERVO_E2E_HOLD_SECONDS"); hold > 0) {
        qWarning("holding the host on display %s for %d s", qPrintable(m_desktop->display()), hold);
        QThread::sleep(hold);
    }
}
