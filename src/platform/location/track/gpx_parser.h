// GPX reading: the <trkpt lat=".." lon=".."> points of a GPX file with their <ele> and <time>,
// in file order. Not a general XML reader: comments and CDATA are passed over, other elements
// are ignored. A malformed point is skipped with one warning naming its line. Pure; any thread.
#pragma once

#include <string_view>

#include "platform/location/track/track.h"

namespace platform {

Track parse_gpx(std::string_view text, std::string_view source);

}  // namespace platform
