/*
 * Turns the fields libgps filled in into one verdict plus a fix, ruling out cases in order: no
 * mode, no 2D fix, no usable position. Only a report that passes these tests gets an altitude, an
 * accuracy and, if it carries one, a time.
 */
#include "platform/location/gpsd/gpsd_report.h"

#include <cmath>

namespace platform {
namespace {

// Rejects NaN, which gpsd uses for unknown figures, as well as zero.
bool usable(double metres) {
    return std::isfinite(metres) && metres > 0.0;
}

}  // namespace

double horizontal_accuracy_of(const gps_fix_t& fix, const dop_t& dop) {
    if (usable(fix.eph)) return fix.eph;
    // Errors of 3 m and 4 m combine to 5 m.
    if (usable(fix.epx) && usable(fix.epy)) return std::hypot(fix.epx, fix.epy);
    // An HDOP of 1.2 gives 6 m.
    if (usable(dop.hdop)) return dop.hdop * kAssumedRangeErrorM;
    return kAccuracyUnknown;
}

GpsdReport read_gpsd_report(const gps_data_t& data) {
    GpsdReport report;
    if ((data.set & MODE_SET) == 0) return report;
    const gps_fix_t& fix = data.fix;
    if (fix.mode < MODE_2D) {
        report.kind = GpsdReportKind::NoFix;
        return report;
    }
    // Copied before the check so that the worker can log a rejected coordinate.
    report.fix.latitude = fix.latitude;
    report.fix.longitude = fix.longitude;
    const bool has_position = (data.set & LATLON_SET) != 0;
    if (!has_position || !is_valid_coordinate(fix.latitude, fix.longitude)) {
        report.kind = GpsdReportKind::BadCoordinate;
        return report;
    }
    report.kind = GpsdReportKind::Fix;
    report.fix.altitude = std::isfinite(fix.altMSL)   ? fix.altMSL
                          : std::isfinite(fix.altHAE) ? fix.altHAE
                                                      : 0.0;
    report.fix.horizontal_accuracy = horizontal_accuracy_of(fix, data.dop);
    if (fix.time.tv_sec > 0) {
        report.fix.timestamp =
            static_cast<double>(fix.time.tv_sec) + static_cast<double>(fix.time.tv_nsec) * 1e-9;
    }
    return report;
}

}  // namespace platform
