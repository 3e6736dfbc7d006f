/*
 * Keeps one program-wide set of separators, handed out by reference so later callers see a change,
 * and builds separate sets by language.
 */
#include "format/FormatSettings.h"

namespace kui {

FormatSettings &formatSettings()
{
    static FormatSettings settings;
    return settings;
}

FormatSettings formatSettingsFor(QLocale::Language language)
{
    FormatSettings settings;
    if (language == QLocale::English) {
        settings.decimalSeparator = QLatin1Char('.');
        settings.thousandSeparator = QLatin1Char(',');
    }
    return settings;
}

} // namespace kui
