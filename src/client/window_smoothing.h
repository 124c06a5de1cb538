// WindowSmoothing: how the window smooths the edges of what it draws, chosen by what the
// renderer can afford. "multisample" always draws 4x multisampled, "none" never does, and
// "auto" starts multisampled and drops to plain drawing for the rest of the run once the
// frames of a settled stretch take longer than the frame budget allows (a software renderer
// on a small machine). Fed each frame's working time by the window host. Main thread.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

namespace client {

enum class SmoothingMode { Auto, Multisample, None };

std::optional<SmoothingMode> parse_smoothing_mode(std::string_view name);  // as in the settings

class WindowSmoothing {
  public:
    static constexpr int kMultisamples = 4;
    static constexpr int kSettleFrames = 30;   // the opening frames build the window's objects
    static constexpr int kWindowFrames = 30;   // a stretch judged at once
    static constexpr double kBudgetMs = 20.0;  // a stretch's median above this drops smoothing

    explicit WindowSmoothing(SmoothingMode mode = SmoothingMode::Auto);

    int samples() const { return multisampled_ ? kMultisamples : 0; }
    // Takes the working time of one frame; true when this frame changed the smoothing.
    bool frame_took(double ms);
    double last_median_ms() const { return last_median_ms_; }

  private:
    SmoothingMode mode_;
    bool multisampled_;
    int frames_ = 0;
    std::vector<double> stretch_;
    double last_median_ms_ = 0;
};

}  // namespace client
