/*
 * Presents a camera that lives in a separately loaded library as an ordinary FrameSource. The
 * constructor resolves the library's entry function and asks it for a device, passing itself as
 * the receiver of events. Calls then go down to m_device, and what the device reports comes back
 * through the private overrides as signals. Without a device, m_loadError holds the reason and
 * both start() and capture() answer with failed().
 */
#include "camera/PluginFrameSource.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QTimer>

#include <dlfcn.h>

namespace kcam {

namespace {

// The plugin stays loaded once loaded: the multimedia libraries it brings keep threads and
// registrations that do not survive an unload.
plugin::OpenFunction openFunction(QString *why)
{
    static QLibrary *library = nullptr;
    static plugin::OpenFunction open = nullptr;
    // Once resolved, the pointer serves later sources too. After a failure it is still null, so
    // the next source tries the load again on the same QLibrary object.
    if (open)
        return open;
    if (!library) {
        library = new QLibrary(PluginFrameSource::pluginPath());
        library->setLoadHints(QLibrary::PreventUnloadHint);
    }
    if (!library->load()) {
        *why =
            QCoreApplication::translate("kcam::PluginFrameSource", "O suporte a câmeras não pôde ser carregado (%1).")
                .arg(library->errorString());
        return nullptr;
    }
    open = reinterpret_cast<plugin::OpenFunction>(library->resolve(plugin::openSymbol));
    if (!open)
        *why = QCoreApplication::translate("kcam::PluginFrameSource", "O suporte a câmeras está incompleto (%1).")
                   .arg(library->errorString());
    return open;
}

} // namespace

PluginFrameSource::PluginFrameSource(const QString &name, QObject *parent) : FrameSource(parent)
{
    if (const plugin::OpenFunction open = openFunction(&m_loadError))
        m_device.reset(open(name, this));
}

// m_device is a member, so it is destroyed before the Events base whose address the device was
// given.
PluginFrameSource::~PluginFrameSource() = default;

QString PluginFrameSource::pluginPath()
{
    // The folder of the binary that holds this code: the gatehouse library as the host
    // loaded it, or a program that links the layer.
    Dl_info info{};
    // Its address lies inside this binary, which is what dladdr needs to name the file; if that
    // fails, the application's folder stands.
    static const int anchor = 0;
    QString folder = QCoreApplication::applicationDirPath();
    if (::dladdr(&anchor, &info) != 0 && info.dli_fname)
        folder = QFileInfo(QFile::decodeName(info.dli_fname)).absolutePath();
    return QDir(folder).filePath(QStringLiteral("libkervo_camera_qt.so"));
}

bool PluginFrameSource::available() const
{
    return m_device && m_device->available();
}

QString PluginFrameSource::errorString() const
{
    return m_device ? m_device->errorString() : m_loadError;
}

QString PluginFrameSource::description() const
{
    return m_device ? m_device->description() : QString();
}

void PluginFrameSource::start()
{
    if (m_device) {
        m_device->start();
        return;
    }
    // Sent from the event loop, after start() has returned; with this as context, it is dropped if
    // the source is destroyed first.
    QTimer::singleShot(0, this, [this] { emit failed(m_loadError); });
}

void PluginFrameSource::stop()
{
    if (m_device)
        m_device->stop();
}

void PluginFrameSource::capture()
{
    if (m_device) {
        m_device->capture();
        return;
    }
    QTimer::singleShot(0, this, [this] { emit failed(m_loadError); });
}

void PluginFrameSource::deviceFrame(const QImage &image)
{
    emit frameReady(image);
}

void PluginFrameSource::deviceCaptured(const QImage &picture)
{
    emit captured(picture);
}

void PluginFrameSource::deviceFailed(const QString &reason)
{
    emit failed(reason);
}

} // namespace kcam
