// Field readers shared by the track parsers: strict numbers and ISO 8601 time stamps. A field
// that does not read cleanly to its end gives an empty optional. Pure functions; any thread.
#pragma once

#include <optional>
#include <string_view>

namespace platform {

std::string_view trim(std::string_view text);

// A finite decimal number filling the whole (trimmed) field; "nan", "inf" and "12abc" fail.
std::optional<double> parse_number(std::string_view field);

// A stamp of engine/time_stamp.h with its seconds ("2024-05-01T10:00:04Z", a fraction and a
// zone optional; none: UTC) to seconds since 1970-01-01 00:00 UTC.
std::optional<double> parse_utc_timestamp(std::string_view text);

}  // namespace platform
