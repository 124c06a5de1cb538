/*
 * Runs a banner from load to destruction. load() asks the backend for a delayed answer,
 * finish_load() decides the outcome, and refresh() brings the strip in line with the loaded and
 * shown flags. show() and hide() only set a flag and refresh, so they may come before or after the
 * load. The strip's objects are built on the first successful load, and destruction is final.
 */
#include "platform/ads/test_network/test_banner_view.h"

#include <utility>

#include "engine/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/world.h"
#include "platform/ads/test_network/test_ad_backend.h"
#include "platform/ads/test_network/test_ad_ui.h"

namespace platform {

namespace {
constexpr int kBannerSortOrder = 900;  // over the game's panels, under the full-screen card
const engine::Color kBannerColor{0.96f, 0.85f, 0.30f, 1};

const char* place_name(BannerPosition position) {
    return position == BannerPosition::Top ? "Top" : "Bottom";
}
}  // namespace

TestBannerView::TestBannerView(std::shared_ptr<TestAdBackend> backend, std::string ad_unit_id,
                               float height_px, BannerPosition position)
    : backend_(std::move(backend)),
      ad_unit_id_(std::move(ad_unit_id)),
      height_px_(height_px),
      position_(position) {}

TestBannerView::~TestBannerView() {
    destroy();
}

void TestBannerView::load(const AdRequest&) {
    if (destroyed_) return;
    // Each load takes a new number. If a second load starts before the first is answered, attempt_
    // is 2 and the answer carrying 1 is dropped, so only the latest load reports.
    std::uint64_t attempt = ++attempt_;
    std::weak_ptr<TestBannerView> weak = weak_from_this();
    backend_->after_latency([weak, attempt] {
        if (auto self = weak.lock()) self->finish_load(attempt);
    });
}

void TestBannerView::finish_load(std::uint64_t attempt) {
    if (destroyed_ || attempt != attempt_) return;
    std::string problem;
    if (ad_unit_id_.empty())
        problem = "the banner has no ad unit id";
    else if (backend_->config().forces(TestAdFailure::BannerLoad))
        problem = "the test banner failed to load (forced by test_ads)";
    else if (!backend_->fills())
        problem = "No fill.";
    if (!problem.empty()) {
        // The hook runs from a copy, since it may replace the hook it was called through. A failed
        // reload leaves loaded_ alone, so a banner loaded earlier stays up.
        auto hook = on_load_failed;
        if (hook) hook(AdError{problem});
        return;
    }
    loaded_ = true;
    // The strip is updated before the hook runs, so the hook already finds the banner on screen if
    // show() was called earlier.
    refresh();
    auto hook = on_loaded;
    if (hook) hook();
}

void TestBannerView::show() {
    shown_ = true;
    refresh();
}

void TestBannerView::hide() {
    shown_ = false;
    refresh();
}

void TestBannerView::destroy() {
    if (destroyed_) return;
    // Set first, so that load, finish_load and refresh do nothing from here on; a second destroy,
    // such as the destructor's, returns above.
    destroyed_ = true;
    ++attempt_;
    // There is no root if no load ever succeeded.
    if (auto* root = root_.get()) root->world().destroy(*root);
}

bool TestBannerView::on_screen() const {
    auto* strip = strip_.get();
    return strip && strip->active_self() && !destroyed_;
}

void TestBannerView::build_strip() {
    engine::World& world = backend_->world();
    auto& root = make_overlay_canvas(
        world, std::string("TestAdBanner") + place_name(position_) + "Canvas", kBannerSortOrder);
    // Both anchors sit on the same screen edge, so the strip has no height until refresh() sets
    // it.
    bool top = position_ == BannerPosition::Top;
    auto& image =
        add_panel(root, std::string("TestAdBanner") + place_name(position_), {0, top ? 1.0f : 0.0f},
                  {1, top ? 1.0f : 0.0f}, {0, 0}, {0, 0}, kBannerColor);
    add_label(image.object(), "Headline", std::string(kTestAdHeadline), 30);
    root_ = &root;
    strip_ = &image.object();
}

void TestBannerView::refresh() {
    if (destroyed_) return;
    if (loaded_ && !root_) build_strip();
    auto* strip = strip_.get();
    // Before the first successful load there is nothing to update; the shown flag is kept and
    // applied once the strip exists.
    if (!strip) return;
    auto* rect = strip->get_component<engine::RectTransform>();
    auto* canvas = root_ ? root_->get_component<engine::Canvas>() : nullptr;
    if (rect && canvas) {
        // Pixels to canvas units now, so a resized window still gets a banner of its height.
        float scale = canvas->scale_factor();
        // The pivot lies on the screen edge, so a top banner grows downwards and a bottom one
        // upwards.
        rect->pivot = {0.5f, position_ == BannerPosition::Top ? 1.0f : 0.0f};
        // The anchors already span the width, so only the height is set: 120 pixels at a canvas
        // scale of 1.5 make 80 units.
        rect->size_delta = {0, height_px_ / (scale > 0 ? scale : 1)};
    }
    strip->set_active(loaded_ && shown_);
}

}  // namespace platform
