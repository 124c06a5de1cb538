// Making supply points on a tile's points of interest: the template by season, the marker's
// height, parent, name, tag and layer, the load event, the identity from four-decimal
// coordinates shared by close points, and points the map has no entry for.
#include <gtest/gtest.h>

#include "engine/physics/layers.h"
#include "engine/scene/resources.h"
#include "engine/world.h"
#include "game/mapscreen/touch_range.h"
#include "game/population/marker_timer.h"
#include "game/population/supply_point_creator.h"
#include "game/state/state_world.h"
#include "map/map_tile.h"
#include "map/poi_entry.h"
#include "map/tile_map.h"

namespace population_test {
namespace {

// Runs the creator in a world where the fixture supplies the templates, the map projection, the
// map entry and the tile. A test makes a feature from that shared entry and tile, passes it to
// Create, and reads the returned marker, its timer or the last path in `built`. The templates
// append to `built` themselves, so the choice between them can be read after the call. The feature
// points to the entry instead of copying it, so changes to the entry, such as a new subscriber,
// reach Create.
class SupplyPointCreatorTest : public state_test::StateWorld {
  protected:
    SupplyPointCreatorTest() {
        store();
        auto& resources = world().service<engine::Resources>();
        for (std::string path : {"Test/Normal", "Test/Christmas"}) {
            // The path is captured by copy because the loop variable is gone after its pass, while
            // the template is run later, for each marker built from it.
            resources.register_template(path, [this, path](engine::SceneObject& root) {
                built.push_back(path);
                root.transform().set_local_position({0, 0.5f, 0});  // the template's own height
                // The template links the two components itself. The timer test reaches the timer
                // through this link, not by looking for the component.
                auto& range = root.add_component<game::TouchRange>();
                range.markerType = game::MarkerType::MARKER;
                range.markerTimer = &root.add_component<game::MarkerTimer>();
            });
        }
        entry.kind = "park";
        entry.normalTemplate = "Test/Normal";
        entry.christmasTemplate = "Test/Christmas";
        entry.tag = "Markers1";
        entry.layer = engine::Layers::kIgnoreRaycast;
        auto& map_object = world().create_object("Map");
        map_object.set_active(false);  // only its projection is used: origin (0, 0), 1 unit a metre
        creator().map = &map_object.add_component<map::TileMap>();
        tile = &world().create_object("10-20-16").add_component<map::MapTile>();
    }

    game::SupplyPointCreator& creator() { return world().service<game::SupplyPointCreator>(); }

    // The feature refers to the fixture's tile and its object, so it must not outlive them. `with`
    // may be null, for a point the map does not list. The 2.0 multiplies the height only: x and z
    // pass through unchanged.
    map::PoiFeature feature(engine::Vec3 point, const map::PoiEntry* with) {
        return map::PoiFeature{*tile,          tile->object(), with, "park",
                               "Dolores Park", point,          2.0f, std::nullopt};
    }

    map::PoiEntry entry;
    map::MapTile* tile = nullptr;
    std::vector<std::string> built;  // the templates made, in order
};

TEST_F(SupplyPointCreatorTest, TheMarkerStandsOnThePointUnderTheTileTaggedAndLayeredByItsEntry) {
    int loads = 0;
    // Subscribed before Create, or the event would pass unseen. The parent is checked inside the
    // listener, which proves that the marker already hangs under the tile when the event is
    // raised.
    entry.loadEvent.subscribe([&](const map::PoiFeature& f, engine::SceneObject& marker) {
        ++loads;
        EXPECT_EQ(marker.parent(), &f.parent);
    });
    map::PoiFeature point = feature({100, 1, 50}, &entry);
    engine::SceneObject* marker = creator().Create(point);
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->name, "Dolores Park");
    EXPECT_EQ(marker->parent(), &tile->object());
    EXPECT_EQ(marker->tag, "Markers1");
    EXPECT_EQ(marker->layer, engine::Layers::kIgnoreRaycast);
    EXPECT_FLOAT_EQ(point.point.y, 3.0f);  // (1 + 0.5) x 2, written back into the point
    EXPECT_EQ(marker->transform().position(), engine::Vec3(100, 3, 50));
    EXPECT_EQ(loads, 1);

    // The same kind and name as before, but no entry to take a template from: the result is null,
    // and a caller has to check for it.
    map::PoiFeature unlisted = feature({0, 0, 0}, nullptr);
    EXPECT_EQ(creator().Create(unlisted), nullptr);
}

TEST_F(SupplyPointCreatorTest,
       TheChristmasTemplateServesFromTheTenthOfNovemberToTheTenthOfJanuary) {
    struct Case {
        int year, month, day;
        const char* path;
    };
    // Both ends of the season belong to it, and each is tested with the normal day next to it. The
    // season runs over New Year, so a month and day test of the form "from 11/10 and up to 1/10"
    // would match no day at all.
    const Case cases[] = {{2024, 11, 9, "Test/Normal"},
                          {2024, 11, 10, "Test/Christmas"},
                          {2025, 1, 10, "Test/Christmas"},
                          {2025, 1, 11, "Test/Normal"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.month) + "/" + std::to_string(c.day));
        // The date is set before Create, since the one creator and the one entry must give a
        // different template as the clock moves.
        set_local_time(state_test::local_date(c.year, c.month, c.day));
        map::PoiFeature point = feature({10, 0, 10}, &entry);
        // An assertion, so that `built.back()` is not reached with an empty list.
        ASSERT_NE(creator().Create(point), nullptr);
        EXPECT_EQ(built.back(), c.path);
    }
}

TEST_F(SupplyPointCreatorTest, PlaceIdsAreLongitudeThenLatitudeWithFourDecimals) {
    EXPECT_EQ(game::SupplyPointCreator::place_id(-122.419416, 37.774929), "-122.4194_37.7749");
    // 2.35 is padded to 2.3500: the ids are compared as text, so the number of decimals has to be
    // fixed.
    EXPECT_EQ(game::SupplyPointCreator::place_id(2.35, 48.85661), "2.3500_48.8566");
    // 151.20929 becomes 151.2093, so the value is rounded; cutting it off would give 151.2092.
    EXPECT_EQ(game::SupplyPointCreator::place_id(151.20929, -33.86882), "151.2093_-33.8688");
}

// A cell is 0.0001 degree, about 11 m. x = 100 is about 0.00090 degree and x = 101 about 0.00091,
// both written 0.0009; x = 130 is about 0.00117, written 0.0012.
TEST_F(SupplyPointCreatorTest, PointsInOneFourDecimalCellShareOneStoredTimer) {
    // Near the origin one degree is about 111 km: 1 m apart is one cell, 30 m apart is not.
    map::PoiFeature a = feature({100, 0, 100}, &entry), b = feature({101, 0, 100.5f}, &entry),
                    far = feature({130, 0, 100}, &entry);
    auto timer_of = [](engine::SceneObject* marker) {
        return marker->get_component<game::TouchRange>()->markerTimer.get();
    };
    game::MarkerTimer* first = timer_of(creator().Create(a));
    ASSERT_NE(first, nullptr);
    // The tap comes before the twin is made, so the twin can learn of it only through the id they
    // share.
    first->clickMarkMakeInactive(first->placeid);

    game::MarkerTimer* twin = timer_of(creator().Create(b));
    game::MarkerTimer* other = timer_of(creator().Create(far));
    EXPECT_EQ(twin->placeid, first->placeid);
    EXPECT_FALSE(twin->isAcive);
    EXPECT_NE(other->placeid, first->placeid);
    EXPECT_TRUE(other->isAcive);
}

}  // namespace
}  // namespace population_test
