#pragma once

#include <QChar>

namespace kui {

// The application's number format: the separators the screens show and read. The
// enterprise system runs with the Brazilian settings.
struct FormatSettings
{
    QChar decimalSeparator = QLatin1Char(',');
    QChar thousandSeparator = QLatin1Char('.');
    QChar dateSeparator = QLatin1Char('/');
    QChar timeSeparator = QLatin1Char(':');
};

// The settings in force; a test may change them and must put them back.
FormatSettings &formatSettings();

} // namespace kui
