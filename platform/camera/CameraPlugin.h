#pragma once

#include <QImage>
#include <QString>

// The boundary between the camera layer and its plugin on Qt Multimedia, which is loaded only
// when a camera is first opened: the multimedia libraries then cost nothing to whoever never
// takes a picture. Both sides share Qt; only plain virtual calls and one C entry cross.
namespace kcam::plugin {

// What the device tells; called on the thread of the one who opened it.
class Events
{
public:
    virtual void deviceFrame(const QImage &image) = 0;
    virtual void deviceCaptured(const QImage &picture) = 0;
    virtual void deviceFailed(const QString &reason) = 0;

protected:
    ~Events() = default;
};

// One opened device. Deleted by whoever opened it.
class Device
{
public:
    virtual ~Device() = default;
    virtual bool available() const = 0;
    virtual QString errorString() const = 0;
    virtual QString description() const = 0;
    virtual void start() = 0;
    virtual void stop() = 0;
    virtual void capture() = 0;
};

// The plugin's entry: the device of that name (empty: the first one found), telling events,
// which must outlive it. Never null.
using OpenFunction = Device *(*)(const QString &name, Events *events);
inline constexpr const char *openSymbol = "kervo_camera_open";

} // namespace kcam::plugin
