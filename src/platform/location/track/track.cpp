#include "platform/location/track/track.h"

#include <string>

#include "engine/log.h"

namespace platform {

void warn_skipped(std::string_view source, int line, std::string_view what) {
    engine::Log::warning("Track " + std::string(source) + " line " + std::to_string(line) + ": " +
                         std::string(what) + ", skipped");
}

}  // namespace platform
