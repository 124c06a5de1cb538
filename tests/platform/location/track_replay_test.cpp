#include "platform/location/track/track_replay.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/log.h"
#include "engine/world.h"
#include "platform/location/location_pump.h"
#include "platform/location/track/gpx_parser.h"
#include "platform/location/track/nmea_parser.h"
#include "support/muted_log_test.h"

namespace {

using platform::NativeFix;
using platform::Track;
using platform::TrackPoint;
using platform::TrackReplay;

constexpr double kStep = 1e-5;  // degrees of latitude, about 1.11 m

// A walk north, one point a second from `t0`, each `kStep` further.
Track walk_north(int points) {
    Track track{"walk.gpx", {}};
    for (int i = 0; i < points; ++i) {
        track.points.push_back(TrackPoint{37.78 + i * kStep, -122.41, 0.0, 1000.0 + i, i + 1});
    }
    return track;
}

// Indices into walk_north() of a delivered fix.
int index_of(const NativeFix& fix) {
    return static_cast<int>(std::lround((fix.latitude - 37.78) / kStep));
}

class TrackReplayTest : public test_support::MutedLogTest {
  protected:
    // A replay on the hand-moved clock `now_`.
    TrackReplay replay_of(Track track) {
        return TrackReplay(std::move(track), [this] { return now_; });
    }
    // A callback writing the walk index of every fix into `played_`.
    platform::NativeFixCallback record() {
        return [this](std::optional<NativeFix> fix) { played_.push_back(index_of(*fix)); };
    }

    double now_ = 0;
    std::vector<int> played_;
};

TEST_F(TrackReplayTest, PlaysOnGameTimeAtTheRecordedSpacing) {
    engine::World world;
    Track track = walk_north(5);
    track.points[1].time = 1002.0;  // 2 s after the first
    track.points[2].time.reset();   // no stamp: 1 s after the one before
    track.points[3].time = 1002.5;  // earlier than where it would play: a step after it
    track.points[4].time = 1010.0;  // 8 s after the second, whatever the points between did
    TrackReplay replay(track, [&world] { return world.time().time; });
    platform::LocationPump pump(world, nullptr, &replay);

    world.run_for(1.0);  // game time before the request does not count
    const double requested_at = world.time().time;
    std::vector<std::pair<int, double>> played;  // index, seconds after the request
    replay.request(0, 0.0f, [&](std::optional<NativeFix> fix) {
        ASSERT_TRUE(fix.has_value());
        played.emplace_back(index_of(*fix), world.time().time - requested_at);
    });
    world.run_for(12.0);

    const double expected[] = {0.0, 2.0, 3.0, 4.0, 10.0};
    ASSERT_EQ(played.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(played[i].first, i);
        // Delivered by the first frame that reaches its time, never before.
        EXPECT_GE(played[i].second, expected[i] - 1e-6);
        EXPECT_LT(played[i].second, expected[i] + 1.0 / 60 + 1e-6);
    }
    EXPECT_EQ(engine::Log::count("line 4: time stamp earlier"), 1u);
    EXPECT_TRUE(replay.finished());
    EXPECT_EQ(engine::Log::count("replay finished"), 1u);
}

// A stamp going back in time plays in order of arrival and leaves the points after it on their
// recorded times, with the filter the game asks for (every 100 ms, 0.1 m).
TEST_F(TrackReplayTest, AStampGoingBackPlaysInOrderAndDelaysNothing) {
    const Track tracks[] = {
        platform::parse_gpx(
            "<gpx><trk><trkseg>\n"
            "<trkpt lat=\"37.78000\" lon=\"-122.41\"><time>2024-05-01T10:00:00Z</time></trkpt>\n"
            "<trkpt lat=\"37.78001\" lon=\"-122.41\"><time>2024-05-01T10:00:05Z</time></trkpt>\n"
            "<trkpt lat=\"37.78002\" lon=\"-122.41\"><time>2024-05-01T09:59:00Z</time></trkpt>\n"
            "<trkpt lat=\"37.78003\" lon=\"-122.41\"><time>2024-05-01T10:00:07Z</time></trkpt>\n"
            "</trkseg></trk></gpx>\n",
            "back.gpx"),
        platform::parse_nmea("$GPGGA,100000.00,3746.8000,N,12224.6000,W,1,08,0.9,16.0,M,,M,,\r\n"
                             "$GPGGA,100005.00,3746.8006,N,12224.6000,W,1,08,0.9,16.0,M,,M,,\r\n"
                             "$GPGGA,095904.00,3746.8012,N,12224.6000,W,1,08,0.9,16.0,M,,M,,\r\n"
                             "$GPGGA,100007.00,3746.8018,N,12224.6000,W,1,08,0.9,16.0,M,,M,,\r\n",
                             "back.nmea"),
    };
    for (const Track& track : tracks) {
        SCOPED_TRACE(track.source);
        engine::Log::clear_recent();
        ASSERT_EQ(track.points.size(), 4u);
        engine::World world;
        TrackReplay replay(track, [&world] { return world.time().time; });
        platform::LocationPump pump(world, nullptr, &replay);
        std::vector<std::pair<double, double>> played;  // latitude, seconds after the request
        replay.request(100, 0.1f, [&](std::optional<NativeFix> fix) {
            played.emplace_back(fix->latitude, world.time().time);
        });
        world.run_for(10.0);

        const double expected[] = {0.0, 5.0, 6.0, 7.0};
        ASSERT_EQ(played.size(), 4u);
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            EXPECT_NEAR(played[i].first, track.points[i].latitude, 1e-9);
            EXPECT_GE(played[i].second, expected[i] - 1e-6);
            EXPECT_LT(played[i].second, expected[i] + 1.0 / 30);
        }
        EXPECT_EQ(engine::Log::count("line " + std::to_string(track.points[2].line) +
                                     ": time stamp earlier than the points before it, played in "
                                     "order of arrival 1.00 s after the point before"),
                  1u);
    }
}

