// LocationFix: one position reported by a location source, and the checks every source runs
// before a fix may reach the game. A plain value; any thread.
#pragma once

#include <string>

namespace platform {

struct LocationFix {
    double latitude = 0.0;             // degrees, north positive
    double longitude = 0.0;            // degrees, east positive
    double altitude = 0.0;             // metres above mean sea level (0 when unknown)
    double horizontal_accuracy = 0.0;  // metres, radius of the position's uncertainty
    double timestamp = 0.0;            // seconds since 1970-01-01 00:00 UTC
};

// Reported when a receiver gives no error estimate at all: large enough that the game treats
// the fix as weak, finite so it prints and compares like any other figure.
inline constexpr double kAccuracyUnknown = 10000.0;

// True when latitude lies in [-90, 90] and longitude in [-180, 180], both finite. A fix that
// fails this never reaches the game: it would throw the world origin to nowhere.
bool is_valid_coordinate(double latitude, double longitude);

// "37.779300, -122.419300" (or "nan" / "inf" as they are) for log lines.
std::string coordinate_text(double latitude, double longitude);

// Great-circle distance in metres on the mean Earth sphere; ample for "has it moved 0.1 m".
double ground_distance_m(double latitude_a, double longitude_a, double latitude_b,
                         double longitude_b);

}  // namespace platform
