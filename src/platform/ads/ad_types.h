// Small values shared by the banner/interstitial/rewarded ad network and the game: an ad request,
// an error with its message, a paid-event value and a reward. Plain data, any thread.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

// What a load asks for. The game sends every request plain: no keywords, no extras.
struct AdRequest {};

// Why a load or a show failed, in the network's own words.
struct AdError {
    std::string message;
};

// Revenue reported for one shown ad: an ISO 4217 currency code and the value as the network
// reports it (micros of that currency).
struct AdValue {
    std::string currency_code;
    std::int64_t value = 0;
};

// What a rewarded ad grants once watched long enough.
struct Reward {
    std::string type;
    double amount = 0;
};

// A banner's size in density-independent units (pixels ÷ (dpi ÷ 160)).
struct AdSize {
    static constexpr int kFullWidth = -1;  // as a requested width: the whole screen width
    int width = 0;
    int height = 0;
};

enum class BannerPosition { Top, Bottom };

}  // namespace platform
