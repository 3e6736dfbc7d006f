/*
 * Runs the programs of one scenario: a private X server with its window manager, then kervo-host
 * on that display with a probe library preloaded. What is on the screen is read over a local
 * socket, one request line and one JSON answer per connection, while keys and clicks go in through
 * xdotool. The waits all end in poll(), which repeats a request until a condition holds, the host
 * ends or the time is up, and leaves the last answer in m_lastState for the failure report.
 * GateHost keeps a reference to its GateDesktop, so the desktop has to outlive it.
 */
#include "GateDesktop.h"

#include "tests/support/Programs.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocalSocket>
#include <QThread>

#include <algorithm>
#include <stdexcept>

namespace {

// The test run has to set KERVO_BUILD_BIN: both kervo-host and the probe library are taken from
// this folder.
QString buildBin()
{
    return qEnvironmentVariable("KERVO_BUILD_BIN");
}

// A short pause between two looks at a state; the wait itself ends on the state.
void pollPause()
{
    QThread::msleep(40);
}

// Runs a helper program of the X tools to its end; its standard output.
QString runTool(const QString &program, const QStringList &arguments, const QProcessEnvironment &env)
{
    const ProgramRun run = runProgram(program, arguments, {.environment = env, .timeoutMs = 15000});
    // An unfinished run only warns, and the caller gets whatever was printed. Callers therefore
    // judge by the output or by what the screen shows next.
    if (!run.finished)
        qWarning("%s %s: %s", qPrintable(program), qPrintable(arguments.join(u' ')), qPrintable(run.err.trimmed()));
    return run.out;
}

// An answer without a "windows" list also gives false, which would read as "gone" in
// waitForWindowGone(). poll() keeps empty and error answers away from the conditions for that
// reason.
bool windowShown(const QJsonObject &state, const QString &objectName)
{
    const QJsonArray windows = state.value("windows").toArray();
    return std::any_of(windows.begin(), windows.end(),
                       [&](const QJsonValue &w) { return w.toObject().value("name").toString() == objectName; });
}

} // namespace

// The server comes first because openbox needs its display number. If a step throws, the
// destructor below does not run; the QProcess members then end whatever had been started.
GateDesktop::GateDesktop()
{
    // -displayfd 1: the server picks a free display and writes its number to our pipe.
    m_xvfb.start(QStringLiteral("Xvfb"),
                 {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
                  QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                  QStringLiteral("-noreset")});
    if (!m_xvfb.waitForStarted(10000))
        throw std::runtime_error("Xvfb did not start (is the package xvfb installed?)");
    // One allowance of 20 seconds covers both waits: what the server uses up is missing for the
    // window manager.
    QDeadlineTimer deadline(20000);
    QByteArray number;
    // The number can arrive in pieces, so reading goes on to the line end. A server that has died
    // ends the loop early instead of using up the deadline.
    while (!number.contains('\n') && !deadline.hasExpired()) {
        m_xvfb.waitForReadyRead(200);
        number += m_xvfb.readAllStandardOutput();
        if (m_xvfb.state() == QProcess::NotRunning)
            break;
    }
    if (!number.contains('\n'))
        throw std::runtime_error("Xvfb gave no display number: " + m_xvfb.readAllStandardError().toStdString());
    // The output "99\n" becomes ":99". This must be set before environment() is called, which
    // copies it into DISPLAY.
    m_display = QLatin1Char(':') + QString::fromLatin1(number.trimmed());

    m_wm.setProcessEnvironment(environment());
    m_wm.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
    if (!m_wm.waitForStarted(10000))
        throw std::runtime_error("openbox did not start (is the package openbox installed?)");
    // The window manager is up once it has named itself on the root window.
    while (!deadline.hasExpired()) {
        const QString out =
            runTool(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")},
                    environment());
        if (out.contains(QLatin1String("window id")))
            return;
        pollPause();
    }
    throw std::runtime_error("openbox did not take the display");
}

