#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// A stored photograph is read as a Windows bitmap when its file name, upper-cased,
// contains "BMP" anywhere, and as a JPEG image otherwise. Bytes that do not decode as
// that format throw kdb::Error naming the file.
QImage decodeMovementPhoto(const QByteArray &bytes, const QString &fileName);

// The largest picture file a movement keeps.
inline constexpr qint64 maxMovementPhotoBytes = qint64(10) * 1024 * 1024;

// A picture file as the gate stores it: its bytes, unchanged, or why it is refused (too
// large, unreadable, or not a picture of the kind its name says), in the active language.
struct MovementPhotoFile
{
    QByteArray bytes;
    QString refusal;
};
MovementPhotoFile readMovementPhotoFile(const QString &path);
// Why picture bytes under that file name are not stored (too large, or not a picture of the
// kind the name says); empty when they are. The rule of every photograph the gate stores.
QString movementPhotoRefusal(const QByteArray &bytes, const QString &fileName);
