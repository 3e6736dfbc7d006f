#pragma once

#include "vision/PlateReading.h"

#include <memory>

namespace kvis {

// Finds plate-like regions of a photograph (bright quadrilaterals about 40 by 13 cm with a row
// of characters), straightens them, reads their characters restricted to letters and digits on
// a single line, and puts the reading right by the plate grammar.
class PlateReader final : public PlateReaderInterface
{
public:
    // Throws std::runtime_error when the recogniser or its data cannot be loaded.
    explicit PlateReader(double threshold = defaultPlateThreshold);
    ~PlateReader() override;
    PlateReader(const PlateReader &) = delete;
    PlateReader &operator=(const PlateReader &) = delete;

    std::optional<PlateReading> read(const QImage &picture) const override;
    std::optional<PlateReading> bestGuess(const QImage &picture) const override;
    double threshold() const override { return m_threshold; }

private:
    struct Engine;
    std::unique_ptr<Engine> m_engine;
    double m_threshold;
};

} // namespace kvis
