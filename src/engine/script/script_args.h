// ScriptArgs: the words after a script command's name, with checked readers that say what is
// wrong in words a script writer can act on. Used by command parsers when a script is read.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/result.h"

namespace engine {

class ScriptArgs {
  public:
    explicit ScriptArgs(std::vector<std::string> words) : words_(std::move(words)) {}

    std::size_t size() const { return words_.size(); }
    const std::string& text(std::size_t index) const { return words_.at(index); }

    // An error unless there are `min` to `max` words.
    Status expect_count(std::size_t min, std::size_t max) const;
    // A finite number; `name` is the argument's name in the message ("X", "LAT").
    Result<double> number(std::size_t index, std::string_view name) const;
    // A duration in seconds, 0 to kMaxSeconds.
    Result<double> seconds(std::size_t index) const;

    // A day of game time: longer waits are typing slips that would hold a run for days.
    static constexpr double kMaxSeconds = 86400;

  private:
    std::vector<std::string> words_;
};

}  // namespace engine
