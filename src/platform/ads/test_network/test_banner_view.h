// TestBannerView: a banner of the local test ad network: a strip across the top or bottom of the
// screen carrying the test-ad headline, as tall as the adaptive size asked for. It loads after
// the network's latency (filling by its fill rate, or failing when told to) and is on screen
// while loaded and shown. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/ref.h"
#include "platform/ads/banner_view.h"

namespace engine {
class SceneObject;
}

namespace platform {

class TestAdBackend;

class TestBannerView final : public BannerView,
                             public std::enable_shared_from_this<TestBannerView> {
  public:
    TestBannerView(std::shared_ptr<TestAdBackend> backend, std::string ad_unit_id, float height_px,
                   BannerPosition position);
    ~TestBannerView() override;

    void load(const AdRequest& request) override;
    void show() override;
    void hide() override;
    void destroy() override;
    float height_in_pixels() const override { return height_px_; }

    bool on_screen() const;  // loaded, shown and not destroyed

  private:
    void finish_load(std::uint64_t attempt);
    void build_strip();
    void refresh();

    std::shared_ptr<TestAdBackend> backend_;
    std::string ad_unit_id_;
    float height_px_;
    BannerPosition position_;
    std::uint64_t attempt_ = 0;  // a newer load (or a destroy) makes older answers stale
    bool loaded_ = false;
    bool shown_ = false;
    bool destroyed_ = false;
    engine::Ref<engine::SceneObject> root_;
    engine::Ref<engine::SceneObject> strip_;
};

}  // namespace platform
