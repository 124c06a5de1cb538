// GameDataManager: the one store of game state, reached through GameDataManager::Instance(world).
// Its lasting half (balls, coins, items, switches, supply-point timers, caught kinds) is read
// from and written to the World's preferences store on every call, never cached; its run-time
// half (flags, the dinosaur being caught, the tile animal memory, ad pacing) starts afresh each
// run. It also owns the game's clock conventions, read from the World's wall clock.
// Main thread; start() runs once on the store's first frame (tick phase).
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/clock.h"
#include "engine/event.h"
#include "engine/math.h"
#include "game/state/dino_info.h"
#include "game/state/game_clock.h"
#include "game/state/simple_animal_date.h"
#include "game/state/singleton.h"

namespace engine {
class Preferences;
}

namespace game {

class GameDataManager : public Singleton<GameDataManager> {
  public:
    // --- run-time state, shared by the screens during one run ---
    bool IsUseLure = false;  // a lure is running (from its use until its dinosaur appears)
    engine::SystemTime oldestDate = supply_timer_epoch();  // epoch of the supply-point timers
    std::shared_ptr<DinoInfo> CurrentCatchDinoInfo;  // the dinosaur handed to the catch screen
    std::map<std::string, SimpleAnimalDate> dinos;   // tile name -> that tile's dinosaur memory
    bool isCharacterStop = false;        // pauses the avatar's motion-sensor steps while true
    static constexpr double R = 6371.0;  // mean Earth radius, km
    static constexpr double Deg2Rad = 0.017453292519943295;
    bool IsFirstShowNoGps = true;            // the no-location panel is shown at most once per run
    engine::HandleEvent CoinNumberChaneged;  // raised after every addCoin
    bool IsARModel = false;      // the catch screen shows the camera picture behind the animal
    bool IsClickGetCoin = true;  // the running rewarded video pays coins (true) or items
    bool IsUseMagicBoots = false;
    int MagicBootsExistTime = 180;  // seconds one use of magic boots lasts
    int SceneChangeTimes = 0;       // full-screen ad chances since the last ad
    int ShowSceneAdsTimes = 1;      // full-screen ad pacing step

    // --- holdings, in the preferences store; sums saturate at the 32-bit range, never wrap ---
    int User_dinoball() const;
    void set_User_dinoball(int count);
    void addDinoBall(int count);  // no lower bound
    int User_coin() const;
    void set_User_coin(int count);
    void addCoin(int count);  // no lower bound; raises CoinNumberChaneged
    int User_LureCount() const;
    void set_User_LureCount(int count);
    void addLure(int count);  // never leaves a negative count
    int User_BootsCount() const;
    void set_User_BootsCount(int count);
    void addBoots(int count);  // never leaves a negative count
    bool MusicState() const;
    void set_MusicState(bool on);
    bool SoundState() const;
    void set_SoundState(bool on);

    // --- clocks and item timers ---
    int GetCurrentTime() const;  // time of month now, local time
    static int timeChangeToSecond(int day, int hour, int minute, int second);
    void SetLureTime();
    int GetLureTime() const;
    void SetMagicBootsTime();
    int GetMagicBootsTime() const;
    std::string ConvertDateTimeInt() const;  // the unique-id clock, as text
    int SecondsSinceOldestDate() const;      // "now" in the unit of the supply-point timers

    // --- supply-point timers ---
    void insertTimer(std::string_view place_id, int time);
    int getInactiveTime(std::string_view place_id) const;  // 0 without a timer
    void RemoveTimer(std::string_view place_id);
    // Drops listed ids whose timer is gone, and deletes timers 100 s or more in the future
    // (the device clock was set back); runs once on the store's first frame.
    void checkInactiveTime();

    // --- catch records and shared state ---
    // Stores the record's catch date as its kind's catch time and marks the kind caught.
    void setCatchDate(const DinoInfo& dino);
    void setCurrentDinoInfo(std::shared_ptr<DinoInfo> info) {
        CurrentCatchDinoInfo = std::move(info);
    }
    const std::shared_ptr<DinoInfo>& getCurrentDinoInfo() const { return CurrentCatchDinoInfo; }
    engine::Vec2 getCurrentPlayerPosition() const { return currentPlayerPosition; }
    void setCurrentPlayerPosition(engine::Vec2 position) { currentPlayerPosition = position; }
    // One chance to show a full-screen ad: true at the 1st chance, then after 3, 5, 7 ... more.
    bool CanShowAds();

    // Points carry longitude in x and latitude in z, in degrees; y is ignored.
    // (east-west distance in km averaged over both parallels, 0).
    static engine::Vec2 DistanceBetweenPoints(engine::Vec3 point1, engine::Vec3 point2);
    // Distance in metres from the east-west and north-south parts.
    static double DistanceBetweenPointsD(engine::Vec3 point1, engine::Vec3 point2);

    void start() override;

  private:
    engine::Preferences& prefs() const;
    // Writes `value` saturated to [lowest, largest int]: sums of counts never wrap around.
    void write_saturated(std::string_view key, long long value, long long lowest);
    static double east_west_km(engine::Vec3 point1, engine::Vec3 point2);

    engine::Vec2 currentPlayerPosition{0, 0};
};

}  // namespace game
