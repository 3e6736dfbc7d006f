#include "vision/PlateReaderLibrary.h"

#include <QFileInfo>
#include <QLibrary>
#include <QMutex>
#include <QStringList>

#include <dlfcn.h>

namespace kvis {

namespace {

using Factory = PlateReaderInterface *(*)(double, QString *);

// The folder of the binary this code was linked into: the reader library is built beside it.
QString ownFolder()
{
    Dl_info info{};
    if (dladdr(reinterpret_cast<const void *>(&loadPlateReader), &info) == 0 || !info.dli_fname)
        return {};
    return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath();
}

Factory factory(QString *error)
{
    static QMutex lock;
    static Factory found = nullptr;
    static QString failure;
    const QMutexLocker locked(&lock);
    if (found || !failure.isEmpty()) {
        if (!found && error)
            *error = failure;
        return found;
    }
    QStringList names;
    const QString folder = ownFolder();
    if (!folder.isEmpty())
        names << folder + QStringLiteral("/libkervo_vision.so");
    names << QStringLiteral("kervo_vision");
    for (const QString &name : names) {
        // Loaded once and kept: readers made from it may live until the program ends.
        auto *library = new QLibrary(name);
        if (library->load()) {
            found = reinterpret_cast<Factory>(library->resolve("kvis_create_plate_reader"));
            if (found)
                return found;
        }
        failure = library->errorString();
        delete library;
    }
    if (error)
        *error = failure;
    return nullptr;
}

} // namespace

std::unique_ptr<PlateReaderInterface> loadPlateReader(double threshold, QString *error)
{
    const Factory create = factory(error);
    if (!create)
        return nullptr;
    return std::unique_ptr<PlateReaderInterface>(create(threshold, error));
}

} // namespace kvis
