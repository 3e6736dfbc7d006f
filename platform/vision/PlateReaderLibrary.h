#pragma once

#include "vision/PlateReading.h"

#include <memory>

namespace kvis {

// A plate reader from the reader library, which is loaded on the first call: what only may
// read plates does not load OpenCV and Tesseract until it does. Null, with the reason in
// *error, when the library or the recogniser's data are missing.
std::unique_ptr<PlateReaderInterface> loadPlateReader(double threshold, QString *error);

} // namespace kvis
