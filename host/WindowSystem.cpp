#include "WindowSystem.h"

#include <QDir>
#include <QLibraryInfo>

#include <dlfcn.h>

#include <memory>

namespace {

// The platform named by QT_QPA_PLATFORM ("xcb:option" and "xcb;offscreen" name xcb),
// empty when Qt chooses.
QString requestedPlatform()
{
    const QString first = qEnvironmentVariable("QT_QPA_PLATFORM").section(QLatin1Char(';'), 0, 0);
    return first.section(QLatin1Char(':'), 0, 0).trimmed();
}

bool waylandPluginInstalled()
{
    const QDir platforms(QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms"));
    return !platforms.entryList({QStringLiteral("*wayland*")}, QDir::Files).isEmpty();
}

// Connects to the X server as Qt's xcb platform does. libxcb is loaded here rather than
// linked: where it is missing there is no X display to reach either.
bool xServerAnswers(const QByteArray &display)
{
    struct Unload
    {
        void operator()(void *library) const { dlclose(library); }
    };
    const std::unique_ptr<void, Unload> xcb(dlopen("libxcb.so.1", RTLD_NOW | RTLD_LOCAL));
    if (!xcb)
        return false;
    using Connect = void *(*)(const char *, int *);
    using HasError = int (*)(void *);
    using Disconnect = void (*)(void *);
    const auto connect = reinterpret_cast<Connect>(dlsym(xcb.get(), "xcb_connect"));
    const auto hasError = reinterpret_cast<HasError>(dlsym(xcb.get(), "xcb_connection_has_error"));
    const auto disconnect = reinterpret_cast<Disconnect>(dlsym(xcb.get(), "xcb_disconnect"));
    if (!connect || !hasError || !disconnect)
        return false;
    // xcb_connect never returns null: a failed connection is an object in error, freed alike.
    void *connection = connect(display.constData(), nullptr);
    const bool answers = hasError(connection) == 0;
    disconnect(connection);
    return answers;
}

} // namespace

QString missingWindowSystem()
{
    const QString platform = requestedPlatform();
    if (!platform.isEmpty() && platform != QLatin1String("xcb"))
        return {}; // offscreen, vnc, wayland …: that platform answers for itself
    if (platform.isEmpty() && !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") && waylandPluginInstalled())
        return {};
    const QByteArray display = qgetenv("DISPLAY");
    if (display.isEmpty())
        return QStringLiteral("a variável DISPLAY está vazia");
    if (!xServerAnswers(display))
        return QStringLiteral("a tela %1 (DISPLAY) não responde").arg(QString::fromLocal8Bit(display));
    return {};
}
