// UIMapController: the controller of the map screen, one component of the map scene. It owns the
// heads-up display and the panels over the map, the screen state (`MapState`: map taps act only
// in OnMap), the music and sound switches, the prompts answering the player's taps, the hand-over
// to the catch screen and back, the coin and item labels, the shop's open and close, the reward
// badges and the rewarded-video buttons. Its public operations are called by the screen's
// buttons (bound by name: "UIMapController.ShowShop") and by the other map-screen components.
//
// Every state change raises a `state` event. The ads manager and the sound manager are looked up
// when used; without the ads manager every advert call is skipped and panels close at once.
//
// Main thread: buttons, start/disable, delayed and repeating calls, the coin-changed event and the
// video network's show callbacks (delivered between ticks). Its code lives in four files:
//   ui_map_controller.cpp        start-up, state, labels, panels, prompts, settings, catch, fight
//   ui_map_controller_shop.cpp   the shop's open and close, the not-enough-coins panel
//   ui_map_controller_video.cpp  rewarded videos, the supply-point reward and the badges
//   ui_map_controller_items.cpp  lure and magic boots
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/component.h"
#include "engine/event.h"
#include "engine/math.h"
#include "engine/ref.h"
#include "engine/routine.h"
#include "engine/scene_object.h"
#include "engine/ui/text.h"
#include "game/mapscreen/ui_objects.h"
#include "platform/ads/video_ad_listeners.h"

namespace map {
class TileMap;
}

namespace game {

class CameraOrbit;
class GameDataManager;
class LocationManager;
class MobileAdsManager;
class PlayerController;

class UIMapController : public engine::Component, public platform::VideoShowListener {
  public:
    enum class MapState {
        OnMap = 0,
        OnCatch = 1,
        OnAR = 2,
        OnGoldBar = 3,
        OnOutDoor = 4,
        OnPanelShow = 5
    };
    using UIMapEvent = engine::HandleEvent;
    using Clip = std::shared_ptr<const engine::AudioClip>;
    using Object = engine::Ref<engine::SceneObject>;
    using Label = engine::Ref<engine::Text>;

    // --- panels and prompts (scene references) ---
    Object CommonPanel;  // the heads-up display; hidden while another screen covers the map
    Object ShowPrompt, PromptOne, PromptTwo;  // prompt box: out of reach / cooling down
    Object ShowNoGpsPrompt;
    Object Panel_Warning;  // shown each time the map screen starts
    Object MainSelectPanel;
    Object DinoPanel;                              // the collection
    engine::Ref<engine::Component> dinoInfopanel;  // the dinosaur info panel
    Object SettingPanel;
    Object MusicOpenSprite, MusicCloseSprite, SoundOpenSprite, SoundCloseSprite;
    Object ShopPanel, NoEnoughCoin;
    Object RatePanel;  // the rate prompt (ShowRatePanel / RateLater)
    Object CupPanel;   // what the trophy button shows
    Label CupLabel;    // the player's standing in it

    // --- labels ---
    Label CoinNumberLabel;
    Label CoinNumberLabel2;  // refreshed only while its object is shown
    Label LureNumberLabel, MagicBootsNumberLabel;
    Label BallNumberLabel;  // the catch balls on the heads-up display

    // --- reward badges ---
    Object CoinAdsRes;
    Label CoinsNumber;  // "+ 5", "+ 10"
    Object BallAdsRes;

    // --- the catch screen ---
    // Its "SetCatchState" operation is called when the catch screen opens.
    engine::Ref<engine::Component> CatchUI;
    Object CatchAnimal;  // set by GoCatch

    // --- lure and magic boots (ui_map_controller_items.cpp) ---
    Label MagicBootsNameLabel, MagicBootsTimeLabel;
    Object LureLabel, LureLabel2;  // the announcement's two steps; animators with "Show", "Hide"
    Object LureObj;                // the lure now on the map
    std::string SpawnEffect;       // template of the burst of a lured dinosaur and of the boots
    int MagicBootsTime = 0;        // seconds left of the boots
    engine::Ref<CameraOrbit> CameraSet;
    engine::Ref<map::TileMap> worldMap;  // its Animals are the lure's templates, by kind id
    engine::Ref<PlayerController> playercontrol;
    engine::Ref<LocationManager> locationManager;

    // --- sound ---
    engine::Ref<engine::AudioSource> AudioMusic;  // muted while the music switch is off
    engine::Ref<engine::AudioSource> AudioSound;  // muted while the sound switch is off
    // The scene's other effects sources (animal calls), muted with AudioSound.
    std::vector<engine::Ref<engine::AudioSource>> OtherSounds;
    Clip ButtonClickAudio, PanelShowAudio, TimeAudio, GiveReward, SpawnPlayer;

