#pragma once

// The session's national-language settings that the translator and the runtime assume
// alike: dates shown and read as the enterprise's users type them, numbers with a full
// stop as decimal separator and English month and day names.
namespace kdb::nls {

inline constexpr char DateFormat[] = "DD/MM/YYYY";
inline constexpr char DateTimeInputFormat[] = "DD/MM/YYYY HH24:MI:SS";
inline constexpr char DecimalSeparator = '.';
inline constexpr char GroupSeparator = ',';

} // namespace kdb::nls
