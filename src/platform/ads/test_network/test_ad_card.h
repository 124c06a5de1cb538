// TestAdCard: the local test ad network's full-screen card: the test-ad headline, what kind of ad
// it stands for, a countdown for rewarded ones and a close button ("TestAdCard.Close"); a tap on
// the card's body counts as a click on the ad ("TestAdCard.Click"). One card serves both
// networks, and shows one ad at a time. It runs in the tick phase (the countdown) and answers
// its buttons in the input phase; the ads turn those into network answers. Main thread only.
#pragma once

#include <functional>
#include <string>

#include "engine/component.h"
#include "engine/ref.h"

namespace engine {
class SceneObject;
class Text;
class World;
}  // namespace engine

namespace platform {

struct TestAdShow {
    std::string kind;           // "Interstitial", "Rewarded ad", "Video: rewardedVideo", ...
    double reward_after_s = 0;  // above 0: a countdown, then `on_reward`
    std::function<void()> on_reward;
    std::function<void()> on_click;
    std::function<void(bool reward_earned)> on_close;
};

class TestAdCard : public engine::Component {
  public:
    // The card's objects ("TestAdCanvas" with the "TestAdCard" panel), hidden, kept across
    // scene loads.
    static TestAdCard& create(engine::World& world);

    bool showing() const { return showing_; }
    const std::string& kind() const { return current_.kind; }  // of the ad on screen
    void present(TestAdShow show);
    double seconds_left() const { return left_; }
    bool reward_earned() const { return earned_; }

    void Close();  // also the close button
    void Click();  // also a tap on the card's body

    void awake() override;
    void update() override;

  private:
    void show_countdown();

    engine::Ref<engine::SceneObject> panel_;
    engine::Ref<engine::Text> kind_label_;
    engine::Ref<engine::Text> countdown_label_;
    TestAdShow current_;
    bool showing_ = false;
    double left_ = 0;
    bool earned_ = false;
};

}  // namespace platform
