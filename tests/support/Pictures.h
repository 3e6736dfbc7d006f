#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QSize>

// A picture as a file or a BLOB column holds it: the image encoded in the format named
// ("PNG", "JPG", "BMP"…).
QByteArray encodedPicture(const QImage &image, const char *format = "PNG");

// A picture of one colour, encoded.
QByteArray plainPicture(QSize size, const QColor &color, const char *format = "PNG");

// A camera's view of the gate: sky, yard, a lorry with its plate, and the grain of a sensor,
// so that it compresses as a photograph does (the same picture for the same size).
QImage gateScene(QSize size);
