// The one table of the game's preferences keys and their defaults. Keys are used letter for
// letter; a key written as a prefix gets the decimal id (a dinosaur kind, or a supply point's
// place id) appended with no separator. A read of an absent key gives the default listed here.
#pragma once

#include <string>
#include <string_view>

namespace game::prefs_keys {

// Holdings.
inline constexpr std::string_view kUserDinoball = "User_dinoball";  // catch balls owned
inline constexpr int kDefaultDinoball = 30;
inline constexpr std::string_view kUserCoin = "User_coin";
inline constexpr int kDefaultCoin = 100;
inline constexpr std::string_view kUserLureCount = "User_LureCount";
inline constexpr int kDefaultLureCount = 2;
inline constexpr std::string_view kUserBootsCount = "User_BootsCount";
inline constexpr int kDefaultBootsCount = 2;

// Item timers, in time-of-month seconds (default 0).
inline constexpr std::string_view kUseLureTime = "UseLureTime";
inline constexpr std::string_view kUseMagicBootsTime = "UseMagicBootsTime";

// Switches, stored inverted: 0 = on (the default), 1 = off.
inline constexpr std::string_view kGameMusic = "GameMusic";
inline constexpr std::string_view kGameSound = "GameSound";

// Supply-point cooldowns: "Pois_" + place id holds the use moment (seconds since 2000-01-01
// UTC, absent when the point has no timer); "PoisList" the place ids joined by "/".
inline constexpr std::string_view kPoisPrefix = "Pois_";
inline constexpr std::string_view kPoisList = "PoisList";
inline constexpr char kPoisListSeparator = '/';

// Per dinosaur kind: "DinosaurId" + id is 1 once caught (default 0); "CatchTime" + id the date
// text of the latest catch (default "").
inline constexpr std::string_view kDinosaurIdPrefix = "DinosaurId";
inline constexpr std::string_view kCatchTimePrefix = "CatchTime";

// Collection, AR view and first catch (all default 0).
inline constexpr std::string_view kARDinoid = "ARDinoid";
inline constexpr std::string_view kIsFirstLoadAr = "Is_First_LoadAr";
inline constexpr std::string_view kFirstCatch = "FirstCatch";

// Cross-promotion and more-apps page.
inline constexpr std::string_view kMoreAppIndex = "MoreAppIndex";      // default 0
inline constexpr std::string_view kFirstShowCross = "FirstShowCross";  // default 0
inline constexpr std::string_view kAdsLastShowed = "AdsLastShowed";    // text, ticks
inline constexpr std::string_view kDefaultAdsLastShowed = "0";
inline constexpr std::string_view kAdsFullIndex = "AdsFullIndex";  // default 0
// Day of the year (1-366) of the last descriptor downloads; default: today's day of the year.
inline constexpr std::string_view kUpdateAdsFullTime = "UpdateAdsFullTime";
inline constexpr std::string_view kUpdateAdsMoreTime = "UpdateAdsMoreTime";

// "<prefix><id>", e.g. keyed("CatchTime", 5) == "CatchTime5".
inline std::string keyed(std::string_view prefix, int id) {
    return std::string(prefix) + std::to_string(id);
}
inline std::string keyed(std::string_view prefix, std::string_view id) {
    return std::string(prefix) + std::string(id);
}

}  // namespace game::prefs_keys
