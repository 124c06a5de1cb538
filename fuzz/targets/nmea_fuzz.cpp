// NMEA logs given with --track through the NMEA reader; the checks are the
// Track's promises (track_checks.h).
#include <cstddef>
#include <cstdint>

#include "platform/location/track/nmea_parser.h"
#include "track_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return fuzz_track_parser(platform::parse_nmea, "fuzz.nmea", data, size);
}
