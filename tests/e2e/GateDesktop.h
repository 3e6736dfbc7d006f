#pragma once

#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

// An X display of its own (Xvfb) with a window manager (openbox), for one scenario. Both
// stop with the object. Throws std::runtime_error when either cannot start.
class GateDesktop
{
public:
    GateDesktop();
    ~GateDesktop();

    QString display() const { return m_display; }
    QProcessEnvironment environment() const;

private:
    QProcess m_xvfb;
    QProcess m_wm;
    QString m_display;
};

// kervo-host on a GateDesktop, with the probe preloaded so a scenario can see what is on
// the screen, and keys and clicks sent by xdotool as an operator's are. Every wait polls
// the probe until a state holds or the time-out passes; nothing sleeps for a fixed time.
//
// A failing scenario calls keepEvidence(): a screenshot and the host's output go into the
// output folder, and their paths are printed.
class GateHost
{
public:
    GateHost(GateDesktop &desktop, const QString &outputFolder, const QString &scenario);
    ~GateHost();

    // Starts kervo-host with the settings file and the extra arguments.
    void start(const QString &settingsPath, const QStringList &arguments = {});
    // Waits for the host to end; its exit status, or -1 when it did not end in time.
    int waitForExit(int timeoutMs = 30000);
    bool running() const;
    QString output() const;

    // One request to the probe (see the probe's header comment); an empty object when the
    // host does not answer.
    QJsonObject ask(const QString &request);
    QJsonObject state() { return ask(QStringLiteral("state")); }
    QJsonObject widget(const QString &name) { return ask(QStringLiteral("widget ") + name); }
    QList<QStringList> cells(const QString &view, int rows);

    // Polls until the condition holds on the probe's state; false after the time-out (the
    // last state is kept for the failure message).
    bool waitFor(const std::function<bool(const QJsonObject &state)> &condition, int timeoutMs = 20000);
    bool waitForWindow(const QString &objectName, int timeoutMs = 20000);
    bool waitForWindowGone(const QString &objectName, int timeoutMs = 20000);
    // The active window (a message box counts) is the one named.
    bool waitForActive(const QString &objectName, int timeoutMs = 20000);
    bool waitForFocus(const QString &objectName, int timeoutMs = 20000);
    // A message box whose text contains the words is shown.
    bool waitForMessage(const QString &words, int timeoutMs = 20000);
    bool waitForWidget(const QString &name, const std::function<bool(const QJsonObject &w)> &condition,
                       int timeoutMs = 20000);
    QString lastState() const;

    // xdotool key names: "Return", "ctrl+f", "Escape", "Tab", "alt+n" …
    void key(const QString &keys);
    void type(const QString &text);
    // False when no such widget is shown (the last state then says so).
    bool click(const QString &widgetName, int button = 1, int repeat = 1);
    bool doubleClick(const QString &widgetName);
    void clickAt(int x, int y, int button = 1, int repeat = 1);
    // A cell of a shown view, by row and column; false when there is no such view.
    bool clickCell(const QString &view, int row, int column, int repeat = 1);
    // The title of a view's column whose caption is given.
    // The title of a view's column whose caption is given, dx pixels beside its middle (a
    // second click at the same point in quick succession would be a double-click).
    bool clickTitle(const QString &view, const QString &caption, int dx = 0);

    // The message box's text, empty when none is shown.
    QString messageText();
    // Screenshot and host output into the output folder; returns their paths.
    QStringList keepEvidence();

private:
    // Asks the probe until its answer meets the condition or the time-out passes.
    bool poll(const QString &request, const std::function<bool(const QJsonObject &)> &condition, int timeoutMs);
    void xdotool(const QStringList &arguments);
    QJsonObject widgetRect(const QString &name);

    GateDesktop &m_desktop;
    QString m_folder;
    QString m_scenario;
    QString m_socket;
    QProcess m_host;
    QString m_lastState;
};
