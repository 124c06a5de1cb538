// WindowSmoothing: how the window smooths the edges of what it draws, chosen by what the
// renderer can afford. "multisample" always draws 4x multisampled, "edge" always softens the
// edges the scene shows in one cheap pass over the finished picture, "none" never smooths, and
// "auto" starts multisampled and steps down (multisample, edge, none) while the frames of a
// settled stretch take longer than the frame budget allows (a software renderer on a small
// machine). It steps up again only after a long run of stretches with plenty of room, and
// waits twice as long after each step up that did not last, so it never flickers between two
// smoothings. Fed each frame's working time by the window host. Main thread.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

namespace client {

enum class SmoothingMode { Auto, Multisample, Edge, None };  // the setting
enum class Smoothing { None, Edge, Multisample };            // what a frame is drawn with

std::optional<SmoothingMode> parse_smoothing_mode(std::string_view name);  // as in the settings
const char* smoothing_name(Smoothing smoothing);

class WindowSmoothing {
  public:
    static constexpr int kMultisamples = 4;
    static constexpr int kSettleFrames = 30;   // the opening frames build the window's objects
    static constexpr int kWindowFrames = 30;   // a stretch judged at once
    static constexpr double kBudgetMs = 20.0;  // a stretch's median above this steps down
    static constexpr double kRoomMs = 10.0;    // stretches with their median below leave room
    static constexpr int kRoomStretches = 20;  // this many in a row step up (10 s at 60 Hz)
    static constexpr int kMaxBackOff = 8;      // a failed step up waits up to 8 times longer

    explicit WindowSmoothing(SmoothingMode mode = SmoothingMode::Auto);

    Smoothing smoothing() const { return smoothing_; }
    // Takes the working time of one frame; true when this frame changed the smoothing.
    bool frame_took(double ms);
    double last_median_ms() const { return last_median_ms_; }

  private:
    bool judge(double median);

    SmoothingMode mode_;
    Smoothing smoothing_;
    int frames_ = 0;
    std::vector<double> stretch_;
    double last_median_ms_ = 0;
    int roomy_stretches_ = 0;
    int back_off_ = 1;              // times kRoomStretches the next step up waits
    bool just_stepped_up_ = false;  // no stretch judged since the last step up
};

}  // namespace client
