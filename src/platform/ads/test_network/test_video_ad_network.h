// TestVideoAdNetwork: the local test ad network behind the video ad SDK interface. It
// initializes and loads placements after the configured latency of game time, fills by the fill
// rate, forces the configured failures, and shows a loaded placement on the shared test card:
// rewarded placements count down and complete only when watched to the end (closed earlier they
// are skipped); the others complete when closed. A placement is used up by its show. Nothing
// leaves the machine. Main thread only; answers arrive in the tween phase (see TestAdBackend).
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "platform/ads/video_ad_network.h"

namespace platform {

class TestAdBackend;

class TestVideoAdNetwork final : public VideoAdNetwork,
                                 public std::enable_shared_from_this<TestVideoAdNetwork> {
  public:
    explicit TestVideoAdNetwork(std::shared_ptr<TestAdBackend> backend);

    void set_metadata(const std::string& category, const std::string& key,
                      const std::string& value) override;
    bool is_initialized() const override { return initialized_; }
    void initialize(const std::string& game_id, bool test_mode,
                    std::weak_ptr<VideoInitListener> listener) override;
    void load(const std::string& placement_id, std::weak_ptr<VideoLoadListener> listener) override;
    void show(const std::string& placement_id, std::weak_ptr<VideoShowListener> listener) override;

    bool loaded(const std::string& placement_id) const { return loaded_.count(placement_id) > 0; }
    // "category.key" -> value, as set.
    const std::map<std::string, std::string>& metadata() const { return metadata_; }

  private:
    void later(double seconds, std::function<void(TestVideoAdNetwork&)> answer);
    void open(const std::string& placement_id, const std::weak_ptr<VideoShowListener>& listener);

    std::shared_ptr<TestAdBackend> backend_;
    std::map<std::string, std::string> metadata_;
    bool initializing_ = false;
    bool initialized_ = false;
    std::set<std::string> loaded_;
};

}  // namespace platform
