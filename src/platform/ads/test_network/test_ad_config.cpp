/*
 * Maps each test ad failure to its settings name and back through one shared table, so both
 * directions agree on the spelling.
 */
#include "platform/ads/test_network/test_ad_config.h"

namespace platform {

std::string_view to_string(TestAdFailure failure) {
    for (const auto& [kind, name] : kTestAdFailures)
        if (kind == failure) return name;
    // An enum value missing from the table gives an empty view, while an unknown name below gives
    // nullopt.
    return "";
}

std::optional<TestAdFailure> parse_test_ad_failure(std::string_view name) {
    for (const auto& [kind, known] : kTestAdFailures)
        if (known == name) return kind;
    return std::nullopt;
}

}  // namespace platform
