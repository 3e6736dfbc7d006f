/*
 * Reads the camera settings from the database connection at each request, and uses them to report
 * a missing camera or to take, encode and name a picture.
 */
#include "gatehouse/MovementCamera.h"

#include "camera/CameraDialog.h"
#include "camera/Cameras.h"

#include "db/Database.h"
#include "db/Session.h"

namespace movementcamera {

namespace {

// The installation's camera lines as the connection's parameters carry them.
kcam::CameraSettings settings()
{
    const kdb::Database *db = kdb::Session::defaultSession().findDatabase(QStringLiteral("Data_Base"));
    // Without a connection of that name the default settings apply.
    return db ? kcam::CameraSettings::from(db->params()) : kcam::CameraSettings();
}

} // namespace

QString absence()
{
    return kcam::cameraAbsence(settings());
}

std::optional<Photo> take(QWidget *parent)
{
    const kcam::CameraSettings chosen = settings();
    const std::unique_ptr<kcam::FrameSource> source = kcam::openFrameSource(chosen);
    const QImage picture = kcam::CameraDialog::take(*source, parent);
    if (picture.isNull())
        return std::nullopt;
    return Photo{kcam::encodePhoto(picture, chosen), fileName(QDateTime::currentDateTime())};
}

QString fileName(const QDateTime &takenAt)
{
    // The quotes keep the letters of camera_ and .jpg from being read as date codes; the name is 7
    // + 15 + 4 = 26 characters long.
    return takenAt.toString(QStringLiteral("'camera_'yyyyMMdd_HHmmss'.jpg'"));
}

} // namespace movementcamera
