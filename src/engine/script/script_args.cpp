/*
 * Checks a command's words one at a time and turns them into numbers, with errors that quote the
 * offending word. Parsers call expect_count first, since the readers use at() and would throw on a
 * missing word.
 */
#include "engine/script/script_args.h"

#include <charconv>
#include <cmath>

namespace engine {

Status ScriptArgs::expect_count(std::size_t min, std::size_t max) const {
    if (words_.size() >= min && words_.size() <= max) return {};
    std::string wanted =
        min == max ? std::to_string(min) : std::to_string(min) + " to " + std::to_string(max);
    return make_error("takes " + wanted + (max == 1 ? " argument" : " arguments") + ", got " +
                      std::to_string(words_.size()));
}

Result<double> ScriptArgs::number(std::size_t index, std::string_view name) const {
    const std::string& word = words_.at(index);
    double value = 0;
    const char* end = word.data() + word.size();
    auto [stop, ec] = std::from_chars(word.data(), end, value);
    // The whole word must be used up, so "1.5s" is refused. std::from_chars also reads "inf" and
    // "nan", which the isfinite test turns away.
    if (ec != std::errc() || stop != end || !std::isfinite(value))
        return make_error(std::string(name) + " must be a number, got '" + word + "'");
    return value;
}

Result<double> ScriptArgs::seconds(std::size_t index) const {
    auto value = number(index, "SECONDS");
    if (!value) return value;
    // Both ends are allowed: 0 and 86400 pass.
    if (*value < 0 || *value > kMaxSeconds)
        return make_error("SECONDS must be from 0 to " + std::to_string(int(kMaxSeconds)) +
                          ", got '" + words_.at(index) + "'");
    return value;
}

}  // namespace engine
