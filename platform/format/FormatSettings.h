#pragma once

#include <QChar>
#include <QLocale>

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

// The settings of a language of the screens: English writes 1,234.5, Portuguese and Spanish
// 1.234,5; the dates are dd/mm/yyyy in all of them.
FormatSettings formatSettingsFor(QLocale::Language language);

} // namespace kui
