/*
 * Checks the path from track text to a list of points, for GPX and NMEA input and for files whose
 * format must be recognised first. A malformed entry costs only itself: the parser logs its line
 * number, skips it and reads on. The tests therefore compare both the surviving points and the log
 * messages, and the exact message counts need a log that holds nothing from an earlier test.
 * Loading a file is stricter than parsing, since a track without points is an error there.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/log.h"
#include "platform/location/track/gpx_parser.h"
#include "platform/location/track/nmea_parser.h"
#include "platform/location/track/text_fields.h"
#include "platform/location/track/track_file.h"
#include "support/muted_log_test.h"
#include "support/temp_folder.h"

namespace {

using platform::Track;

using TrackParsingTest = test_support::MutedLogTest;

struct Expected {
    double latitude;
    double longitude;
    double altitude;
    std::optional<double> time;
    int line;
};

// The size check comes first because the loop indexes both lists. A failed ASSERT leaves only this
// helper, so the calling test still goes on to its log checks. The coordinate tolerance of 1e-7
// degrees is about a centimetre of latitude.
void expect_points(const Track& track, const std::vector<Expected>& expected) {
    ASSERT_EQ(track.points.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("point " + std::to_string(i));
        const auto& p = track.points[i];
        EXPECT_NEAR(p.latitude, expected[i].latitude, 1e-7);
        EXPECT_NEAR(p.longitude, expected[i].longitude, 1e-7);
        EXPECT_NEAR(p.altitude, expected[i].altitude, 1e-9);
        // Both must agree on having a time before either is dereferenced; with that settled,
        // testing p.time alone is enough below.
        ASSERT_EQ(p.time.has_value(), expected[i].time.has_value());
        if (p.time) {
            EXPECT_NEAR(*p.time, *expected[i].time, 1e-6);
        }
        EXPECT_EQ(p.line, expected[i].line);
    }
}

// 2024-05-01T10:00:00Z
constexpr double kTen = 1714557600.0;

TEST_F(TrackParsingTest, GpxReadsPointsAndSkipsMalformedOnesNamingTheLine) {
    const std::string gpx =
        "<?xml version=\"1.0\"?>\n"                                   // 1
        "<gpx><trk><trkseg>\n"                                        // 2
        "<trkpt lat=\"37.7793\" lon=\"-122.4193\"><ele>16.5</ele>\n"  // 3
        "  <time>2024-05-01T10:00:00Z</time></trkpt>\n"               // 4
        "<trkpt lon='-122.4192' "
        "lat='37.7794'><time>2024-05-01T12:00:01.5+02:00</time></trkpt>\n"           // 5
        "<trkpt lat=\"37.7795\" lon=\"-122.4191\"/>\n"                               // 6
        "<!-- <trkpt lat=\"1\" lon=\"1\"/> a point commented out -->\n"              // 7
        "<trkpt lat=\"37.7796\"><ele>1</ele></trkpt>\n"                              // 8
        "<trkpt lat=\"91.0\" lon=\"-122.4\"></trkpt>\n"                              // 9
        "<trkpt lat=\"nan\" lon=\"-122.4\"></trkpt>\n"                               // 10
        "<trkpt lat=\"37.7797\" lon=\"-122.419x\"></trkpt>\n"                        // 11
        "<trkpt lat=\"37.7798\" lon=\"-122.4188\"><ele>high</ele></trkpt>\n"         // 12
        "<trkpt lat=\"37.7799\" lon=\"-122.4187\"><time>yesterday</time></trkpt>\n"  // 13
        "<trkpt lat=\"37.7800\" "
        "lon=\"-122.4186\"><time>2024-02-30T00:00:00Z</time></trkpt>\n"       // 14
        "<trkpt lat=\"37.7801\" lon=\"-122.4185\"><ele>3\n"                   // 15
        "<trkpt lat=\"37.7802\" lon=\"-122.4184\"><ele>-2.5</ele></trkpt>\n"  // 16
        "</trkseg></trk></gpx>\n";
    const Track track = platform::parse_gpx(gpx, "walk.gpx");

    expect_points(track, {{37.7793, -122.4193, 16.5, kTen, 3},
                          {37.7794, -122.4192, 0.0, kTen + 1.5, 5},
                          {37.7795, -122.4191, 0.0, std::nullopt, 6},
                          {37.7802, -122.4184, -2.5, std::nullopt, 16}});
    for (int line : {8, 9, 10, 11, 12, 13, 14, 15}) {
        EXPECT_EQ(engine::Log::count("Track walk.gpx line " + std::to_string(line) + ":"), 1u)
            << "line " << line;
    }
    EXPECT_EQ(engine::Log::count("skipped"), 8u);
}

TEST_F(TrackParsingTest, NmeaJoinsOneEpochAndSkipsMalformedLinesNamingThem) {
    const std::string nmea =
        "# recorded on foot\r\n"                                                      // 1
        "$GPGGA,235958.00,3746.7580,N,12225.1580,W,1,08,0.9,16.0,M,-29.9,M,,*61\r\n"  // 2
        "$GPGSA,A,3,04,05,09,12,17,20,24,25,,,,,1.6,0.9,1.3*30\r\n"                   // 3
        "$GPRMC,235958.00,A,3746.7580,N,12225.1580,W,2.7,38.0,010524,,,A*76\r\n"      // 4
        "$GNRMC,235959.50,A,3746.7586,N,12225.1575,W,2.7,38.0,010524,,,A\r\n"         // 5
        "$GPGGA,235959.50,3746.7586,N,12225.1575,W,1,08,0.9,17.0,M,-29.9,M,,\r\n"     // 6
        "$GPGGA,000000.00,3746.7592,N,12225.1570,W,0,00,,,M,,M,,\r\n"                 // 7
        "$GPRMC,000001.00,V,,,,,,,020524,,,N\r\n"                                     // 8
        "$GPRMC,000002.00,A,3746.7598,S,00225.1565,E,2.7,38.0,020524,,,A*00\r\n"      // 9
        "garbage from the serial line\r\n"                                            // 10
        "$GPGGA,000003.00,3746.7604,N,12275.1560,W,1,08,0.9,16.0,M,,M,,\r\n"          // 11
        "$GPGGA,000004.00,9146.7604,N,12225.1560,W,1,08,0.9,16.0,M,,M,,\r\n"          // 12
        "$GPGGA,0000xx.00,3746.7604,N,12225.1560,W,1,08,0.9,16.0,M,,M,,\r\n"          // 13
        "$GPGGA,000005.00,3746.7604,N\r\n"                                            // 14
        "$GPGGA,,3746.7610,N,12225.1555,W,1,08,0.9,,M,,M,,\r\n"                       // 15
        "$GPGGA,000006.00,3746.7616,N,12225.1550,W,1,08,0.9,15.5,M,,M,,\r\n";         // 16
    const Track track = platform::parse_nmea(nmea, "walk.nmea");

    // Times count seconds from the midnight before the first point and keep rising past the next
    // one: 23:59:58 is 86398, and 00:00:06 becomes 86400 + 6 = 86406, which is t0 + 8.
    const double t0 = 23 * 3600 + 59 * 60 + 58;
    expect_points(track, {{37.779300, -122.419300, 16.0, t0, 2},
                          {37.779310, -122.4192916667, 17.0, t0 + 1.5, 5},
                          {37.779350, -122.4192583333, 0.0, std::nullopt, 15},
                          {37.779360, -122.419250, 15.5, t0 + 8, 16}});
    for (int line : {9, 10, 11, 12, 13, 14}) {
        EXPECT_EQ(engine::Log::count("Track walk.nmea line " + std::to_string(line) + ":"), 1u)
            << "line " << line;
    }
    EXPECT_EQ(engine::Log::count("skipped"), 6u);
    EXPECT_TRUE(engine::Log::contains("line 9: bad checksum"));
}

// The cap keeps a wrong file from flooding the log: of 100 bad lines, 20 are listed and the other
// 80 go into one closing message.
TEST_F(TrackParsingTest, AFileOfGarbageListsTwentyLinesAndCountsTheRest) {
    std::string junk;
    for (int i = 0; i < 100; ++i) junk += "\x7f\x01binary noise\n";
    EXPECT_TRUE(platform::parse_nmea(junk, "noise.bin").points.empty());
    EXPECT_EQ(engine::Log::count("Track noise.bin line "), 20u);
    EXPECT_TRUE(engine::Log::contains("line 20: not an NMEA sentence, skipped"));
    EXPECT_TRUE(engine::Log::contains("Track noise.bin: 80 more malformed lines skipped"));
}

TEST_F(TrackParsingTest, UtcTimestamps) {
    struct Case {
        const char* text;
        std::optional<double> seconds;
    };
    // No zone means UTC, and an offset may be written with or without a colon: 07:00 at -0300 is
    // 10:00 UTC. Letter case and surrounding spaces do not matter, but seconds are required, a
    // decimal point needs digits after it, and days are checked against the calendar, leap years
    // included.
    const Case cases[] = {
        {"1970-01-01T00:00:00Z", 0.0},
        {"2024-05-01T10:00:00Z", kTen},
        {"2024-05-01T10:00:00", kTen},
        {" 2024-05-01t10:00:00.250z ", kTen + 0.25},
        {"2024-05-01T12:30:00+02:30", kTen},
        {"2024-05-01T07:00:00-0300", kTen},
        {"2024-02-29T00:00:00Z", 1709164800.0},
        {"2023-02-29T00:00:00Z", std::nullopt},
        {"2024-13-01T00:00:00Z", std::nullopt},
        {"2024-05-01T24:00:00Z", std::nullopt},
        {"2024-05-01T10:00Z", std::nullopt},
        {"2024-05-01T10:00:00.Z", std::nullopt},
        {"2024-05-01T10:00:00Zjunk", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto seconds = platform::parse_utc_timestamp(c.text);
        ASSERT_EQ(seconds.has_value(), c.seconds.has_value());
        if (seconds) {
            EXPECT_NEAR(*seconds, *c.seconds, 1e-6);
        }
    }
}

TEST_F(TrackParsingTest, LoadTrackTellsFormatsApartAndRefusesWhatItCannotPlay) {
    test_support::TempFolder temp;
    // The stream is a temporary, destroyed at the end of its statement, so the file is flushed and
    // closed before its path is handed back. Binary mode writes the bytes unchanged.
    auto write = [&](const char* name, const std::string& text) {
        std::ofstream(temp / name, std::ios::binary) << text;
        return temp / name;
    };
    // Both good files share the extension .track, so only the content can tell them apart. This
    // one also puts a byte order mark and spaces before the first tag.
    const auto gpx = write("a.track", "\xEF\xBB\xBF  <gpx><trkpt lat=\"1\" lon=\"2\"/></gpx>");
    const auto nmea = write("b.track", "$GPGGA,000000,0100.000,N,00200.000,E,1,08,0.9,5,M,,M,,\n");
    const auto no_points = write("c.gpx", "<gpx><trk></trk></gpx>");
    const auto junk = write("d.nmea", "hello\nworld\n");

    auto loaded = platform::load_track(gpx);
    ASSERT_TRUE(loaded.ok()) << loaded.error();
    EXPECT_EQ(loaded->points.size(), 1u);
    EXPECT_EQ(loaded->source, "a.track");
    loaded = platform::load_track(nmea);
    ASSERT_TRUE(loaded.ok()) << loaded.error();
    EXPECT_NEAR(loaded->points.at(0).latitude, 1.0, 1e-9);

    // A well-formed GPX without points, plain text, a missing file and a folder must all fail,
    // each with an error that names the path.
    for (const auto& bad : {no_points, junk, temp / "missing.gpx", temp.path()}) {
        SCOPED_TRACE(bad.string());
        const auto result = platform::load_track(bad);
        ASSERT_FALSE(result.ok());
        EXPECT_NE(result.error().find(bad.string()), std::string::npos) << result.error();
    }
}

// Guards the recording itself: thirty points give 29 gaps, and no line of the file may be reported
// as malformed.
TEST_F(TrackParsingTest, TheRecordedWalkFixtureIsThirtyPointsOneSecondApart) {
    const auto track = platform::load_track(DINOROAM_FIXTURES "/tracks/sf_walk.nmea");
    ASSERT_TRUE(track.ok()) << track.error();
    ASSERT_EQ(track->points.size(), 30u);
    for (std::size_t i = 1; i < track->points.size(); ++i) {
        EXPECT_NEAR(*track->points[i].time - *track->points[i - 1].time, 1.0, 1e-9);
    }
    EXPECT_EQ(engine::Log::count("skipped"), 0u);
}

}  // namespace
