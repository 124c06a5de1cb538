// Reading one gpsd report (as libgps leaves it after gps_read) into what the location service
// needs: nothing new, "no fix", a usable fix, or a fix whose coordinate cannot be used.
// Runs on the gpsd worker thread; pure. The only header of ours that includes gps.h.
#pragma once

#include <gps.h>

#include "platform/location/location_fix.h"

namespace platform {

enum class GpsdReportKind {
    Nothing,        // not a position report (sky view, version, device list, ...)
    NoFix,          // a position report without a 2D or 3D fix
    Fix,            // a usable fix
    BadCoordinate,  // a 2D/3D fix whose latitude or longitude is missing, not finite or out of
                    // range
};

struct GpsdReport {
    GpsdReportKind kind = GpsdReportKind::Nothing;
    LocationFix fix;  // for Fix and BadCoordinate; timestamp 0 when the report has no time
};

// The user range error assumed when only the dilution of precision says how good a fix is.
inline constexpr double kAssumedRangeErrorM = 5.0;

GpsdReport read_gpsd_report(const gps_data_t& data);

// eph when gpsd gives it, else the combined latitude/longitude errors, else HDOP times the
// assumed range error, else kAccuracyUnknown.
double horizontal_accuracy_of(const gps_fix_t& fix, const dop_t& dop);

}  // namespace platform
