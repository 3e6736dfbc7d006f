#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>

class QWidget;

// The movement's photograph taken with the gate's camera, as the installation settings name
// it: the camera dialog over the screen, the still scaled and encoded as the settings say.
namespace movementcamera {

struct Photo
{
    QByteArray bytes; // JPEG
    QString fileName;
};

// Why the gate's camera cannot be used now, in the active language; empty when it can.
QString absence();

// The photograph the operator took, or nothing when the dialog was cancelled or the camera
// failed (the dialog has said why).
std::optional<Photo> take(QWidget *parent);

// The name a photograph taken at that moment is stored under: short enough for the
// movement's column, and read back as JPEG.
QString fileName(const QDateTime &takenAt);

} // namespace movementcamera
