// GeoCoordinate: one geographic position as the location feed and the map exchange it.
//
// A plain value; location records are shared by reference between listeners, so the record itself
// is what the game keeps and mutates, not this header's concern. Any thread.
#pragma once

namespace map {

struct GeoCoordinate {
    double latitude = 0.0;     // degrees, north positive
    double longitude = 0.0;    // degrees, east positive
    double altitude = 0.0;     // metres above the reference surface
    double update_time = 0.0;  // seconds since 1970-01-01 00:00 UTC of the last update

    bool operator==(const GeoCoordinate&) const = default;
};

}  // namespace map
