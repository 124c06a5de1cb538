// The catch date as the collection shows it: month "/" day "/" year, plain numbers without
// leading zeros (3/7/2024). Any thread.
#pragma once

#include <string>

#include "engine/clock.h"

namespace game {

inline std::string catch_date_text(const engine::DateTime& local) {
    return std::to_string(local.month) + "/" + std::to_string(local.day) + "/" +
           std::to_string(local.year);
}

}  // namespace game
