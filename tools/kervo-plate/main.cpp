// kervo-plate PICTURE…: the plate each picture shows, one line a picture: the file, the plate
// read (empty when none is sure enough) and how sure the reader is of it.
#include "vision/PlateReader.h"

#include <QCoreApplication>
#include <QImageReader>
#include <QStringList>

#include <cstdio>
#include <exception>

namespace {

void usage()
{
    std::fprintf(stderr, "usage: kervo-plate [--threshold=0..1] PICTURE...\n");
}

} // namespace

// Exits with 0 when each picture could be decoded, 1 when one could not or an exception ended the
// run, and 2 for wrong arguments. A picture without a sure plate does not change the status.
int main(int argc, char **argv)
{
    const QCoreApplication app(argc, argv);
    double threshold = kvis::defaultPlateThreshold;
    QStringList pictures;
    for (const QString &arg : QCoreApplication::arguments().mid(1)) {
        if (arg.startsWith(QLatin1String("--threshold="))) {
            bool ok = false;
            // The prefix "--threshold=" is 12 characters long, so the rest is the number. When the
            // option is repeated, the last value holds.
            threshold = arg.mid(12).toDouble(&ok);
            if (!ok || threshold < 0 || threshold > 1) {
                usage();
                return 2;
            }
        } else if (arg.startsWith(QLatin1String("-"))) {
            usage();
            return 2;
        } else {
            pictures << arg;
        }
    }
    if (pictures.isEmpty()) {
        usage();
        return 2;
    }
    try {
        const kvis::PlateReader reader(threshold);
        int status = 0;
        for (const QString &path : pictures) {
            QImageReader file(path);
            const QImage picture = file.read();
            if (picture.isNull()) {
                std::fprintf(stderr, "kervo-plate: %s: %s\n", qPrintable(path), qPrintable(file.errorString()));
                // One unreadable picture marks the run as failed but does not stop the ones after
                // it.
                status = 1;
                continue;
            }
            // The best guess is taken, not only a sure reading, so the confidence can be shown for
            // a rejected plate too: at threshold 0.80, a guess at 0.55 prints an empty plate and
            // 0.55.
            const auto guess = reader.bestGuess(picture);
            const bool sure = guess && guess->confidence >= threshold;
            std::printf("%s\t%s\t%.2f\n", qPrintable(path), sure ? qPrintable(guess->plate) : "",
                        guess ? guess->confidence : 0.0);
            std::fflush(stdout);
        }
        return status;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "kervo-plate: %s\n", e.what());
        return 1;
    }
}
