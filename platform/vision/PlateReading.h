#pragma once

#include <QRect>
#include <QString>

#include <optional>

class QImage;

namespace kvis {

// A plate read from a photograph: its characters (corrected by the plate grammar), how sure
// the reader is of them (0 to 1) and where the plate stands in the picture.
struct PlateReading
{
    QString plate;
    double confidence = 0;
    QRect box;
};

// What reads plates from photographs. A reader keeps its recogniser between pictures; it is
// used by one thread at a time.
class PlateReaderInterface
{
public:
    virtual ~PlateReaderInterface() = default;

    // The plate of the picture when the reader is at least as sure of it as its threshold.
    virtual std::optional<PlateReading> read(const QImage &picture) const = 0;
    // The plate the reader is surest of, however unsure; nothing when no region of the
    // picture reads as a plate at all.
    virtual std::optional<PlateReading> bestGuess(const QImage &picture) const = 0;
    // Below it, read() offers nothing.
    virtual double threshold() const = 0;
};

// The confidence below which a reader offers nothing, unless told otherwise.
constexpr double defaultPlateThreshold = 0.6;

} // namespace kvis

// The reader library's one entry point, found by name when it is loaded on first use: a new
// reader, or null with the reason in *error when its recogniser cannot start. The caller
// owns the reader.
extern "C" kvis::PlateReaderInterface *kvis_create_plate_reader(double threshold, QString *error);
