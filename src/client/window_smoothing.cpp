/*
 * Translates smoothing names and, in auto mode, picks the smoothing from frame times. frame_took()
 * gathers times into stretches and hands each stretch's median to judge(), which moves one level
 * at most. The levels are stepped by adding or subtracting 1, so the Smoothing enumerators must
 * stay ordered from cheapest to dearest.
 */
#include "client/window_smoothing.h"

#include <algorithm>

namespace client {

std::optional<SmoothingMode> parse_smoothing_mode(std::string_view name) {
    if (name == "auto") return SmoothingMode::Auto;
    if (name == "multisample") return SmoothingMode::Multisample;
    if (name == "edge") return SmoothingMode::Edge;
    if (name == "none") return SmoothingMode::None;
    return std::nullopt;
}

const char* smoothing_name(Smoothing smoothing) {
    switch (smoothing) {
        case Smoothing::Multisample:
            return "multisample";
        case Smoothing::Edge:
            return "edge";
        case Smoothing::None:
            return "none";
    }
    return "none";
}

namespace {

Smoothing first_smoothing(SmoothingMode mode) {
    switch (mode) {
        case SmoothingMode::Auto:
        case SmoothingMode::Multisample:
            return Smoothing::Multisample;
        case SmoothingMode::Edge:
            return Smoothing::Edge;
        case SmoothingMode::None:
            return Smoothing::None;
    }
    return Smoothing::None;
}

}  // namespace

WindowSmoothing::WindowSmoothing(SmoothingMode mode)
    : mode_(mode), smoothing_(first_smoothing(mode)) {}

bool WindowSmoothing::frame_took(double ms) {
    if (mode_ != SmoothingMode::Auto) return false;
    // Frames 1 to 30 are dropped and 31 to 60 fill the first stretch, so the first verdict falls
    // on frame 60.
    if (++frames_ <= kSettleFrames) return false;
    stretch_.push_back(ms);
    if (int(stretch_.size()) < kWindowFrames) return false;
    // Of 30 times this is the 16th smallest: 14 spikes of 100 ms among 16 frames of 8 ms still
    // give 8.
    auto middle = stretch_.begin() + stretch_.size() / 2;
    std::nth_element(stretch_.begin(), middle, stretch_.end());
    last_median_ms_ = *middle;
    stretch_.clear();
    return judge(last_median_ms_);
}

bool WindowSmoothing::judge(double median) {
    // Read and cleared at once, so only the first stretch after a step up can mark it as failed.
    const bool failed_step_up = just_stepped_up_;
    just_stepped_up_ = false;
    if (median > kBudgetMs) {
        roomy_stretches_ = 0;
        if (smoothing_ == Smoothing::None) return false;
        smoothing_ = Smoothing(int(smoothing_) - 1);
        // Back where it could not stay: try again only after a longer wait.
        back_off_ = failed_step_up ? std::min(2 * back_off_, kMaxBackOff) : back_off_;
        return true;
    }
    // Medians from 10 to 20 ms change nothing but break the run of roomy stretches, which keeps
    // the two thresholds from chasing each other.
    if (median >= kRoomMs || smoothing_ == Smoothing::Multisample) {
        roomy_stretches_ = 0;
        return false;
    }
    // With the back-off at 1, 2, 4 and 8 this takes 20, 40, 80 and 160 stretches in a row. The
    // back-off never shrinks again.
    if (++roomy_stretches_ < kRoomStretches * back_off_) return false;
    roomy_stretches_ = 0;
    smoothing_ = Smoothing(int(smoothing_) + 1);
    just_stepped_up_ = true;
    return true;
}

}  // namespace client
