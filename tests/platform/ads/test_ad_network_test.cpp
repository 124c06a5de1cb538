// The local test ad network on its own: answers after the latency of game time, fills by the
// fill rate, one ad on the card at a time, rewarded countdowns and completion states, banners
// with their adaptive height, and the card's close button reached like any interface button.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/scene_object.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_service.h"
#include "engine/world.h"
#include "platform/ads/test_network/install_test_ad_network.h"
#include "platform/ads/test_network/test_ad_card.h"
#include "platform/ads/test_network/test_ad_network.h"
#include "platform/ads/test_network/test_banner_view.h"
#include "platform/ads/test_network/test_video_ad_network.h"

namespace {

using namespace platform;

// Fractions come from a list (for the fill draw), then 0.
class ListRandom : public engine::Random {
  public:
    std::vector<float> values;
    float value() override {
        if (values.empty()) return 0;
        float next = values.front();
        values.erase(values.begin());
        return next;
    }
};

// Records every listener call as one line: "loaded video", "complete video SKIPPED", ...
class Listener : public VideoInitListener, public VideoLoadListener, public VideoShowListener {
  public:
    std::vector<std::string> calls;
    void OnInitializationComplete() override { calls.push_back("init"); }
    void OnInitializationFailed(VideoInitError error, const std::string&) override {
        calls.push_back("init failed " + std::string(to_string(error)));
    }
    void OnVideoAdLoaded(const std::string& id) override { calls.push_back("loaded " + id); }
    void OnVideoAdFailedToLoad(const std::string& id, VideoLoadError error,
                               const std::string&) override {
        calls.push_back("load failed " + id + " " + std::string(to_string(error)));
    }
    void OnVideoShowFailure(const std::string& id, VideoShowError error,
                            const std::string&) override {
        calls.push_back("show failed " + id + " " + std::string(to_string(error)));
    }
    void OnVideoShowStart(const std::string& id) override { calls.push_back("start " + id); }
    void OnVideoShowClick(const std::string& id) override { calls.push_back("click " + id); }
    void OnVideoShowComplete(const std::string& id, VideoCompletionState state) override {
        calls.push_back("complete " + id + " " + std::string(to_string(state)));
    }
};

class TestAdNetworkTest : public ::testing::Test {
  protected:
    TestAdNetworkTest() { engine::Log::set_stderr_enabled(false); }

    // Must run before a test uses random_, ads_ or video_, which are null until then. The raw
    // pointer to the random source is taken before ownership moves to the world, so tests can
    // still set its values. After replacing world_, call it again, because the old pointers belong
    // to the old world.
    void install(TestAdConfig config = {}) {
        auto random = std::make_unique<ListRandom>();
        random_ = random.get();
        world().set_random(std::move(random));
        auto installed = install_test_ad_network(world(), std::move(config));
        ads_ = &installed.ads;
        video_ = &installed.video;
    }
    void step() { world().step(1.0f / 60); }
    TestAdCard* card() { return world().find_object_of_type<TestAdCard>(); }

    // Returns null when the load fails. The callback writes to a local by reference, so the 0.6
    // seconds of game time must be longer than the configured latency; a later answer would write
    // to a variable that no longer exists.
    std::shared_ptr<InterstitialAd> load_interstitial() {
        std::shared_ptr<InterstitialAd> loaded;
        ads_->load_interstitial(
            "unit", {}, [&](std::shared_ptr<InterstitialAd> ad, const AdError*) { loaded = ad; });
        world().run_for(0.6);
        return loaded;
    }
    void init_video(const std::shared_ptr<Listener>& listener) {
        video_->initialize("1234567", false, listener);
        world().run_for(0.6);
    }

    engine::World& world() { return *world_; }

