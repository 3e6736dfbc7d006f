#include "gatehouse/MovementPhoto.h"

#include "db/DbError.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

namespace {

bool isBitmapName(const QString &fileName)
{
    return fileName.toUpper().contains(QLatin1String("BMP"));
}

QString kindOf(bool bitmap)
{
    return bitmap ? QStringLiteral("bitmap") : QStringLiteral("JPEG");
}

} // namespace

QImage decodeMovementPhoto(const QByteArray &bytes, const QString &fileName)
{
    const bool bitmap = isBitmapName(fileName);
    QImage image;
    if (bytes.isEmpty() || !image.loadFromData(bytes, bitmap ? "BMP" : "JPEG"))
        throw kdb::Error(
            QCoreApplication::translate("TF_Portaria", "A foto \"%1\" não pôde ser lida como %2.")
                .arg(fileName, kindOf(bitmap)));
    return image;
}

MovementPhotoFile readMovementPhotoFile(const QString &path)
{
    const QString name = QFileInfo(path).fileName();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {{}, QCoreApplication::translate("TF_PortariaDetalhe",
                                                "Não foi possível ler o arquivo \"%1\". A foto não foi gravada.")
                        .arg(name)};
    if (file.size() > maxMovementPhotoBytes)
        return {{}, QCoreApplication::translate("TF_PortariaDetalhe",
                                                "O arquivo \"%1\" tem mais que 10 MB. A foto não foi gravada.")
                        .arg(name)};
    MovementPhotoFile result{file.readAll(), {}};
    // What is stored must show again: the file is decoded as its name says it will be read.
    const bool bitmap = isBitmapName(name);
    QBuffer buffer(&result.bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, bitmap ? "BMP" : "JPEG");
    reader.setDecideFormatFromContent(false);
    if (reader.read().isNull())
        return {{}, QCoreApplication::translate("TF_PortariaDetalhe",
                                                "O arquivo \"%1\" não é uma imagem %2 válida. A foto não foi gravada.")
                        .arg(name, kindOf(bitmap))};
    return result;
}
