// The GPS banner's layout under the location feed: the strip rests below the safe area and the
// top advert banner, follows the advert's height when it arrives, and a banner hidden while the
// height changes still ends wholly off the screen.
#include <gtest/gtest.h>

#include "game/location/gps_banner_layout.h"
#include "game/state/player_prefs_key.h"
#include "location_world.h"

namespace location_test {
namespace {

constexpr float kWidth = 480, kHeight = 800, kNotch = 40;  // pixels
constexpr float kScale = kWidth / 1080;                    // pixels per canvas unit

class BannerLayout : public LocationWorld {
  protected:
    BannerLayout() {
        world.screen().resize(int(kWidth), int(kHeight));
        world.screen().safe_area = {0, 0, kWidth, kHeight - kNotch};
        banner->object().add_component<game::GpsBannerLayout>().stripHeight = kBannerHeight;
    }
    // Pixels from the screen's top to the banner's foot (the strip's lower edge).
    float foot() const { return kHeight - banner->screen_rect().y; }
    bool off_screen() const { return banner->screen_rect().y >= kHeight - 0.01f; }
};

TEST_F(BannerLayout, TheStripRestsBelowTheNotchAndTheAdvertAndFollowsTheAdvertsHeight) {
    run(1.5);  // waiting for the first fix: slid in
    ASSERT_EQ(label->text, "Waiting for GPS signal");
    ASSERT_EQ(banner->anchored_position.y, 0.0f);
    const float strip = kBannerHeight * kScale;
    const float estimate = game::PlayerPrefsKey::of(world).BannerHeight;  // before an advert loads
    EXPECT_NEAR(kHeight - banner->screen_rect().y - banner->screen_rect().height, 0, 0.01f);
    EXPECT_NEAR(foot(), kNotch + estimate + strip, 0.01f);

    game::PlayerPrefsKey::UpdateBannerHeight(world, 137.5f);  // the loaded advert, in pixels
    run(kFrame);
    EXPECT_EQ(banner->anchored_position.y, 0.0f);
    EXPECT_NEAR(foot(), kNotch + 137.5f + strip, 0.01f);
}

TEST_F(BannerLayout, AHiddenBannerStaysOffTheScreenWhenTheAdvertsHeightChanges) {
    run(kFrame);
    EXPECT_TRUE(off_screen());  // hidden from the start
    run(1.5);
    ASSERT_FALSE(off_screen());

    polled->set_fix(kParkLat, kParkLon, 5);
    run(0.5);  // half-way out when the advert's height arrives
    game::PlayerPrefsKey::UpdateBannerHeight(world, 200);
    run(0.7);
    EXPECT_EQ(label->text, "GPS signal ok!");
    EXPECT_EQ(banner->anchored_position.y, banner->rect().height);
    EXPECT_TRUE(off_screen());

    game::PlayerPrefsKey::UpdateBannerHeight(world, 90);  // and again once hidden
    run(kFrame);
    EXPECT_EQ(banner->anchored_position.y, banner->rect().height);
    EXPECT_TRUE(off_screen());
}

}  // namespace
}  // namespace location_test
