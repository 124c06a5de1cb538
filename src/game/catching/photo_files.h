// Photo files of the catch screen are named by the local date and time to the second,
// "yyyy-MM-dd-HH-mm-ss.jpg", so two saves in one second share a name and the second replaces
// the first. Any thread.
#pragma once

#include <string>

#include "engine/clock.h"

namespace game {

std::string photo_file_name(const engine::DateTime& local);

}  // namespace game