// The window manager is stopped first, while its display still exists. Each process gets five
// seconds to end by itself before it is killed.
GateDesktop::~GateDesktop()
{
    for (QProcess *p : {&m_wm, &m_xvfb}) {
        p->terminate();
        if (!p->waitForFinished(5000)) {
            p->kill();
            p->waitForFinished();
        }
    }
}

QProcessEnvironment GateDesktop::environment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), m_display);
    // Left in place, it could lead a program to open its windows on the developer's Wayland
    // session instead of this display.
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    return env;
}

// Starts nothing yet. The scenario name is the stem of the socket, the configuration folder, the
// log and the screenshot, so two hosts running at once in one folder need different names.
GateHost::GateHost(GateDesktop &desktop, const QString &outputFolder, const QString &scenario)
    : m_desktop(desktop), m_folder(outputFolder), m_scenario(scenario)
{
    QDir().mkpath(m_folder);
    // What an earlier run of the scenario remembered (folders, the export's type) is gone.
    QDir(QDir(m_folder).filePath(scenario + QStringLiteral(".config"))).removeRecursively();
    m_socket = QDir(m_folder).filePath(scenario + QStringLiteral(".probe"));
    // Standard error joins standard output, so warnings and ordinary output stand in one log in
    // the order they were written.
    m_host.setProcessChannelMode(QProcess::MergedChannels);
}

// The host is killed without a chance to close in order; a scenario that cares about its exit
// calls waitForExit() first. A killed process leaves its socket file behind, hence the removal.
GateHost::~GateHost()
{
    if (m_host.state() != QProcess::NotRunning) {
        m_host.kill();
        m_host.waitForFinished(5000);
    }
    QFile::remove(m_socket);
}

void GateHost::start(const QString &settingsPath, const QStringList &arguments)
{
    QProcessEnvironment env = m_desktop.environment();
    // Overrides a platform inherited from the test's own environment, such as offscreen, under
    // which no window would reach the X server.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    // The dynamic loader brings the probe into the process, so the host need not be linked with
    // it.
    env.insert(QStringLiteral("LD_PRELOAD"), buildBin() + QStringLiteral("/kervo_probe.so"));
    env.insert(QStringLiteral("KERVO_PROBE_SOCKET"), m_socket);
    // Every scenario starts with no remembered folders or window places.
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), QDir(m_folder).filePath(m_scenario + QStringLiteral(".config")));
    m_host.setProcessEnvironment(env);
    // The file is emptied at each start, so the log holds the latest run only.
    m_host.setStandardOutputFile(QDir(m_folder).filePath(m_scenario + QStringLiteral(".host.log")));
    m_host.start(buildBin() + QStringLiteral("/kervo-host"),
                 QStringList{QStringLiteral("--settings"), settingsPath} + arguments);
    // This says only that the process exists. The probe may not be listening yet; ask() then
    // returns an empty object and poll() tries again.
    if (!m_host.waitForStarted(10000))
        throw std::runtime_error("kervo-host did not start");
}

// A crash comes back as 134 (128 + 6) whatever the signal was, which keeps it apart from the -1 of
// a wait that did not succeed.
int GateHost::waitForExit(int timeoutMs)
{
    if (!m_host.waitForFinished(timeoutMs))
        return -1;
    return m_host.exitStatus() == QProcess::NormalExit ? m_host.exitCode() : 128 + 6;
}

bool GateHost::running() const
{
    return m_host.state() != QProcess::NotRunning;
}

