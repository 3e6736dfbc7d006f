/*
 * Makes pictures in memory for tests, as encoded bytes or as an image. The plain picture goes
 * through the same encoder a test can call itself, while the gate scene is returned unencoded.
 * Nothing is read from disk, and the scene's measures are fractions of the size asked for.
 */
#include "Pictures.h"

#include <QBuffer>
#include <QPainter>
#include <QRandomGenerator>

#include <algorithm>

QByteArray encodedPicture(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

QByteArray plainPicture(QSize size, const QColor &color, const char *format)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    return encodedPicture(image, format);
}

QImage gateScene(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter p(&image);
    const qreal w = size.width();
    const qreal h = size.height();
    QLinearGradient sky(0, 0, 0, h * 0.55);
    sky.setColorAt(0, QColor(90, 140, 200));
    sky.setColorAt(1, QColor(200, 220, 235));
    p.fillRect(QRectF(0, 0, w, h * 0.55), sky);
    p.fillRect(QRectF(0, h * 0.55, w, h * 0.45), QColor(110, 110, 105));
    p.fillRect(QRectF(w * 0.2, h * 0.25, w * 0.45, h * 0.45), QColor(190, 40, 35));
    p.fillRect(QRectF(w * 0.65, h * 0.38, w * 0.15, h * 0.32), QColor(230, 230, 225));
    p.setBrush(Qt::black);
    for (qreal x : {w * 0.28, w * 0.55, w * 0.72})
        p.drawEllipse(QPointF(x, h * 0.72), h * 0.07, h * 0.07);
    const QRectF plate(w * 0.66, h * 0.58, w * 0.12, h * 0.06);
    p.fillRect(plate, Qt::white);
    QFont font;
    // At a height of 480 the plate is 28.8 high and the text 20 pixels; at 100 the sum gives 4, so
    // the floor of 6 applies.
    font.setPixelSize(std::max(6, int(plate.height() * 0.7)));
    p.setFont(font);
    p.setPen(Qt::black);
    p.drawText(plate, Qt::AlignCenter, QStringLiteral("ABC1D23"));
    // The painter has to let go of the image before its pixels are changed directly below.
    p.end();
    // Seeding from the size alone makes the grain repeat from run to run.
    QRandomGenerator grain(size.width() * 7919 + size.height());
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // One shift from -6 to 6 goes to all three channels, so the grain changes brightness
            // and, short of clamping, not hue.
            const int d = int(grain.bounded(13)) - 6;
            const QRgb c = line[x];
            line[x] = qRgb(std::clamp(qRed(c) + d, 0, 255), std::clamp(qGreen(c) + d, 0, 255),
                           std::clamp(qBlue(c) + d, 0, 255));
        }
    }
    return image;
}
