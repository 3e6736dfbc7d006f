#pragma once

#include "camera/FrameSource.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>

#include <memory>

namespace kdb {
struct ConnectionParameters;
} // namespace kdb

namespace kcam {

// The camera lines of the installation settings, as the connection's parameters carry them:
//   CAMERA=the device's name as the system lists it (none: the first camera found), or
//          imagem:FILE[;FILE…] for a camera made of picture files (demonstrations, tests)
//   CAMERA WIDTH=the widest a stored photograph may be, in pixels (1280)
//   CAMERA QUALITY=the JPEG quality of a stored photograph, 1 to 100 (80)
// The defaults keep a gate's photograph at some 100 to 300 KB.
struct CameraSettings
{
    QString device;
    int maxWidth = 1280;
    int quality = 80;

    static CameraSettings from(const kdb::ConnectionParameters &settings);

    // The files of an "imagem:" device; empty for a device of the system.
    QStringList pictureFiles() const;
};

// The camera the settings name, ready to start. Never null: one that cannot be used says why
// through available() and errorString(). A device of the system loads the multimedia plugin
// on first use.
std::unique_ptr<FrameSource> openFrameSource(const CameraSettings &settings, QObject *parent = nullptr);

// Why no camera can be used, found without opening one (quick enough for each showing of a
// screen); empty when one is there to try.
QString cameraAbsence(const CameraSettings &settings);

// The still as it is stored: scaled down to the width allowed, as JPEG at the quality set.
QByteArray encodePhoto(const QImage &picture, const CameraSettings &settings);

} // namespace kcam
