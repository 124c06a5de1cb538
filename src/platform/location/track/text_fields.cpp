/*
 * Trims text and converts whole fields to numbers or UTC seconds, with an empty optional for
 * whatever does not fit. parse_number trims for itself, so callers may pass raw slices.
 */
#include "platform/location/track/text_fields.h"

#include <charconv>
#include <chrono>
#include <cmath>

#include "engine/time_stamp.h"

namespace platform {

std::string_view trim(std::string_view text) {
    constexpr std::string_view kSpace = " \t\r\n";
    const auto first = text.find_first_not_of(kSpace);
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(kSpace);
    return text.substr(first, last - first + 1);
}

std::optional<double> parse_number(std::string_view field) {
    field = trim(field);
    // std::from_chars does not accept a leading '+', so it is removed first.
    if (!field.empty() && field.front() == '+') field.remove_prefix(1);
    double value = 0;
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value,
                                              std::chars_format::general);
    // from_chars stops at the first character it cannot use, so only an end at the field's end
    // proves that all of it was read.
    if (field.empty() || error != std::errc() || end != field.data() + field.size()) {
        return std::nullopt;
    }
    if (!std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<double> parse_utc_timestamp(std::string_view text) {
    const auto stamp = engine::parse_time_stamp(text);
    if (!stamp || !stamp->has_seconds) return std::nullopt;
    const auto since_epoch = engine::instant_of(*stamp, std::chrono::seconds(0)).time_since_epoch();
    return std::chrono::duration<double>(since_epoch).count();
}

}  // namespace platform
