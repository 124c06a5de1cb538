// NMEA reading: the positions of the GGA and RMC sentences of an NMEA 0183 log (any talker:
// GP, GN, GL, ...), in file order. Sentences of one epoch (same time of day) make one point;
// other sentence types, '#' comments and sentences that report no fix are passed over quietly;
// a malformed line (garbage, bad checksum, unreadable field) is skipped with one warning naming
// it. Times count from midnight of the first recorded day and roll over at midnight.
// Pure; any thread.
#pragma once

#include <string_view>

#include "platform/location/track/track.h"

namespace platform {

Track parse_nmea(std::string_view text, std::string_view source);

}  // namespace platform
