/*
 * Decodes stored photographs and vets new ones, the file name alone choosing between bitmap and
 * JPEG in both cases. A file read from disk goes through the same size and decoding check that
 * callers can apply to bytes from elsewhere. Stored bytes that fail to decode throw, while a
 * refused new picture comes back as a message.
 */
#include "gatehouse/MovementPhoto.h"

#include "db/DbError.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool isBitmapName(const QString &fileName)
{
    // The match is not limited to the extension: scan_bmp.jpg counts as a bitmap, and an empty
    // name as JPEG.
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
        throw kdb::Error(QCoreApplication::translate("TF_Portaria", "A foto \"%1\" não pôde ser lida como %2.")
                             .arg(fileName, kindOf(bitmap)));
    return image;
}

// Only a regular file is read, and never past the size limit: a device or a FIFO given a
// picture's name would otherwise be read without end, or block the screen on its opening.
MovementPhotoFile readMovementPhotoFile(const QString &path)
{
    const QString name = QFileInfo(path).fileName();
    const auto refused = [&](const char *text) {
        return MovementPhotoFile{{}, QCoreApplication::translate("TF_PortariaDetalhe", text).arg(name)};
    };
    // O_NONBLOCK lets the opening of a FIFO with no writer return at once instead of waiting for
    // one.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return refused(
            QT_TRANSLATE_NOOP("TF_PortariaDetalhe", "Não foi possível ler o arquivo \"%1\". A foto não foi gravada."));
    QFile file;
    struct stat info
    {
    };
    // fstat examines the descriptor already open, so the file checked is the very one read, even
    // if the path is replaced meanwhile.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) ||
        !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return refused(QT_TRANSLATE_NOOP("TF_PortariaDetalhe",
                                         "\"%1\" não é um arquivo comum (é uma pasta, um dispositivo ou um pipe). "
                                         "A foto não foi gravada."));
    }
    // One byte over the limit is enough to tell: 10,485,760 bytes pass the size check, while a
    // longer file yields 10,485,761 and is refused without being read whole.
    MovementPhotoFile result{file.read(maxMovementPhotoBytes + 1), {}};
    result.refusal = movementPhotoRefusal(result.bytes, name);
    if (!result.refusal.isEmpty())
        result.bytes.clear();
    return result;
}

QString movementPhotoRefusal(const QByteArray &bytes, const QString &fileName)
{
    if (bytes.size() > maxMovementPhotoBytes)
        return QCoreApplication::translate("TF_PortariaDetalhe",
                                           "O arquivo \"%1\" tem mais que 10 MB. A foto não foi gravada.")
            .arg(fileName);
    // What is stored must show again: the bytes are decoded as the name says they will be read.
    const bool bitmap = isBitmapName(fileName);
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, bitmap ? "BMP" : "JPEG");
    // The name's kind picks the decoder, so a PNG named foto.jpg is refused rather than recognised
    // by its content.
    reader.setDecideFormatFromContent(false);
    if (reader.read().isNull())
        return QCoreApplication::translate("TF_PortariaDetalhe",
                                           "O arquivo \"%1\" não é uma imagem %2 válida. A foto não foi gravada.")
            .arg(fileName, kindOf(bitmap));
    return {};
}
