// fake_environment: an environment-variable lookup over a fixed table, for code that reads
// HOME, XDG_* and the like.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace test_support {

inline auto fake_environment(std::map<std::string, std::string> variables) {
    return [variables = std::move(variables)](std::string_view name) -> std::optional<std::string> {
        auto found = variables.find(std::string(name));
        if (found == variables.end()) return std::nullopt;
        return found->second;
    };
}

}  // namespace test_support
