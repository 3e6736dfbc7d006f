#pragma once

#include "camera/CameraPlugin.h"

#include <QCamera>
#include <QElapsedTimer>
#include <QImageCapture>
#include <QMediaCaptureSession>
#include <QObject>
#include <QVideoSink>

#include <memory>

namespace kcam {

// A camera of the system through Qt Multimedia: live frames from a video sink, the still from
// an image capture of the same session. The device is the one whose name or identifier is
// given, else the first one found.
class QtCameraSource : public QObject, public plugin::Device
{
    Q_OBJECT

public:
    QtCameraSource(const QString &name, plugin::Events *events);
    ~QtCameraSource() override;

    bool available() const override;
    QString errorString() const override;
    QString description() const override;
    void start() override;
    void stop() override;
    void capture() override;

private:
    void choose(const QString &name);
    void connectSession();
    void onFrame(const QVideoFrame &frame);

    plugin::Events *m_events;
    QCameraDevice m_device;
    QString m_error;
    std::unique_ptr<QCamera> m_camera;
    QMediaCaptureSession m_session;
    QImageCapture m_capture;
    QVideoSink m_sink;
    QElapsedTimer m_sinceFrame;
    QImage m_lastFrame;
};

} // namespace kcam
