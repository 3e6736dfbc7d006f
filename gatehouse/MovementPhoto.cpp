#include "gatehouse/MovementPhoto.h"

#include "db/DbError.h"

#include <QCoreApplication>

QImage decodeMovementPhoto(const QByteArray &bytes, const QString &fileName)
{
    const bool bitmap = fileName.toUpper().contains(QLatin1String("BMP"));
    QImage image;
    if (bytes.isEmpty() || !image.loadFromData(bytes, bitmap ? "BMP" : "JPEG"))
        throw kdb::Error(
            QCoreApplication::translate("TF_Portaria", "A foto \"%1\" não pôde ser lida como %2.")
                .arg(fileName, bitmap ? QStringLiteral("bitmap") : QStringLiteral("JPEG")));
    return image;
}