    // --- the cross-promotion window, when the scene has one ---
    std::function<bool(int hours)> PromoCanShowAds;
    std::function<void()> PromoShowWindow;

    UIMapEvent OnCloseShop;  // raised when the shop closes
    int PrepareFightTime = 5;
    bool VideoAds = false;  // the rewarded video now showing is this screen's

    UIMapController();

    MapState CurrentMapState() const { return state_; }
    void set_CurrentMapState(MapState state);  // raises the `state` event

    // --- labels ---
    void InitData();       // boots, lure, balls and both coin labels
    void InitOtherData();  // boots and lure labels
    void InitCoinData();   // the coin labels; the coin-changed handler
    void InitBallData();   // the ball label

    // --- the table of plain show and close operations ---
    void ShowMainSelect();
    void CloseMainSelect();
    void ShowDinos();
    void CloseDinos();
    void ShowSetting();
    void CloseSetting();
    void MusciSet();
    void SoundSet();
    void JoystickSet();
    void ClearCache();
    void ShowTryLater(const std::string& content);  // "later": cooling; anything else: distance
    void HideTryLater();
    void ShowNoGPS();  // at most once per run
    void CloseNoGPS();
    void CloseWarningPanel();
    void DelayShowMore();
    void ShowNoFight();
    void CloseNoFight();
    void StartFightDirect();
    void CloseFight();
    void GoOutDoor();
    void ExitOutDoor();
    void GoGoldBar();
    void ExitGoldBar();
    void ClickCup();
    void CloseCup();
    void ShowRatePanel();
    void RateLater();
    void Rate();
    void ShareGame();

    // --- catch screen ---
    void GoCatch(engine::SceneObject& dinosaur);
    void ExitCatch(bool IsCatchAnimal);

    // --- fight countdown ---
    void PrepareFight();
    void SetPrepareTime();
    void CancelPrepareFight();

    // --- shop (ui_map_controller_shop.cpp) ---
    void ShowShop();
    void ShowNoMoreDinoBall();  // the shop from a dinosaur tap; state unchanged
    void CloseShop();
    void ShowNoCoin();
    void CloseNoCoin();
    void ShowCoinShop();
    void CloseCoinShop();

    // --- rewards (ui_map_controller_video.cpp) ---
    void WatchVideo();
    void WatchVideoForProps();
    void CoinAdsCall();
    void VideoRewardEnd();
    void GiveBallReward();
    void HideAdsRes();
    void OnVideoShowFailure(const std::string& placementId, platform::VideoShowError error,
                            const std::string& message) override;
    void OnVideoShowStart(const std::string& placementId) override;
    void OnVideoShowClick(const std::string& placementId) override;
    void OnVideoShowComplete(const std::string& placementId,
                             platform::VideoCompletionState completionState) override;

    // --- lure and magic boots (ui_map_controller_items.cpp) ---
    void LureInit();
    void MagicBootsInit();
    void UseLure();
    void UseMagicBoots();
    void SetMagicTime();    // one second of the boots' countdown
    void StopMagicBoots();  // at the end of the countdown: the avatar back where they went on
    // An offset of minNumber..maxNumber along each axis, into one of the four quadrants.
    engine::Vec2 SetRange(float minNumber, float maxNumber);
    void ShowSpawnEffect();  // the burst at the lure, which goes; its dinosaur follows

    void PlayAudio(const Clip& clip);  // once on AudioSound

    void start() override;
    void on_disable() override;

  private:
    void bind_screen_operations();
    void bind_shop_operations();
    void bind_video_operations();
    void bind_item_operations();

    GameDataManager* store();
    MobileAdsManager* ads();
    void show_top_banner();
    void hide_banner();
    // Hands `panel` to the ads manager's panel-closing advert, or hides it without one.
    void close_through_ads(const Object& panel);
    void apply_music_switch(bool on);
    void apply_sound_switch(bool on);
    void show_coin_badge(int amount);
    void ShowRewardedVideo();
    void emit_reward(std::string_view what, int amount);
    engine::Routine DelayShow();
    engine::Routine ShowAnimals(engine::Vec3 point, Object Effect);
    engine::Routine DestroyAnimals(Object animal);
    void emit_boots(bool on, engine::Vec3 at);

    MapState state_ = MapState::OnMap;
    bool shop_over_catch_ = false;  // the shop was opened from the catch screen
    int coin_listener_ = 0;
};

// The state's name as the game writes it ("OnMap", "OnCatch", ...).
std::string_view map_state_name(UIMapController::MapState state);

}  // namespace game
