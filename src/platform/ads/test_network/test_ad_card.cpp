/*
 * Shows one full-screen test ad at a time, with an optional reward countdown. create() builds the
 * hidden panel and wires its buttons by name to the handlers bound in awake(). present() fills in
 * the labels and reveals the panel, update() runs the countdown, and Close() hides the panel and
 * reports whether the reward was earned.
 */
#include "platform/ads/test_network/test_ad_card.h"

#include <cmath>
#include <utility>

#include "engine/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/world.h"
#include "platform/ads/test_network/test_ad_ui.h"

namespace platform {

namespace {
constexpr int kCardSortOrder = 1000;  // over every game panel and the test banners
// Opaque: nothing of the game shows through a full-screen ad.
const engine::Color kCardColor{0.08f, 0.10f, 0.14f, 1};
const engine::Color kCloseColor{0.85f, 0.22f, 0.20f, 1};
}  // namespace

TestAdCard& TestAdCard::create(engine::World& world) {
    auto& root = make_overlay_canvas(world, "TestAdCanvas", kCardSortOrder);
    auto& card = root.add_component<TestAdCard>();

    auto& body = add_panel(root, "TestAdCard", {0, 0}, {1, 1}, {0, 0}, {0, 0}, kCardColor);
    auto& panel = body.object();
    // The name given here must match one bound in awake(); the same holds for "Close" below.
    panel.add_component<engine::Button>().on_click.add(engine::Ref<engine::Component>(&card),
                                                       "Click");
    add_label(panel, "Headline", std::string(kTestAdHeadline), 52, 0.78f, 0.90f);
    card.kind_label_ = &add_label(panel, "Kind", "", 44, 0.55f, 0.65f);
    card.countdown_label_ = &add_label(panel, "Countdown", "", 40, 0.42f, 0.52f);

    auto& close = add_panel(panel, "Close", {1, 1}, {1, 1}, {220, 120}, {-140, -100}, kCloseColor);
    close.object().add_component<engine::Button>().on_click.add(
        engine::Ref<engine::Component>(&card), "Close");
    add_label(close.object(), "Label", "Close", 40);

    card.panel_ = &panel;
    // Only the panel is switched off; the card component sits on the root above it.
    panel.set_active(false);
    return card;
}

void TestAdCard::awake() {
    bind("Close", [this] { Close(); });
    bind("Click", [this] { Click(); });
}

// Resets the countdown and the earned flag, so nothing carries over from the previous ad.
void TestAdCard::present(TestAdShow show) {
    current_ = std::move(show);
    showing_ = true;
    earned_ = false;
    left_ = current_.reward_after_s;
    if (auto* label = kind_label_.get()) label->text = current_.kind;
    show_countdown();
    if (auto* panel = panel_.get()) panel->set_active(true);
}

void TestAdCard::update() {
    // A reward time of zero or less means an ad without a reward, so there is nothing to count
    // down.
    if (!showing_ || earned_ || current_.reward_after_s <= 0) return;
    left_ -= world().time().unscaled_delta_time;
    if (left_ <= 0) {
        left_ = 0;
        // Set before the callback and checked on entry, so the reward is granted at most once per
        // showing.
        earned_ = true;
        if (current_.on_reward) current_.on_reward();
    }
    show_countdown();
}

void TestAdCard::show_countdown() {
    auto* label = countdown_label_.get();
    if (!label) return;
    if (current_.reward_after_s <= 0)
        label->text.clear();
    else if (earned_)
        label->text = "Reward earned: close the ad";
    else
        label->text = "Reward in " + std::to_string(static_cast<int>(std::ceil(left_))) + " s";
}

void TestAdCard::Close() {
    // A repeated close does nothing, so on_close runs once per showing.
    if (!showing_) return;
    showing_ = false;
    if (auto* panel = panel_.get()) panel->set_active(false);
    // The callback and the earned flag are saved and the state cleared before the call, so a
    // callback that presents another ad does not have it wiped afterwards.
    auto close = std::move(current_.on_close);
    bool earned = earned_;
    current_ = {};
    if (close) close(earned);
}

// A click is reported but leaves the card open, and may be reported several times.
void TestAdCard::Click() {
    if (showing_ && current_.on_click) current_.on_click();
}

}  // namespace platform
