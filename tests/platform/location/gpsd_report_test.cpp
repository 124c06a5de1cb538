/*
 * Checks how raw gpsd structures turn into a position report: which source the accuracy is taken
 * from, which reports count as a fix, and which altitude and time a fix carries. The tests fill
 * the gpsd structs by hand, so no daemon is needed. NaN stands for a value the receiver did not
 * supply, as gpsd itself marks it.
 */
#include "platform/location/gpsd/gpsd_report.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

using platform::GpsdReportKind;

const double kNaN = std::nan("");

TEST(GpsdReportTest, AccuracyComesFromEphThenAxisErrorsThenDilution) {
    struct Case {
        const char* name;
        double eph, epx, epy, hdop;
        double expected;
    };
    // Each row removes the better source to expose the next. Axis errors combine as a hypotenuse,
    // so 3 and 4 give 5; with one of them NaN the result falls through to hdop times the assumed
    // range error. A zero eph is passed over too, leaving 6 and 8 to give 10.
    const Case cases[] = {
        {"eph", 17.1, 3.0, 4.0, 0.9, 17.1},
        {"axis errors", kNaN, 3.0, 4.0, 0.9, 5.0},
        {"one axis missing", kNaN, 3.0, kNaN, 0.9, 0.9 * platform::kAssumedRangeErrorM},
        {"zero eph is no estimate", 0.0, 6.0, 8.0, kNaN, 10.0},
        {"nothing at all", kNaN, kNaN, kNaN, kNaN, platform::kAccuracyUnknown},
    };
    for (const Case& c : cases) {
        gps_fix_t fix{};
        fix.eph = c.eph;
        fix.epx = c.epx;
        fix.epy = c.epy;
        dop_t dop{};
        dop.hdop = c.hdop;
        EXPECT_DOUBLE_EQ(platform::horizontal_accuracy_of(fix, dop), c.expected) << c.name;
    }
}

TEST(GpsdReportTest, OnlyTwoOrThreeDimensionalFixesWithAUsableCoordinateCount) {
    struct Case {
        const char* name;
        gps_mask_t set;
        int mode;
        double latitude, longitude;
        GpsdReportKind expected;
    };
    const gps_mask_t tpv = MODE_SET | LATLON_SET | TIME_SET;
    // The first row has a good mode and position but lacks MODE_SET, so it must be ignored.
    // Without a 2D or 3D mode the answer is NoFix even when the coordinates, such as 0, 0, are in
    // range.
    const Case cases[] = {
        {"not a position report", TIME_SET, MODE_3D, 37.78, -122.41, GpsdReportKind::Nothing},
        {"no fix", MODE_SET, MODE_NO_FIX, kNaN, kNaN, GpsdReportKind::NoFix},
        {"mode not seen", MODE_SET, MODE_NOT_SEEN, 0.0, 0.0, GpsdReportKind::NoFix},
        {"2D", tpv, MODE_2D, 37.78, -122.41, GpsdReportKind::Fix},
        {"3D", tpv, MODE_3D, 37.78, -122.41, GpsdReportKind::Fix},
        {"3D without a position", MODE_SET, MODE_3D, kNaN, kNaN, GpsdReportKind::BadCoordinate},
        {"not a number", tpv, MODE_3D, kNaN, -122.41, GpsdReportKind::BadCoordinate},
        {"infinite", tpv, MODE_2D, 37.78, INFINITY, GpsdReportKind::BadCoordinate},
        {"out of range", tpv, MODE_3D, 95.0, -122.41, GpsdReportKind::BadCoordinate},
    };
    for (const Case& c : cases) {
        auto data = std::make_unique<gps_data_t>();
        data->set = c.set;
        data->fix.mode = c.mode;
        data->fix.latitude = c.latitude;
        data->fix.longitude = c.longitude;
        data->fix.altMSL = kNaN;
        data->fix.altHAE = kNaN;
        data->fix.eph = 4.0;
        EXPECT_EQ(platform::read_gpsd_report(*data).kind, c.expected) << c.name;
    }
}

TEST(GpsdReportTest, AFixCarriesAltitudeAndTime) {
    auto data = std::make_unique<gps_data_t>();
    data->set = MODE_SET | LATLON_SET | TIME_SET | ALTITUDE_SET;
    data->fix.mode = MODE_3D;
    data->fix.latitude = 37.7793;
    data->fix.longitude = -122.4193;
    data->fix.altMSL = kNaN;
    data->fix.altHAE = -13.4;  // only the ellipsoid height: better than nothing
    data->fix.eph = 17.1;
    // Seconds and nanoseconds are joined into one double: 1714557604 + 500000000 / 1e9 =
    // 1714557604.5.
    data->fix.time = {1714557604, 500000000};
    const auto report = platform::read_gpsd_report(*data);
    ASSERT_EQ(report.kind, GpsdReportKind::Fix);
    EXPECT_EQ(report.fix.latitude, 37.7793);
    EXPECT_EQ(report.fix.longitude, -122.4193);
    EXPECT_EQ(report.fix.altitude, -13.4);
    EXPECT_EQ(report.fix.horizontal_accuracy, 17.1);
    EXPECT_DOUBLE_EQ(report.fix.timestamp, 1714557604.5);

    // The ellipsoid height is still -13.4 here, so reading 16.5 shows that mean sea level wins
    // when both are present.
    data->fix.altMSL = 16.5;
    // TIME_SET stays in the mask, yet a zero time must come out as 0.0.
    data->fix.time = {0, 0};
    const auto untimed = platform::read_gpsd_report(*data);
    EXPECT_EQ(untimed.fix.altitude, 16.5);
    EXPECT_EQ(untimed.fix.timestamp, 0.0) << "stamped later, on the main thread";
}

}  // namespace