// Standard output is redirected to the log, so it is read from there and not from the process.
// This also works after the host has ended.
QString GateHost::output() const
{
    QFile f(QDir(m_folder).filePath(m_scenario + QStringLiteral(".host.log")));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// A new connection for each request means that a late answer to a request given up on cannot be
// taken for the answer to the next one.
QJsonObject GateHost::ask(const QString &request)
{
    QLocalSocket s;
    s.connectToServer(m_socket);
    if (!s.waitForConnected(2000))
        return {};
    s.write(request.toUtf8() + '\n');
    s.flush();
    QByteArray line;
    QDeadlineTimer deadline(10000);
    // The answer ends with a line break and may come in pieces. If the connection drops or time
    // runs out first, the cut-off text does not parse and the caller gets an empty object.
    while (!line.contains('\n') && !deadline.hasExpired() && s.state() == QLocalSocket::ConnectedState) {
        s.waitForReadyRead(200);
        line += s.readAll();
    }
    return QJsonDocument::fromJson(line).object();
}

QList<QStringList> GateHost::cells(const QString &view, int rows)
{
    QList<QStringList> out;
    for (const auto &row : ask(QStringLiteral("cells %1 %2").arg(view).arg(rows)).value("cells").toArray()) {
        QStringList texts;
        for (const auto &cell : row.toArray())
            texts << cell.toString();
        out << texts;
    }
    return out;
}

// The condition is tried at least once, even with a time-out of 0. The deadline is looked at only
// between requests, so a slow answer can carry the call past timeoutMs by the time ask() itself
// allows.
bool GateHost::poll(const QString &request, const std::function<bool(const QJsonObject &)> &condition, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    do {
        const QJsonObject answer = ask(request);
        m_lastState = QString::fromUtf8(QJsonDocument(answer).toJson(QJsonDocument::Compact));
        // Empty and error answers mean "not yet": a widget that does not exist so far is asked for
        // again, and conditions only see real answers.
        if (!answer.isEmpty() && !answer.contains("error") && condition(answer))
            return true;
        // Asked after the answer was stored, so m_lastState is up to date. A host that has ended
        // fails the wait at once instead of at the time-out.
        if (!running())
            return false;
        pollPause();
    } while (!deadline.hasExpired());
    return false;
}

bool GateHost::waitFor(const std::function<bool(const QJsonObject &)> &condition, int timeoutMs)
{
    return poll(QStringLiteral("state"), condition, timeoutMs);
}

// Shown is not the same as active: before sending keys, wait with waitForActive() or
// waitForFocus().
bool GateHost::waitForWindow(const QString &objectName, int timeoutMs)
{
    return waitFor([&](const QJsonObject &s) { return windowShown(s, objectName); }, timeoutMs);
}

// Needs an answer that lacks the window. A host that has ended gives false, not "gone".
bool GateHost::waitForWindowGone(const QString &objectName, int timeoutMs)
{
    return waitFor([&](const QJsonObject &s) { return !windowShown(s, objectName); }, timeoutMs);
}

bool GateHost::waitForActive(const QString &objectName, int timeoutMs)
{
    return waitFor(
        [&](const QJsonObject &s) { return s.value("active").toObject().value("name").toString() == objectName; },
        timeoutMs);
}

bool GateHost::waitForFocus(const QString &objectName, int timeoutMs)
{
    return waitFor(
        [&](const QJsonObject &s) { return s.value("focus").toObject().value("name").toString() == objectName; },
        timeoutMs);
}

// Only the active window is looked at, so a message box lying under another window does not count.
// The words may be any part of the text, in the same upper and lower case.
bool GateHost::waitForMessage(const QString &words, int timeoutMs)
{
    return waitFor(
        [&](const QJsonObject &s) {
            const QJsonObject active = s.value("active").toObject();
            return active.value("class").toString() == QLatin1String("QMessageBox") &&
                   active.value("text").toString().contains(words);
        },
        timeoutMs);
}

bool GateHost::waitForWidget(const QString &name, const std::function<bool(const QJsonObject &)> &condition,
                             int timeoutMs)
{
    return poll(QStringLiteral("widget ") + name, condition, timeoutMs);
}

QString GateHost::lastState() const
{
    return m_lastState;
}

// A single look without waiting; call waitForMessage() first when the box may still be on its way.
QString GateHost::messageText()
{
    const QJsonObject active = state().value("active").toObject();
    return active.value("class").toString() == QLatin1String("QMessageBox") ? active.value("text").toString()
                                                                            : QString();
}

void GateHost::xdotool(const QStringList &arguments)
{
    runTool(QStringLiteral("xdotool"), arguments, m_desktop.environment());
}

// Keys go to whatever holds the focus on the display, not to a named widget, so the focus has to
// be settled before the call.
void GateHost::key(const QString &keys)
{
    xdotool({QStringLiteral("key"), QStringLiteral("--clearmodifiers"), QStringLiteral("--delay"), QStringLiteral("30"),
             keys});
}

void GateHost::type(const QString &text)
{
    xdotool({QStringLiteral("type"), QStringLiteral("--clearmodifiers"), QStringLiteral("--delay"),
             QStringLiteral("20"), text});
}

// The rectangle is in screen coordinates, as clickAt() passes positions to xdotool unchanged. On
// failure the stored state gives way to a plain sentence for the report.
QJsonObject GateHost::widgetRect(const QString &name)
{
    const QJsonObject w = widget(name);
    if (w.isEmpty() || w.contains("error")) {
        m_lastState = QStringLiteral("no widget %1 on the screen to click").arg(name);
        return {};
    }
    return w.value("rect").toObject();
}

bool GateHost::click(const QString &widgetName, int button, int repeat)
{
    const QJsonObject r = widgetRect(widgetName);
    if (r.isEmpty())
        return false;
    // The middle of the widget: x 100 and w 80 give 140. True means that the click was sent;
    // whether it had an effect is for the next wait to find out.
    clickAt(r.value("x").toInt() + r.value("w").toInt() / 2, r.value("y").toInt() + r.value("h").toInt() / 2, button,
            repeat);
    return true;
}

bool GateHost::doubleClick(const QString &widgetName)
{
    return click(widgetName, 1, 2);
}

void GateHost::clickAt(int x, int y, int button, int repeat)
{
    // The pointer comes from outside every window, as a hand brings it: a click where the
    // pointer already rested while the window under it was hidden and shown again goes
    // unnoticed (no enter event reaches the new window).
    xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"), QStringLiteral("1"), QStringLiteral("1")});
    // With repeat 2 the clicks come 80 ms apart, close enough to count as a double-click. Moving
    // and clicking in one command keeps other pointer moves out from between them.
    xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(x), QString::number(y),
             QStringLiteral("click"), QStringLiteral("--repeat"), QString::number(repeat), QStringLiteral("--delay"),
             QStringLiteral("80"), QString::number(button)});
}

