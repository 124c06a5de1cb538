/*
 * Keeps the game's holdings, switches, timers and catch marks in the preferences store and does
 * the arithmetic around them. Getters read the store anew on each call, and the add functions
 * read, sum in a wider type and write back through one saturating helper. A supply-point timer is
 * a key of its own plus an entry in a joined list of ids; the two may drift apart while the game
 * runs, and the pass made from start() brings the list back in line.
 */
#include "game/state/game_data_manager.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/log.h"
#include "engine/preferences.h"
#include "engine/world.h"
#include "game/state/dino_data.h"
#include "game/state/preference_keys.h"

namespace game {

namespace keys = prefs_keys;

engine::Preferences& GameDataManager::prefs() const {
    return world().preferences();
}

void GameDataManager::write_saturated(std::string_view key, long long value, long long lowest) {
    // The callers' leading 0LL makes the whole sum long long, so 2147483647 + 1 arrives here as
    // 2147483648 and is cut back to 2147483647. `lowest` must not exceed that limit, as clamp
    // requires.
    long long highest = std::numeric_limits<int>::max();
    prefs().SetInt(key, static_cast<int>(std::clamp(value, lowest, highest)));
}

void GameDataManager::start() {
    checkInactiveTime();
}

// --- holdings ---

int GameDataManager::User_dinoball() const {
    return prefs().GetInt(keys::kUserDinoball, keys::kDefaultDinoball);
}
void GameDataManager::set_User_dinoball(int count) {
    prefs().SetInt(keys::kUserDinoball, count);
}
void GameDataManager::addDinoBall(int count) {
    write_saturated(keys::kUserDinoball, 0LL + User_dinoball() + count,
                    std::numeric_limits<int>::min());
}

int GameDataManager::User_coin() const {
    return prefs().GetInt(keys::kUserCoin, keys::kDefaultCoin);
}
void GameDataManager::set_User_coin(int count) {
    prefs().SetInt(keys::kUserCoin, count);
}
void GameDataManager::addCoin(int count) {
    write_saturated(keys::kUserCoin, 0LL + User_coin() + count, std::numeric_limits<int>::min());
    // Raised after the write, so a handler that reads User_coin() gets the new total.
    // set_User_coin() raises nothing.
    CoinNumberChaneged.raise();
}

int GameDataManager::User_LureCount() const {
    return prefs().GetInt(keys::kUserLureCount, keys::kDefaultLureCount);
}
void GameDataManager::set_User_LureCount(int count) {
    prefs().SetInt(keys::kUserLureCount, count);
}
void GameDataManager::addLure(int count) {
    // The floor of 0 absorbs overspending: with 2 lures, addLure(-5) stores 0, not -3.
    write_saturated(keys::kUserLureCount, 0LL + User_LureCount() + count, 0);
}

int GameDataManager::User_BootsCount() const {
    return prefs().GetInt(keys::kUserBootsCount, keys::kDefaultBootsCount);
}
void GameDataManager::set_User_BootsCount(int count) {
    prefs().SetInt(keys::kUserBootsCount, count);
}
void GameDataManager::addBoots(int count) {
    write_saturated(keys::kUserBootsCount, 0LL + User_BootsCount() + count, 0);
}

bool GameDataManager::MusicState() const {
    // The switch is stored inverted, 0 for on, so a store without the key reads as music on.
    // SoundState follows the same rule.
    return prefs().GetInt(keys::kGameMusic, 0) == 0;
}
void GameDataManager::set_MusicState(bool on) {
    prefs().SetInt(keys::kGameMusic, on ? 0 : 1);
}
bool GameDataManager::SoundState() const {
    return prefs().GetInt(keys::kGameSound, 0) == 0;
}
void GameDataManager::set_SoundState(bool on) {
    prefs().SetInt(keys::kGameSound, on ? 0 : 1);
}

// --- clocks and item timers ---

int GameDataManager::GetCurrentTime() const {
    return time_of_month(world().clock().local_now());
}
int GameDataManager::timeChangeToSecond(int day, int hour, int minute, int second) {
    return time_of_month(day, hour, minute, second);
}
void GameDataManager::SetLureTime() {
    prefs().SetInt(keys::kUseLureTime, GetCurrentTime());
}
int GameDataManager::GetLureTime() const {
    return prefs().GetInt(keys::kUseLureTime, 0);
}
void GameDataManager::SetMagicBootsTime() {
    prefs().SetInt(keys::kUseMagicBootsTime, GetCurrentTime());
}
int GameDataManager::GetMagicBootsTime() const {
    return prefs().GetInt(keys::kUseMagicBootsTime, 0);
}
std::string GameDataManager::ConvertDateTimeInt() const {
    return unix_seconds_text(world().clock().now_utc());
}
int GameDataManager::SecondsSinceOldestDate() const {
    return whole_seconds_between(oldestDate, world().clock().now_utc());
}

// --- supply-point timers ---

void GameDataManager::insertTimer(std::string_view place_id, int time) {
    prefs().SetInt(keys::keyed(keys::kPoisPrefix, place_id), time);
    // The id is appended without a search, so a place inserted twice is listed twice while its
    // single key holds the latest time. An id must not contain the separator, or
    // checkInactiveTime() would split it.
    std::string list = prefs().GetString(keys::kPoisList, "");
    if (!list.empty()) list += keys::kPoisListSeparator;
    list += place_id;
    prefs().SetString(keys::kPoisList, list);
}

int GameDataManager::getInactiveTime(std::string_view place_id) const {
    return prefs().GetInt(keys::keyed(keys::kPoisPrefix, place_id), 0);
}

// Deletes only the key; the id stays in the list until the next checkInactiveTime() finds it
// without a timer and leaves it out.
void GameDataManager::RemoveTimer(std::string_view place_id) {
    std::string key = keys::keyed(keys::kPoisPrefix, place_id);
    if (prefs().HasKey(key)) prefs().DeleteKey(key);
}

void GameDataManager::checkInactiveTime() {
    const long long now = SecondsSinceOldestDate();
    const std::string list = prefs().GetString(keys::kPoisList, "");
    if (list.empty()) return;
    std::string kept;
    std::size_t begin = 0;
    while (begin <= list.size()) {
        // A missing separator gives npos, which min turns into the list's end. For ids a and b
        // around one separator, begin goes 0, 2, 4, and 4 is past the size of 3, so the loop ends.
        // It advances before the checks below, so their `continue` cannot stall the loop.
        std::size_t end = std::min(list.find(keys::kPoisListSeparator, begin), list.size());
        std::string_view id(list.data() + begin, end - begin);
        begin = end + 1;
        std::string key = keys::keyed(keys::kPoisPrefix, id);
        if (!prefs().HasKey(key)) continue;
        // `now` is long long, so the subtraction cannot overflow. With now at 900, a stored 1000
        // is deleted and a stored 999 is kept; times in the past give a negative difference and
        // stay.
        if (prefs().GetInt(key, 0) - now >= 100) {
            prefs().DeleteKey(key);
            continue;
        }
        if (!kept.empty()) kept += keys::kPoisListSeparator;
        kept += id;
    }
    prefs().SetString(keys::kPoisList, kept);
}

// --- catch records and shared state ---

void GameDataManager::setCatchDate(const DinoInfo& dino) {
    const DinoData* catalogue = DinoData::Instance(world());
    // A missing catalogue and an unknown kind both end as a null entry, so either one is logged
    // and nothing is written.
    const DinoState* entry = catalogue ? catalogue->GetDino(dino.id) : nullptr;
    if (!entry) {
        engine::Log::error("GameDataManager: kind " + std::to_string(dino.id) +
                           " is not in the dinosaur catalogue; its catch is not recorded");
        return;
    }
    entry->SetCatchTime(prefs(), dino.catchDate);
    prefs().SetInt(keys::keyed(keys::kDinosaurIdPrefix, dino.id), 1);
}

// Each call uses up one chance, so call it once per occasion. The threshold 2 × step − 1 goes 1,
// 3, 5 and the counter restarts after each true, so calls 1, 4, 9 and 16 return true. The step
// advances on true whether or not the caller then shows an ad.
bool GameDataManager::CanShowAds() {
    SceneChangeTimes += 1;
    if (SceneChangeTimes >= 2 * ShowSceneAdsTimes - 1) {
        SceneChangeTimes = 0;
        ShowSceneAdsTimes += 1;
        return true;
    }
    return false;
}

// --- distances ---

// The length of the longitude difference along each of the two parallels, averaged. The
// arccos arguments are clamped: with equal longitudes rounding can push them just above 1.
double GameDataManager::east_west_km(engine::Vec3 point1, engine::Vec3 point2) {
    const double phi1 = double(point1.z) * Deg2Rad;
    const double phi2 = double(point2.z) * Deg2Rad;
    const double dlambda = (double(point2.x) - double(point1.x)) * Deg2Rad;
    auto along_parallel = [&](double phi) {
        double s = std::sin(phi), c = std::cos(phi);
        // This is the spherical law of cosines for two points on one latitude. One degree of
        // longitude gives about 111.2 km at the equator and about 55.6 km at latitude 60.
        return std::abs(R * std::acos(std::clamp(s * s + c * c * std::cos(dlambda), -1.0, 1.0)));
    };
    return (along_parallel(phi1) + along_parallel(phi2)) / 2;
}

engine::Vec2 GameDataManager::DistanceBetweenPoints(engine::Vec3 point1, engine::Vec3 point2) {
    return {static_cast<float>(east_west_km(point1, point2)), 0.0f};
}

double GameDataManager::DistanceBetweenPointsD(engine::Vec3 point1, engine::Vec3 point2) {
    const double ew = east_west_km(point1, point2);
    const double phi1 = double(point1.z) * Deg2Rad;
    const double phi2 = double(point2.z) * Deg2Rad;
    // Expands cos(phi1 - phi2), so the arccos below yields the latitude difference without its
    // sign, and the order of the points does not matter.
    double cos_dphi = std::sin(phi1) * std::sin(phi2) + std::cos(phi1) * std::cos(phi2);
    double ns = R * std::acos(std::clamp(cos_dphi, -1.0, 1.0));
    if (std::isnan(ns)) ns = 0;
    // Joins the two parts as sides of a flat right triangle, then turns km into metres: 3 km east
    // and 4 km north give 5000.
    return std::sqrt(ew * ew + ns * ns) * 1000;
}

}  // namespace game
