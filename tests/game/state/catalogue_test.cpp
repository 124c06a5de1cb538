// The dinosaur catalogue and the records made from it, the kinds' content, the Christmas season
// and the catch-date text.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "game/content/dino_kinds.h"
#include "game/state/common_data.h"
#include "game/state/dino_data.h"
#include "game/state/dino_info.h"
#include "state_world.h"

namespace {

using game::DinoData;
using game::DinoInfo;
using state_test::local_date;
using state_test::StateWorld;

// Checks the path from the fixed list of dinosaur kinds through the registered catalogue to the
// records made from it, and the calendar rules that use the world's clock. The helper attaches a
// catalogue to an object and fills it from the kinds list; records then look their kind up by id
// in whichever catalogue the world has registered, so one must exist and be filled before a record
// is made. Catch dates go to the preferences store and not into the catalogue entry. The season
// tests move the fixed clock by hand or by running game time.
class CatalogueTest : public StateWorld {
  protected:
    DinoData& make_catalogue(const std::string& name) {
        auto& data = world().create_object(name).add_component<DinoData>();
        data.Dragons = game::dino_kinds();
        return data;
    }
};

TEST(DinoKinds, TwentyEightKindsNumberedByTheirPlaceWithNamesAndTexts) {
    const auto& kinds = game::dino_kinds();
    ASSERT_EQ(kinds.size(), std::size_t(game::kDinoKindCount));
    std::set<std::string> names;
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        SCOPED_TRACE(kinds[i].DinoName);
        // An id has to equal the kind's place in the list, because later tests compare the record
        // of id 27 with element 27 of the same list.
        EXPECT_EQ(kinds[i].id, int(i));
        EXPECT_TRUE(names.insert(kinds[i].DinoName).second) << "names are distinct";
        EXPECT_GT(kinds[i].infoContent.size(), 80u);
    }
}

TEST_F(CatalogueTest, ALaterCatalogueLeavesAndTheFirstStaysRegistered) {
    DinoData& first = make_catalogue("Catalogue");
    EXPECT_EQ(DinoData::Instance(world()), &first);
    EXPECT_TRUE(first.object().persistent());

    // The first catalogue is persistent, so unloading the scene leaves it registered for the one
    // created next to run into.
    world().unload_scene_objects();
    world().set_active_scene("MapScene");
    engine::SceneObject& later = world().create_object("Catalogue (map scene)");
    later.add_component<DinoData>();
    EXPECT_FALSE(later.active_self()) << "out of the game at once";
    EXPECT_EQ(world().find_objects_of_type<DinoData>().size(), 1u);
    // The duplicate is inactive at once, but the checks that its object is really gone wait for
    // this step.
    world().step(1.0f / 60);
    EXPECT_EQ(world().find("Catalogue (map scene)"), nullptr);
    EXPECT_EQ(world().find_objects_of_type<DinoData>(true).size(), 1u);
    EXPECT_EQ(DinoData::Instance(world()), &first);
    ASSERT_NE(first.GetDino(27), nullptr);
    EXPECT_EQ(first.GetDino(27)->DinoName, "Deinonychus");
    // With 28 kinds the ids run from 0 to 27, so 28 is the first one past the end and yields null.
    EXPECT_EQ(first.GetDino(28), nullptr);
}

TEST_F(CatalogueTest, RecordsTakeNameAndTextFromTheCatalogue) {
    make_catalogue("Catalogue");
    DinoInfo last(world(), 27);
    EXPECT_EQ(last.id, 27);
    EXPECT_EQ(last.petName, game::dino_kinds()[27].DinoName);
    EXPECT_EQ(last.infoContent, game::dino_kinds()[27].infoContent);
    EXPECT_TRUE(last.catchDate.empty());
    EXPECT_FALSE(last.unique_id.empty());

    // The fixture's clock moves only with game time, so this millisecond is all that separates the
    // two records' creation times.
    world().step(0.001f);
    DinoInfo later(world(), 27);
    EXPECT_NE(later.unique_id, last.unique_id);

    // An id on either side of the range gives a blank record. Its id 0 is also the number of a
    // real kind, so the empty name and unique id are what mark it as blank.
    for (int outside : {28, -1}) {
        DinoInfo none(world(), outside);
        EXPECT_EQ(none.id, 0);
        EXPECT_TRUE(none.petName.empty() && none.infoContent.empty() && none.unique_id.empty());
    }

    DinoInfo shown(world(), 5, "Ankylosaurus", "3/7/2024", "armoured");
    EXPECT_EQ(shown.CatchDate(), "3/7/2024");
    EXPECT_EQ(shown.PetName(), "Ankylosaurus");
    EXPECT_FALSE(shown.UniqueID().empty());
}

TEST_F(CatalogueTest, WithoutACatalogueRecordsAreEmptyAndSayWhy) {
    DinoInfo none(world(), 3);
    EXPECT_TRUE(none.petName.empty());
    EXPECT_TRUE(engine::Log::contains("no dinosaur catalogue is registered"));
}

// The key is CatchTime followed by the kind's id, here CatchTime5. Setting works on a const entry
// because the date is written to the store passed in; an unset date reads as an empty string.
TEST_F(CatalogueTest, CatchTimeLivesUnderTheKindsKey) {
    const game::DinoState& entry = *make_catalogue("Catalogue").GetDino(5);
    EXPECT_EQ(entry.CatchTime(prefs()), "");
    entry.SetCatchTime(prefs(), "12/25/2023");
    EXPECT_EQ(prefs().GetString("CatchTime5"), "12/25/2023");
    EXPECT_EQ(entry.CatchTime(prefs()), "12/25/2023");
}

TEST_F(CatalogueTest, ChristmasSeasonRunsFromTenthOfNovemberToTenthOfJanuary) {
    struct Case {
        int month, day;
        bool season;
    };
    // The dates sit on both sides of each limit: 9 and 10 November, 10 and 11 January. The season
    // crosses the year's end, so it cannot be tested as one simple range of months.
    const std::vector<Case> cases = {{11, 9, false}, {11, 10, true}, {11, 30, true},
                                     {12, 1, true},  {12, 31, true}, {1, 1, true},
                                     {1, 10, true},  {1, 11, false}, {6, 15, false}};
    for (const auto& c : cases) {
        set_local_time(local_date(2024, c.month, c.day, 12));
        EXPECT_EQ(game::CommonData::IsChristmas(world().clock()), c.season)
            << c.day << "/" << c.month;
    }
    // 23:30 UTC on 9 November is already the 10th an hour east of Greenwich.
    set_local_time(local_date(2024, 11, 10, 0, 30), std::chrono::hours(1));
    EXPECT_TRUE(game::CommonData::IsChristmas(world().clock()));
    // Sixty-one days after 10 November 00:30 is 10 January 00:30 local time, the last day of the
    // season.
    world().run_for(24 * 3600.0 * 61, 3600.0f);  // the clock moves with game time: 10 January
    EXPECT_TRUE(game::CommonData::IsChristmas(world().clock()));
    // One more day gives 11 January 00:30 local, which is still 23:30 on the 10th in UTC, so this
    // check also fails if the season is judged by UTC.
    world().run_for(24 * 3600.0, 3600.0f);
    EXPECT_FALSE(game::CommonData::IsChristmas(world().clock()));
}

TEST(CatchDate, MonthDayYearWithoutLeadingZeros) {
    EXPECT_EQ(game::catch_date_text(local_date(2024, 3, 7)), "3/7/2024");
    EXPECT_EQ(game::catch_date_text(local_date(2023, 12, 25)), "12/25/2023");
}

}  // namespace
