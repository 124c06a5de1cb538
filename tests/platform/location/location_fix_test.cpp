#include "platform/location/location_fix.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/location/update_filter.h"

namespace {

using platform::LocationFix;
using platform::UpdateFilter;
using platform::UpdateLimits;

TEST(LocationFixTest, OnlyFiniteInRangeCoordinatesAreValid) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double latitude;
        double longitude;
        bool valid;
    };
    const Case cases[] = {
        {37.7793, -122.4193, true}, {90.0, 180.0, true},   {-90.0, -180.0, true},
        {0.0, 0.0, true},           {90.0001, 0.0, false}, {0.0, -180.0001, false},
        {nan, 0.0, false},          {0.0, nan, false},     {inf, 0.0, false},
        {0.0, -inf, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::is_valid_coordinate(c.latitude, c.longitude), c.valid)
            << c.latitude << ", " << c.longitude;
    }
}

TEST(LocationFixTest, GroundDistanceMatchesKnownSpans) {
    EXPECT_NEAR(platform::ground_distance_m(37.78, -122.41, 37.78001, -122.41), 1.112, 0.001);
    // San Francisco City Hall to the Ferry Building, about 2.9 km as the crow flies.
    EXPECT_NEAR(platform::ground_distance_m(37.7793, -122.4193, 37.7955, -122.3937), 2882, 15);
    EXPECT_EQ(platform::ground_distance_m(37.78, -122.41, 37.78, -122.41), 0.0);
}

TEST(UpdateFilterTest, AFixCrossingTheAccuracyLimitPassesWithoutMoving) {
    UpdateFilter filter(UpdateLimits{0.0, 0.1, 70.0});
    auto at = [](double accuracy) { return LocationFix{37.78, -122.41, 0.0, accuracy, 0.0}; };
    struct Step {
        double accuracy;
        bool passes;
    };
    const Step steps[] = {
        {10.0, true},   // the first always passes
        {12.0, false},  // same place, still good
        {71.0, true},   // became weak
        {90.0, false},  // still weak
        {70.0, true},   // good again: the limit itself counts as good
        // An accuracy that is no radius is unknown, so weak: NaN compares false with the
        // limit and must not count as good.
        {std::nan(""), true},
        {10.0, true},
        {-5.0, true},
        {std::numeric_limits<double>::infinity(), false},
    };
    for (const Step& s : steps) {
        EXPECT_EQ(filter.accept(at(s.accuracy), 0.0), s.passes) << s.accuracy;
    }
}

}  // namespace
