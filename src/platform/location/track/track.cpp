/*
 * Logs skipped lines up to a limit and reports the remainder on destruction. Counting continues
 * past the limit: 23 skips give 20 warnings and a closing line saying 3 more.
 */
#include "platform/location/track/track.h"

#include <string>

#include "engine/log.h"

namespace platform {

void SkippedLines::skip(int line, std::string_view what) {
    if (++count_ > kListed) return;
    engine::Log::warning("Track " + source_ + " line " + std::to_string(line) + ": " +
                         std::string(what) + ", skipped");
}

SkippedLines::~SkippedLines() {
    if (count_ <= kListed) return;
    engine::Log::warning("Track " + source_ + ": " + std::to_string(count_ - kListed) +
                         " more malformed lines skipped");
}

}  // namespace platform
