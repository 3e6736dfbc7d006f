/*
 * Draws the demo plant's logos and photographs in memory with QPainter and returns them as encoded
 * image bytes. Both public methods take the same path: fill the image, paint the shapes, write the
 * initials, end the painter, then encode. No state changes between calls, so the picture depends
 * on the arguments alone.
 */
#include "enterprise/demo/DemoPictures.h"

#include <QBuffer>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QStringList>

namespace enterprise::demo {

namespace {

// Takes the first letter of the first two words longer than two characters, so short particles
// drop out: "Ana de Souza" gives "AS". A name made only of short words gives an empty string.
QString initials(const QString &name)
{
    QString result;
    for (const QString &word : name.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        if (word.size() > 2 && result.size() < 2)
            result.append(word.at(0).toUpper());
    return result;
}

QByteArray encode(const QImage &image, const char *format, int quality)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, quality);
    return bytes;
}

} // namespace

QByteArray DemoPictures::logo(const QString &name, const QColor &colour)
{
    QImage image(240, 80, QImage::Format_RGB888);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient band(0, 0, 80, 80);
    band.setColorAt(0, colour.lighter(130));
    band.setColorAt(1, colour.darker(130));
    painter.fillRect(QRect(0, 0, 80, 80), band);
    painter.setPen(Qt::white);
    painter.setFont(QFont(QStringLiteral("DejaVu Sans"), 24, QFont::Bold));
    painter.drawText(QRect(0, 0, 80, 80), Qt::AlignCenter, initials(name));
    painter.setPen(colour.darker(150));
    painter.setFont(QFont(QStringLiteral("DejaVu Sans"), 9, QFont::Bold));
    painter.drawText(QRect(88, 8, 146, 64), Qt::AlignVCenter | Qt::TextWordWrap, name);
    // The one-pixel outline reaches one pixel past the given width and height, so 239 by 79 ends
    // on the last column and row.
    painter.drawRect(QRect(0, 0, 239, 79));
    painter.end();
    return encode(image, "BMP", -1);
}

// The variant is read as base-4 digits for background, shirt and skin: 27 gives 27 % 4 = 3, 6 % 4
// = 2 and 1 % 4 = 1, and the combinations repeat after 64. It must not be negative, or the
// remainders would be negative indexes.
QByteArray DemoPictures::photo(const QString &name, int variant, const char *format)
{
    static const QColor backgrounds[] = {QColor(0xdd, 0xe6, 0xf0), QColor(0xe8, 0xe2, 0xd4), QColor(0xd9, 0xea, 0xdc),
                                         QColor(0xee, 0xee, 0xee)};
    static const QColor skins[] = {QColor(0xf1, 0xc2, 0x9c), QColor(0xc6, 0x8b, 0x59), QColor(0x8d, 0x5a, 0x3b),
                                   QColor(0xe0, 0xac, 0x69)};
    static const QColor shirts[] = {QColor(0x2a, 0x4d, 0x8f), QColor(0x55, 0x55, 0x55), QColor(0x8f, 0x2a, 0x2a),
                                    QColor(0x2a, 0x7a, 0x4d)};
    QImage image(60, 80, QImage::Format_RGB888);
    image.fill(backgrounds[variant % 4]);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(shirts[(variant / 4) % 4]);
    // The ellipse runs down to y = 102 on an image 80 high, so only its top shows, as shoulders.
    painter.drawEllipse(QRect(6, 52, 48, 50));
    painter.setBrush(skins[(variant / 16) % 4]);
    painter.drawEllipse(QRect(17, 14, 26, 32));
    painter.setPen(Qt::white);
    painter.setFont(QFont(QStringLiteral("DejaVu Sans"), 8, QFont::Bold));
    painter.drawText(QRect(0, 62, 60, 16), Qt::AlignCenter, initials(name));
    painter.end();
    return encode(image, format, 85);
}

} // namespace enterprise::demo
