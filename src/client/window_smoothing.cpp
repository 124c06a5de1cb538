#include "client/window_smoothing.h"

#include <algorithm>

namespace client {

std::optional<SmoothingMode> parse_smoothing_mode(std::string_view name) {
    if (name == "auto") return SmoothingMode::Auto;
    if (name == "multisample") return SmoothingMode::Multisample;
    if (name == "none") return SmoothingMode::None;
    return std::nullopt;
}

WindowSmoothing::WindowSmoothing(SmoothingMode mode)
    : mode_(mode), multisampled_(mode != SmoothingMode::None) {}

bool WindowSmoothing::frame_took(double ms) {
    if (mode_ != SmoothingMode::Auto || !multisampled_) return false;
    if (++frames_ <= kSettleFrames) return false;
    stretch_.push_back(ms);
    if (int(stretch_.size()) < kWindowFrames) return false;
    auto middle = stretch_.begin() + stretch_.size() / 2;
    std::nth_element(stretch_.begin(), middle, stretch_.end());
    last_median_ms_ = *middle;
    stretch_.clear();
    if (last_median_ms_ <= kBudgetMs) return false;
    multisampled_ = false;
    return true;
}

}  // namespace client
