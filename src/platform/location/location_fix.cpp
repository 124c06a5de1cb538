#include "platform/location/location_fix.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace platform {
namespace {

constexpr double kMeanEarthRadius = 6371008.8;  // metres
constexpr double kDegToRad = 3.14159265358979323846 / 180.0;

}  // namespace

bool is_valid_coordinate(double latitude, double longitude) {
    // The comparisons are false for NaN, so a NaN fails without a separate test.
    return latitude >= -90.0 && latitude <= 90.0 && longitude >= -180.0 && longitude <= 180.0;
}

std::string coordinate_text(double latitude, double longitude) {
    char text[64];
    std::snprintf(text, sizeof text, "%.6f, %.6f", latitude, longitude);
    return text;
}

double ground_distance_m(double latitude_a, double longitude_a, double latitude_b,
                         double longitude_b) {
    // Haversine: stays exact for the centimetre steps the update filters compare.
    const double phi_a = latitude_a * kDegToRad;
    const double phi_b = latitude_b * kDegToRad;
    const double d_phi = phi_b - phi_a;
    const double d_lambda = (longitude_b - longitude_a) * kDegToRad;
    const double s = std::sin(d_phi / 2) * std::sin(d_phi / 2) + std::cos(phi_a) * std::cos(phi_b) *
                                                                     std::sin(d_lambda / 2) *
                                                                     std::sin(d_lambda / 2);
    return 2.0 * kMeanEarthRadius * std::asin(std::min(1.0, std::sqrt(s)));
}

}  // namespace platform