    std::unique_ptr<engine::World> world_ = std::make_unique<engine::World>();
    ListRandom* random_ = nullptr;
    TestAdNetwork* ads_ = nullptr;
    TestVideoAdNetwork* video_ = nullptr;
};

TEST_F(TestAdNetworkTest, AnswersComeAfterTheLatencyOfGameTimeAndNeverInsideTheCall) {
    for (double latency : {0.0, 0.5, 2.0}) {
        SCOPED_TRACE(latency);
        TestAdConfig config;
        config.latency_s = latency;
        // A fresh world for each latency, so an earlier round's network and its initialized state
        // cannot answer for this one.
        world_ = std::make_unique<engine::World>();
        install(config);
        bool answered = false;
        ads_->initialize(
            [&](const AdInitializationStatus* status) { answered = status != nullptr; });
        EXPECT_FALSE(answered);
        // For 0.5 the clock stops at 0.45 with no answer and then reaches 0.55, past the latency.
        // A latency of 0 has no time to check before the answer, but the check above has already
        // shown that it does not come inside the call.
        if (latency > 0) {
            world().run_for(latency - 0.05);
            EXPECT_FALSE(answered);
        }
        world().run_for(0.1);
        EXPECT_TRUE(answered);
        EXPECT_TRUE(ads_->initialized());
    }
}

TEST_F(TestAdNetworkTest, LoadsFillByTheFillRateAndNeedAnInitializedNetwork) {
    TestAdConfig config;
    config.fill_rate = 0.5;
    install(config);
    EXPECT_EQ(load_interstitial(), nullptr) << "not initialized yet";
    ads_->initialize([](const AdInitializationStatus*) {});
    world().run_for(0.6);
    // One draw for each load: 0.2 is under the fill rate of 0.5 and fills, 0.7 is over it and
    // gives "No fill." They are set only after the earlier load, which failed because the network
    // was not initialized.
    random_->values = {0.2f, 0.7f};
    EXPECT_NE(load_interstitial(), nullptr);
    std::string error;
    ads_->load_rewarded("unit", {}, [&](std::shared_ptr<RewardedAd> ad, const AdError* e) {
        EXPECT_EQ(ad, nullptr);
        error = e ? e->message : "";
    });
    world().run_for(0.6);
    EXPECT_EQ(error, "No fill.");
}

TEST_F(TestAdNetworkTest, AnInterstitialShowsOnceOnTheCardAndReportsItsEvents) {
    install();
    ads_->initialize([](const AdInitializationStatus*) {});
    world().run_for(0.6);
    auto ad = load_interstitial();
    ASSERT_TRUE(ad && ad->can_show());
    std::vector<std::string> events;
    ad->events.opened = [&] { events.push_back("opened"); };
    ad->events.impression = [&] { events.push_back("impression"); };
    ad->events.paid = [&](const AdValue& v) { events.push_back("paid " + v.currency_code); };
    ad->events.clicked = [&] { events.push_back("clicked"); };
    ad->events.closed = [&] { events.push_back("closed"); };
    ad->events.failed_to_show = [&](const AdError& e) { events.push_back("failed: " + e.message); };

    ad->show();
    // show() only starts the process; the events arrive with the next step of the world. Callers
    // can therefore rely on no callback running inside their own call.
    EXPECT_TRUE(events.empty());
    step();
    EXPECT_EQ(events, (std::vector<std::string>{"opened", "impression", "paid USD"}));
    ASSERT_TRUE(card() && card()->showing());
    EXPECT_FALSE(ad->can_show());
    auto* panel = card()->object().find_child("TestAdCard");
    ASSERT_TRUE(panel && panel->active_in_hierarchy());
    EXPECT_EQ(panel->find_child("Headline")->get_component<engine::Text>()->text,
              "Test ad — Dinoroam test ad network");

    auto& ui = world().service<engine::UiService>();
    // Both presses happen in the same frame. The panel disappears at once, but the events wait for
    // the step and must keep their order, clicked before closed.
    EXPECT_TRUE(ui.press("TestAdCard.Click"));
    EXPECT_TRUE(ui.press("TestAdCard.Close"));
    EXPECT_FALSE(panel->active_self());
    step();
    EXPECT_EQ(events.back(), "closed");
    EXPECT_EQ(events[events.size() - 2], "clicked");

    // An ad object is good for one show. A second attempt reports a failure through the same
    // events instead of opening the card again.
    ad->show();
    step();
    EXPECT_EQ(events.back(), "failed: this ad was shown already");
}

TEST_F(TestAdNetworkTest, ARewardedAdRewardsOnlyWhenWatchedToTheEndOfItsCountdown) {
    TestAdConfig config;
    config.reward_countdown_s = 3;
    install(config);
    ads_->initialize([](const AdInitializationStatus*) {});
    world().run_for(0.6);
    // The two times lie on either side of the 3 second countdown. The extra step adds only 1/60 of
    // a second, so the first round closes at about 2.92 and earns nothing, while the second earns
    // 10. Each round loads its own ad because a show uses it up.
    for (double watched : {2.9, 3.1}) {
        SCOPED_TRACE(watched);
        std::shared_ptr<RewardedAd> ad;
        ads_->load_rewarded(
            "unit", {}, [&](std::shared_ptr<RewardedAd> loaded, const AdError*) { ad = loaded; });
        world().run_for(0.6);
        ASSERT_TRUE(ad);
        double amount = 0;
        ad->show([&](const Reward& reward) { amount = reward.amount; });
        step();
        world().run_for(watched);
        card()->Close();
        step();
        EXPECT_EQ(amount, watched > 3 ? 10 : 0);
    }
}

TEST_F(TestAdNetworkTest, VideoPlacementsCompleteOrAreSkippedAndAreUsedUpByTheirShow) {
    TestAdConfig config;
    config.reward_countdown_s = 2;
    install(config);
    auto listener = std::make_shared<Listener>();
    video_->show("video", listener);
    step();
    init_video(listener);
    video_->load("video", listener);
    video_->load("rewardedVideo", listener);
    world().run_for(0.6);

    // The second show is refused because the card is taken, but that does not use up its
    // placement: "video" still starts later without another load. The rewarded one is closed after
    // about 1 of its 2 seconds, so it ends as SKIPPED, and showing it again gives NOT_READY.
    video_->show("rewardedVideo", listener);
    video_->show("video", listener);  // while the first is on the card
    step();
    world().run_for(1);
    card()->Close();  // before the countdown ends
    step();
    video_->show("rewardedVideo", listener);  // used up
    video_->show("video", listener);
    step();
    card()->Click();
    // A plain video has no countdown to sit through, so closing it almost at once still counts as
    // COMPLETED.
    card()->Close();
    step();
    EXPECT_EQ(
        listener->calls,
        (std::vector<std::string>{
            "show failed video NOT_INITIALIZED", "init", "loaded video", "loaded rewardedVideo",
            "start rewardedVideo", "show failed video ALREADY_SHOWING",
            "complete rewardedVideo SKIPPED", "show failed rewardedVideo NOT_READY", "start video",
            "click video", "complete video COMPLETED"}));

    listener->calls.clear();
    // The placement has to be loaded again after its show. This time 2.1 seconds pass before the
    // close, more than the 2 second countdown, so the same placement now completes.
    video_->load("rewardedVideo", listener);
    world().run_for(0.6);
    video_->show("rewardedVideo", listener);
    world().run_for(2.1);
    card()->Close();
    step();
    EXPECT_EQ(listener->calls.back(), "complete rewardedVideo COMPLETED");
}

TEST_F(TestAdNetworkTest, AListenerThatIsGoneIsNotCalled) {
    install();
    auto listener = std::make_shared<Listener>();
    init_video(listener);
    // The network gets only a weak reference, and the test drops its own before the answer is due.
    // The load itself must still finish, so the placement ends up loaded although nobody was told.
    video_->load("video", std::weak_ptr<Listener>(listener));
    listener.reset();
    world().run_for(0.6);  // would crash or trip the sanitizer if called
    EXPECT_TRUE(video_->loaded("video"));
}

TEST_F(TestAdNetworkTest, BannersHaveTheAdaptiveHeightAndShowOnlyOnceLoaded) {
    struct Case {
        int width;
        float dpi;
        int units_wide, units_high;
    };
    install();
    // Widths are converted to units of 1/160 inch: 1080 pixels at 440 dpi are 1080 / 2.75 = 392.7,
    // rounded to 393, and 375 pixels at 120 dpi are 375 / 0.75 = 500. The same 1080 pixels
    // therefore give a different banner height when only the density changes.
    for (const Case c : {Case{1080, 440, 393, 50}, Case{1080, 160, 1080, 90},
                         Case{800, 160, 800, 90}, Case{375, 120, 500, 60}}) {
        world().screen().resize(c.width, 1920);
        world().screen().dpi = c.dpi;
        AdSize size = ads_->current_orientation_anchored_adaptive_size(AdSize::kFullWidth);
        EXPECT_EQ(size.width, c.units_wide);
        EXPECT_EQ(size.height, c.units_high);
    }

    world().screen().resize(1080, 1920);
    world().screen().dpi = 480;
    auto view = std::static_pointer_cast<TestBannerView>(
        ads_->create_banner("unit", AdSize{360, 50}, BannerPosition::Top));
    // At 480 dpi one unit is 3 pixels, so a height of 50 units is 150 pixels.
    EXPECT_EQ(view->height_in_pixels(), 150);
    int loaded = 0;
    view->on_loaded = [&] { ++loaded; };
    // Shown before it is loaded on purpose: the wish to be visible is remembered, and the banner
    // appears by itself once the load is answered. Hiding, in contrast, takes effect at once
    // without a step.
    view->show();
    view->load({});
    step();
    EXPECT_FALSE(view->on_screen()) << "shown, but nothing loaded yet";
    world().run_for(0.6);
    EXPECT_EQ(loaded, 1);
    EXPECT_TRUE(view->on_screen());
    view->hide();
    EXPECT_FALSE(view->on_screen());

    auto gone = ads_->create_banner("unit", AdSize{360, 50}, BannerPosition::Bottom);
    gone->on_loaded = [&] { ++loaded; };
    gone->load({});
    // Destroyed while its load is still under way. Its callback would raise the same counter as
    // the first banner's, so a count that stays at 1 shows that the late answer was dropped.
    gone->destroy();
    world().run_for(0.6);
    EXPECT_EQ(loaded, 1) << "a destroyed banner reports nothing";
}

}  // namespace
