#include "MovementPhoto.h"

#include "DbError.h"

#include <QCoreApplication>

#include <string_view>

QImage decodeMovementPhoto(const QByteArray &bytes, const QString &fileName)
{
    const char *format = fileName.toUpper().contains(QLatin1String("BMP")) ? "BMP" : "JPEG";
    QImage image;
    if (bytes.isEmpty() || !image.loadFromData(bytes, format))
        throw kdb::Error(QCoreApplication::translate("TF_Portaria", "A foto \"%1\" não pôde ser lida como %2.")
                             .arg(fileName, QString::fromLatin1(format == std::string_view("BMP") ? "bitmap" : "JPEG")));
    return image;
}
