/*
 * Turns the connection's camera settings into a frame source, a reason why there is none, or the
 * limits for storing a still. A prefix on the device name decides between picture files and the
 * plugin, and both the opening and the absence check test it the same way, so they must change
 * together.
 */
#include "camera/Cameras.h"

#include "camera/ImageFrameSource.h"
#include "camera/PluginFrameSource.h"

#include "db/ConnectionParameters.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFileInfo>
#include <QImageWriter>
#include <QPainter>

#include <glob.h>

namespace kcam {

namespace {

constexpr QLatin1String picturesPrefix("imagem:");

// Text that is missing, not a whole number or out of range gives the fallback, not the nearest
// limit: a quality of 150 yields 80, not 100.
int number(const kdb::ConnectionParameters &settings, const char *name, int fallback, int low, int high)
{
    bool ok = false;
    const int value = settings.value(QLatin1String(name)).toInt(&ok);
    return ok && value >= low && value <= high ? value : fallback;
}

} // namespace

CameraSettings CameraSettings::from(const kdb::ConnectionParameters &settings)
{
    CameraSettings s;
    s.device = settings.value(QStringLiteral("CAMERA"));
    s.maxWidth = number(settings, "CAMERA WIDTH", s.maxWidth, 16, 16384);
    s.quality = number(settings, "CAMERA QUALITY", s.quality, 1, 100);
    return s;
}

QStringList CameraSettings::pictureFiles() const
{
    if (!device.startsWith(picturesPrefix, Qt::CaseInsensitive))
        return {};
    // For example, "imagem:a.png; b.png;" gives "a.png" and "b.png": the empty part after the last
    // semicolon is skipped and the blank trimmed.
    QStringList files = device.mid(picturesPrefix.size()).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (QString &file : files)
        file = file.trimmed();
    return files;
}

std::unique_ptr<FrameSource> openFrameSource(const CameraSettings &settings, QObject *parent)
{
    if (settings.device.startsWith(picturesPrefix, Qt::CaseInsensitive))
        return std::make_unique<ImageFrameSource>(settings.pictureFiles(), parent);
    return std::make_unique<PluginFrameSource>(settings.device, parent);
}

namespace {

// Asked each time the detail screen is made or shown, so without listing and matching the
// whole of /dev through QDir.
bool anyVideoDevice()
{
    // Zeroed so that globfree() has a defined structure to work on even when nothing matched. Only
    // the count matters, hence no sorting.
    glob_t found{};
    const bool any = ::glob("/dev/video*", GLOB_NOSORT, nullptr, &found) == 0 && found.gl_pathc > 0;
    globfree(&found);
    return any;
}

} // namespace

QString cameraAbsence(const CameraSettings &settings)
{
    if (settings.device.startsWith(picturesPrefix, Qt::CaseInsensitive))
        return ImageFrameSource(settings.pictureFiles()).errorString();
    if (!QFileInfo::exists(PluginFrameSource::pluginPath()))
        return QCoreApplication::translate("kcam::Cameras", "O suporte a câmeras não está instalado.");
    // Every camera of the system is a video device: none, and there is nothing to open.
    if (!anyVideoDevice())
        return QCoreApplication::translate("kcam::Cameras", "Nenhuma câmera foi encontrada neste computador.");
    return {};
}

QByteArray encodePhoto(const QImage &picture, const CameraSettings &settings)
{
    // Pictures are only ever shrunk: with a limit of 1280, one of 2560 by 1440 becomes 1280 by
    // 720, while one 800 wide keeps its size.
    QImage scaled = picture.width() > settings.maxWidth
                        ? picture.scaledToWidth(settings.maxWidth, Qt::SmoothTransformation)
                        : picture;
    // JPEG keeps no alpha channel: a transparent frame is laid on white, as it would print.
    if (scaled.hasAlphaChannel()) {
        QImage flat(scaled.size(), QImage::Format_RGB32);
        flat.fill(Qt::white);
        // The painter is a temporary, so it has finished with the image before the next line uses
        // it.
        QPainter(&flat).drawImage(0, 0, scaled);
        scaled = flat;
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "JPEG");
    writer.setQuality(settings.quality);
    // A failed encoding gives an empty array, which is the caller's only sign of it.
    if (!writer.write(scaled))
        return {};
    return bytes;
}

} // namespace kcam