TEST_F(TrackReplayTest, HonoursMinimumIntervalAndDistance) {
    struct Case {
        const char* name;
        int min_interval_ms;
        float min_distance_m;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {"everything", 0, 0.0f, {0, 1, 2, 3, 4, 5, 6}},
        {"interval", 2500, 0.0f, {0, 3, 6}},
        {"distance", 0, 2.0f, {0, 2, 4, 6}},
        {"both", 1500, 3.0f, {0, 3, 6}},
        {"distance just under a step", 100, 1.11f, {0, 1, 2, 3, 4, 5, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        now_ = 0;
        played_.clear();
        TrackReplay replay = replay_of(walk_north(7));
        replay.request(c.min_interval_ms, c.min_distance_m, record());
        // One dispatch late in the walk must decide exactly as frame-by-frame dispatches would.
        now_ = 2.5;
        replay.dispatch();
        now_ = 10.0;
        replay.dispatch();
        EXPECT_EQ(played_, c.expected);
    }
}

TEST_F(TrackReplayTest, StandingStillIsNotReported) {
    Track track = walk_north(3);
    track.points[1].latitude = track.points[0].latitude;  // a second at the same spot
    TrackReplay replay = replay_of(track);
    replay.request(100, 0.1f, record());
    now_ = 5;
    replay.dispatch();
    EXPECT_EQ(played_, (std::vector<int>{0, 2}));
}

TEST_F(TrackReplayTest, StopsWhenToldEvenFromItsCallbackAndRestartsOnANewRequest) {
    TrackReplay replay = replay_of(walk_north(4));
    replay.request(0, 0.0f, [&](std::optional<NativeFix> fix) {
        played_.push_back(index_of(*fix));
        replay.stop();
    });
    now_ = 10;
    replay.dispatch();  // all four are due; the callback stops after the first
    replay.dispatch();
    EXPECT_EQ(played_, (std::vector<int>{0}));

    replay.request(0, 0.0f, record());
    replay.dispatch();  // from the first point again, timed from the new request
    now_ = 11;
    replay.dispatch();
    EXPECT_EQ(played_, (std::vector<int>{0, 0, 1}));

    replay.stop();
    now_ = 20;
    replay.dispatch();
    EXPECT_EQ(played_.size(), 3u);
}

TEST_F(TrackReplayTest, DropsAPointWithAnInvalidCoordinate) {
    Track track = walk_north(3);
    track.points[1].longitude = std::nan("");
    TrackReplay replay = replay_of(track);
    replay.request(0, 0.0f, record());
    now_ = 5;
    replay.dispatch();
    EXPECT_EQ(played_, (std::vector<int>{0, 2}));
    EXPECT_TRUE(engine::Log::contains("line 2: dropped a fix with an invalid coordinate"));
}

}  // namespace
