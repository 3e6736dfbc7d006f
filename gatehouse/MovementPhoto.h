#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// A stored photograph is read as a Windows bitmap when its file name, upper-cased,
// contains "BMP" anywhere, and as a JPEG image otherwise. Bytes that do not decode as
// that format throw kdb::Error naming the file.
QImage decodeMovementPhoto(const QByteArray &bytes, const QString &fileName);
