#pragma once

#include <QImage>
#include <QObject>
#include <QString>

namespace kcam {

// A camera as the screens see it: live frames while started, and a still on request. Every
// answer comes as a signal, after the call that asked for it has returned, so a device that
// never answers blocks nothing; whoever waits sets its own time limit.
class FrameSource : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // Whether the device is there to be started; when not, errorString() says why.
    virtual bool available() const = 0;
    virtual QString errorString() const = 0;
    // The device's name, as the operator knows it.
    virtual QString description() const = 0;

    virtual void start() = 0;
    virtual void stop() = 0;
    // Asks for a still: captured() or failed() follows.
    virtual void capture() = 0;

signals:
    void frameReady(const QImage &frame);
    void captured(const QImage &picture);
    // The device stopped working, or the still could not be taken; in the operator's words.
    void failed(const QString &reason);
};

} // namespace kcam
