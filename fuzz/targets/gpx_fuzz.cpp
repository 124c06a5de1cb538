// GPX track files given with --track through the GPX reader; the checks are the
// Track's promises (track_checks.h).
#include <cstddef>
#include <cstdint>

#include "platform/location/track/gpx_parser.h"
#include "track_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return fuzz_track_parser(platform::parse_gpx, "fuzz.gpx", data, size);
}
