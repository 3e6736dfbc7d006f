/*
 * Drives one camera through Qt Multimedia and reports to the Events object it was given.
 * Construction picks the device and, if that succeeds, wires camera, still capture and sink into
 * one session; otherwise m_error says why and m_camera stays null, which the other methods test.
 * Frames go from the sink through onFrame(), which thins them out and keeps the latest as a
 * substitute still. Stills and errors reach the same Events object from the connected signals.
 */
#include "camera/qt/QtCameraSource.h"

#include <QMediaDevices>
#include <QTimer>
#include <QVideoFrame>

namespace kcam {

namespace {

// The live picture is for the operator's eye: about fifteen frames a second are enough, and
// each one converted costs the processor.
constexpr qint64 frameSpacing = 66;

} // namespace

QtCameraSource::QtCameraSource(const QString &name, plugin::Events *events) : m_events(events)
{
    choose(name);
    if (m_error.isEmpty())
        connectSession();
}

QtCameraSource::~QtCameraSource()
{
    if (m_camera)
        m_camera->stop();
}

void QtCameraSource::choose(const QString &name)
{
    const QList<QCameraDevice> devices = QMediaDevices::videoInputs();
    if (devices.isEmpty()) {
        m_error = tr("Nenhuma câmera foi encontrada neste computador.");
        return;
    }
    // A blank name takes the first device. Otherwise the description matches in any case but the
    // identifier only exactly, and the first match wins. The names passed over are gathered for
    // the error text.
    const QString wanted = name.trimmed();
    if (wanted.isEmpty()) {
        m_device = devices.first();
        return;
    }
    QStringList names;
    for (const QCameraDevice &device : devices) {
        if (device.description().compare(wanted, Qt::CaseInsensitive) == 0 ||
            QString::fromUtf8(device.id()) == wanted) {
            m_device = device;
            return;
        }
        names << device.description();
    }
    m_error =
        tr("A câmera \"%1\" não foi encontrada; neste computador há: %2.").arg(wanted, names.join(QLatin1String(", ")));
}

void QtCameraSource::connectSession()
{
    m_camera = std::make_unique<QCamera>(m_device);
    m_session.setCamera(m_camera.get());
    m_session.setImageCapture(&m_capture);
    m_session.setVideoSink(&m_sink);
    // The sink may tell from a thread of the device: the context queues it to ours.
    connect(&m_sink, &QVideoSink::videoFrameChanged, this, &QtCameraSource::onFrame);
    connect(m_camera.get(), &QCamera::errorOccurred, this, [this](QCamera::Error error, const QString &text) {
        if (error != QCamera::NoError)
            m_events->deviceFailed(tr("A câmera parou de funcionar: %1").arg(text));
    });
    connect(&m_capture, &QImageCapture::imageCaptured, this,
            [this](int, const QImage &picture) { m_events->deviceCaptured(picture); });
    connect(&m_capture, &QImageCapture::errorOccurred, this, [this](int, QImageCapture::Error, const QString &text) {
        m_events->deviceFailed(tr("A foto não pôde ser tirada: %1").arg(text));
    });
}

void QtCameraSource::onFrame(const QVideoFrame &frame)
{
    // With frames 33 ms apart, one shown at 0 drops the one at 33 and lets the one at 67 through.
    // The test comes before toImage(), so a dropped frame costs no conversion; an invalid timer
    // means that no frame has come yet, and the first one passes.
    if (m_sinceFrame.isValid() && m_sinceFrame.elapsed() < frameSpacing)
        return;
    m_sinceFrame.start();
    QImage image = frame.toImage();
    // A frame that does not convert leaves the previous picture in m_lastFrame, still usable by
    // capture().
    if (image.isNull())
        return;
    m_lastFrame = image;
    m_events->deviceFrame(image);
}

bool QtCameraSource::available() const
{
    return m_error.isEmpty();
}

QString QtCameraSource::errorString() const
{
    return m_error;
}

QString QtCameraSource::description() const
{
    return m_device.description();
}

void QtCameraSource::start()
{
    if (!m_camera) {
        QTimer::singleShot(0, this, [this] { m_events->deviceFailed(m_error); });
        return;
    }
    m_camera->start();
}

void QtCameraSource::stop()
{
    if (m_camera)
        m_camera->stop();
}

void QtCameraSource::capture()
{
    // The picture itself comes later, through imageCaptured. A capture that is not ready for the
    // moment also falls to the live frame below.
    if (m_camera && m_capture.isReadyForCapture()) {
        // A refused capture tells through errorOccurred.
        m_capture.capture();
        return;
    }
    // A device that takes no stills: the live frame on show is the picture.
    QTimer::singleShot(0, this, [this, frame = m_lastFrame] {
        // The frame was taken when capture() was called, so one arriving before this runs does not
        // replace it. A null one means either a camera that has shown nothing yet or no camera at
        // all, and m_camera tells which.
        if (frame.isNull())
            m_events->deviceFailed(m_camera ? tr("A câmera ainda não enviou nenhuma imagem.") : m_error);
        else
            m_events->deviceCaptured(frame);
    });
}

} // namespace kcam

// The plugin's one entry (kcam::plugin::openSymbol).
extern "C" Q_DECL_EXPORT kcam::plugin::Device *kervo_camera_open(const QString &name, kcam::plugin::Events *events)
{
    // The caller owns the device returned, and events must outlive it, as only the pointer is
    // kept.
    return new kcam::QtCameraSource(name, events);
}