// The probe answers with the point to click, so no middle is worked out here as in click().
bool GateHost::clickCell(const QString &view, int row, int column, int repeat)
{
    const QJsonObject at = ask(QStringLiteral("cell %1 %2 %3").arg(view).arg(row).arg(column));
    if (!at.contains("x")) {
        m_lastState = QStringLiteral("no cell %1,%2 in %3").arg(row).arg(column).arg(view);
        return false;
    }
    clickAt(at.value("x").toInt(), at.value("y").toInt(), 1, repeat);
    return true;
}

bool GateHost::clickTitle(const QString &view, const QString &caption, int dx)
{
    const QJsonObject v = widget(view);
    // headers and titles run in parallel: the caption's index in one picks the position in the
    // other. An unknown caption gives -1, for which at() returns an undefined value and so an
    // empty object; the check can therefore follow both lookups.
    const qsizetype column = v.value("headers").toArray().toVariantList().indexOf(caption);
    const QJsonObject at = v.value("titles").toArray().at(column).toObject();
    if (column < 0 || at.isEmpty()) {
        m_lastState = QStringLiteral("no title %1 in %2").arg(caption, view);
        return false;
    }
    clickAt(at.value("x").toInt() + dx, at.value("y").toInt());
    return true;
}

// The probe inside the host takes the picture, so there is one only while the host runs, and its
// path is listed only if the probe reports it saved. The log's path is listed in either case.
QStringList GateHost::keepEvidence()
{
    QStringList paths;
    const QString shot = QDir(m_folder).filePath(m_scenario + QStringLiteral(".png"));
    if (running() && ask(QStringLiteral("grab ") + shot).value("saved").toBool())
        paths << shot;
    paths << QDir(m_folder).filePath(m_scenario + QStringLiteral(".host.log"));
    return paths;
}
