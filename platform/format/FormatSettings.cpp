#include "format/FormatSettings.h"

namespace kui {

FormatSettings &formatSettings()
{
    static FormatSettings settings;
    return settings;
}

} // namespace kui
