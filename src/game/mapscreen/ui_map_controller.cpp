/*
 * Runs the map screen. The constructor binds the buttons' operations by name, and these switch
 * panels, play sounds and, where taps on the map must stop, move the state away from OnMap through
 * set_CurrentMapState, which also reports it. Counts and the music and sound switches live in
 * GameDataManager; labels are copies, refreshed by the Init methods and, for coins, by a listener
 * held from start to on_disable. A catch runs from GoCatch to ExitCatch, and the fight countdown
 * ticks through invokes by name. The store, the ads and the sound manager may each be absent, so
 * their pointers are tested before use.
 */
#include "game/mapscreen/ui_map_controller.h"

#include "engine/event_log.h"
#include "engine/log.h"
#include "engine/preferences.h"
#include "engine/world.h"
#include "game/ads/mobile_ads_manager.h"
#include "game/shell/sound_manager.h"
#include "game/state/game_data_manager.h"
#include "game/state/player_prefs_key.h"
#include "game/state/preference_keys.h"

namespace game {

namespace {
// The countdown's starting value; SetPrepareTime takes off one per tick.
constexpr int kPrepareFightSeconds = 5;
constexpr int kPromoPauseHours = 12;
// ClickCup reads the ids 0 to 27 and shows this number as the total.
constexpr int kKinds = 28;
}  // namespace

// The views point at string literals, so they stay valid for as long as a caller keeps them.
std::string_view map_state_name(UIMapController::MapState state) {
    switch (state) {
        case UIMapController::MapState::OnMap:
            return "OnMap";
        case UIMapController::MapState::OnCatch:
            return "OnCatch";
        case UIMapController::MapState::OnAR:
            return "OnAR";
        case UIMapController::MapState::OnGoldBar:
            return "OnGoldBar";
        case UIMapController::MapState::OnOutDoor:
            return "OnOutDoor";
        case UIMapController::MapState::OnPanelShow:
            return "OnPanelShow";
    }
    // Reached only by a value outside the enumerators, which is then reported as the plain map.
    return "OnMap";
}

// Binding at construction means the names are there before start() runs.
UIMapController::UIMapController() {
    bind_screen_operations();
    bind_shop_operations();
    bind_video_operations();
    bind_item_operations();
}

void UIMapController::bind_screen_operations() {
    // The table takes only operations without arguments or result. "DelayShowMore" and
    // "SetPrepareTime" are also the names given to invoke, invoke_repeating and cancel_invoke, so
    // a renamed entry has to be changed there too.
    const std::pair<const char*, void (UIMapController::*)()> operations[] = {
        {"ShowMainSelect", &UIMapController::ShowMainSelect},
        {"CloseMainSelect", &UIMapController::CloseMainSelect},
        {"ShowDinos", &UIMapController::ShowDinos},
        {"CloseDinos", &UIMapController::CloseDinos},
        {"ShowSetting", &UIMapController::ShowSetting},
        {"CloseSetting", &UIMapController::CloseSetting},
        {"MusciSet", &UIMapController::MusciSet},
        {"SoundSet", &UIMapController::SoundSet},
        {"JoystickSet", &UIMapController::JoystickSet},
        {"ClearCache", &UIMapController::ClearCache},
        {"HideTryLater", &UIMapController::HideTryLater},
        {"ShowNoGPS", &UIMapController::ShowNoGPS},
        {"CloseNoGPS", &UIMapController::CloseNoGPS},
        {"CloseWarningPanel", &UIMapController::CloseWarningPanel},
        {"DelayShowMore", &UIMapController::DelayShowMore},
        {"ShowNoFight", &UIMapController::ShowNoFight},
        {"CloseNoFight", &UIMapController::CloseNoFight},
        {"StartFightDirect", &UIMapController::StartFightDirect},
        {"CloseFight", &UIMapController::CloseFight},
        {"GoOutDoor", &UIMapController::GoOutDoor},
        {"ExitOutDoor", &UIMapController::ExitOutDoor},
        {"GoGoldBar", &UIMapController::GoGoldBar},
        {"ExitGoldBar", &UIMapController::ExitGoldBar},
        {"ClickCup", &UIMapController::ClickCup},
        {"CloseCup", &UIMapController::CloseCup},
        {"ShowRatePanel", &UIMapController::ShowRatePanel},
        {"RateLater", &UIMapController::RateLater},
        {"Rate", &UIMapController::Rate},
        {"ShareGame", &UIMapController::ShareGame},
        {"PrepareFight", &UIMapController::PrepareFight},
        {"SetPrepareTime", &UIMapController::SetPrepareTime},
        {"CancelPrepareFight", &UIMapController::CancelPrepareFight},
        {"InitData", &UIMapController::InitData},
    };
    // The lambda copies the member pointer, because the table is gone once this method returns.
    for (const auto& [name, operation] : operations)
        bind(name, [this, operation] { (this->*operation)(); });
    // A button has no argument to pass: the catch screen's continue and back buttons use these.
    bind("ExitCatchCaught", [this] { ExitCatch(true); });
    bind("ExitCatchEscaped", [this] { ExitCatch(false); });
}

// --- state and shared helpers ---

void UIMapController::set_CurrentMapState(MapState state) {
    // The state is stored before the event goes out. Setting the state it already has still emits
    // an event.
    state_ = state;
    engine::EventLog::emit_to(world(), "state", {{"map_state", map_state_name(state)}});
}

GameDataManager* UIMapController::store() {
    return GameDataManager::Instance(world());
}

MobileAdsManager* UIMapController::ads() {
    return MobileAdsManager::Instance(world());
}

void UIMapController::show_top_banner() {
    if (auto* manager = ads()) manager->ShowBannerAds(ScreenAnchor::UpperCenter);
}

void UIMapController::hide_banner() {
    if (auto* manager = ads()) manager->HideBannerAds();
}

void UIMapController::close_through_ads(const Object& panel) {
    // With an ads manager the panel is handed to ShowPanelAds and is not hidden here; only without
    // one does this method hide it itself.
    if (auto* manager = ads())
        manager->ShowPanelAds(panel.get());
    else
        set_shown(panel, false);
}

void UIMapController::PlayAudio(const Clip& clip) {
    // An empty clip or a missing source just stays silent, so the operations call this without
    // checks of their own.
    if (!clip) return;
    if (auto* source = AudioSound.get()) source->play_one_shot(clip);
}

// --- start-up ---

void UIMapController::start() {
    GameDataManager* data = store();
    // The handle is kept for on_disable. The callback captures this object, so the subscription
    // must not outlive it.
    if (data) coin_listener_ = data->CoinNumberChaneged.subscribe([this] { InitCoinData(); });
    world().screen().keep_awake = true;
    if (auto* sound = SoundManager::instance(world())) sound->PlayBGMMap();
    // Without a store the saved switches are skipped and the sources keep their mute settings, but
    // the screen still goes on to OnMap.
    if (data) {
        apply_music_switch(data->MusicState());
        apply_sound_switch(data->SoundState());
    }
    LureInit();
    MagicBootsInit();
    InitData();
    set_CurrentMapState(MapState::OnMap);
    show_top_banner();
    // Closing this panel is what starts the one-second wait for DelayShowMore.
    set_shown(Panel_Warning, true);
}

void UIMapController::on_disable() {
    // Zero stands for no subscription; the handle is reset below, so a second disable does
    // nothing.
    if (coin_listener_ == 0) return;
    // During quitting the store is not fetched any more; the handle is cleared all the same.
    if (!GameDataManager::ApplicationIsQuitting(world()))
        if (auto* data = store()) data->CoinNumberChaneged.unsubscribe(coin_listener_);
    coin_listener_ = 0;
}

// --- labels ---

void UIMapController::InitData() {
    InitOtherData();
    InitBallData();
    InitCoinData();
}

void UIMapController::InitOtherData() {
    GameDataManager* data = store();
    if (!data) return;
    set_text(MagicBootsNumberLabel, std::to_string(data->User_BootsCount()));
    set_text(LureNumberLabel, std::to_string(data->User_LureCount()));
}

void UIMapController::InitBallData() {
    if (GameDataManager* data = store())
        set_text(BallNumberLabel, std::to_string(data->User_dinoball()));
}

void UIMapController::InitCoinData() {
    GameDataManager* data = store();
    if (!data) return;
    const std::string coins = std::to_string(data->User_coin());
    set_text(CoinNumberLabel, coins);
    // The second label is written only while its own object is switched on; when off it keeps its
    // old text until a refresh finds it on.
    if (engine::Text* second = CoinNumberLabel2.get(); second && second->object().active_self())
        second->text = coins;
}

// --- plain panels ---

void UIMapController::ShowMainSelect() {
    // Tested before the click sound, so a press stopped here has no effect at all.
    if (PlayerPrefsKey::IsMouseOverUGUI(world())) return;
    PlayAudio(ButtonClickAudio);
    set_shown(MainSelectPanel, true);
    hide_banner();
}

void UIMapController::CloseMainSelect() {
    PlayAudio(ButtonClickAudio);
    close_through_ads(MainSelectPanel);
    show_top_banner();
}

void UIMapController::ShowDinos() {
    PlayAudio(ButtonClickAudio);
    // The menu gives way to the dinosaur panel without bringing the banner back; CloseDinos does
    // that and returns the state to OnMap.
    set_shown(MainSelectPanel, false);
    set_shown(DinoPanel, true);
    set_CurrentMapState(MapState::OnPanelShow);
}

void UIMapController::CloseDinos() {
    PlayAudio(ButtonClickAudio);
    close_through_ads(DinoPanel);
    set_CurrentMapState(MapState::OnMap);
    show_top_banner();
}

void UIMapController::HideTryLater() {
    PlayAudio(ButtonClickAudio);
    set_shown(ShowPrompt, false);
}

void UIMapController::ShowTryLater(const std::string& content) {
    // Only the exact text "later" selects PromptTwo; other content shows PromptOne, and the text
    // itself is not displayed.
    const bool cooling = content == "later";
    set_shown(PromptOne, !cooling);
    set_shown(PromptTwo, cooling);
    set_shown(ShowPrompt, true);
}

void UIMapController::ShowNoGPS() {
    GameDataManager* data = store();
    // The flag in the store lets the prompt through once; it is cleared below before the panel
    // opens, so later calls end here.
    if (!data || !data->IsFirstShowNoGps) return;
    data->IsFirstShowNoGps = false;
    set_CurrentMapState(MapState::OnPanelShow);
    set_shown(ShowNoGpsPrompt, true);
}

void UIMapController::CloseNoGPS() {
    PlayAudio(PanelShowAudio);
    set_shown(ShowNoGpsPrompt, false);
    // Only a panel state is turned back into OnMap, so closing the prompt cannot cut short a catch
    // or another mode that has begun meanwhile.
    if (state_ == MapState::OnPanelShow) set_CurrentMapState(MapState::OnMap);
}

void UIMapController::CloseWarningPanel() {
    PlayAudio(PanelShowAudio);
    set_shown(Panel_Warning, false);
    invoke("DelayShowMore", 1);
}

void UIMapController::DelayShowMore() {
    if (PlayerPrefsKey::of(world()).IsShowNetMore) return;
    // Both hooks are needed: the first decides whether the window may appear, the second opens it,
    // so neither is called unless both are set.
    if (!PromoCanShowAds || !PromoShowWindow) {
        engine::Log::info("No cross-promotion window on this map screen");
        return;
    }
    if (PromoCanShowAds(kPromoPauseHours)) PromoShowWindow();
}

void UIMapController::ShowNoFight() {
    // Leaving OnMap is all that happens here; it keeps taps off the map until CloseNoFight.
    set_CurrentMapState(MapState::OnPanelShow);
}

void UIMapController::CloseNoFight() {
    PlayAudio(ButtonClickAudio);
    set_CurrentMapState(MapState::OnMap);
}

void UIMapController::StartFightDirect() {
    PlayAudio(PanelShowAudio);
    set_shown(CommonPanel, false);
    set_CurrentMapState(MapState::OnPanelShow);
}

void UIMapController::CloseFight() {
    set_shown(CommonPanel, true);
    set_CurrentMapState(MapState::OnMap);
}

void UIMapController::GoOutDoor() {
    // Paused and not stopped, so ExitOutDoor can let the music go on from the same place.
    if (auto* music = AudioMusic.get()) music->pause();
    PlayAudio(PanelShowAudio);
    set_shown(CommonPanel, false);
    // These panels are hidden directly, without close_through_ads, and ExitOutDoor does not open
    // them again.
    if (is_shown(MainSelectPanel)) set_shown(MainSelectPanel, false);
    if (is_shown(DinoPanel)) set_shown(DinoPanel, false);
    set_CurrentMapState(MapState::OnOutDoor);
}

void UIMapController::ExitOutDoor() {
    if (auto* music = AudioMusic.get()) music->unpause();
    PlayAudio(PanelShowAudio);
    set_shown(CommonPanel, true);
    set_CurrentMapState(MapState::OnMap);
    show_top_banner();
}

void UIMapController::GoGoldBar() {
    PlayAudio(PanelShowAudio);
    if (is_shown(ShowPrompt)) set_shown(ShowPrompt, false);
    set_shown(CommonPanel, false);
    if (GameDataManager* data = store()) data->IsARModel = false;
    set_CurrentMapState(MapState::OnGoldBar);
}

void UIMapController::ExitGoldBar() {
    set_shown(CommonPanel, true);
    set_CurrentMapState(MapState::OnMap);
}

// The trophy button shows the player's standing, the kinds caught so far, in a panel of its
// own; the state stays as it was, as for the main menu.
void UIMapController::ClickCup() {
    PlayAudio(ButtonClickAudio);
    int caught = 0;
    // Each comparison adds 1 only when the stored value is exactly 1, so stored values 1, 0 and 1
    // count as 2 caught. Without preferences the count stays 0.
    if (world().has_preferences())
        for (int id = 0; id < kKinds; ++id)
            caught += world().preferences().GetInt(std::string(prefs_keys::kDinosaurIdPrefix) +
                                                   std::to_string(id)) == 1;
    set_text(CupLabel,
             "Dinosaurs caught\n" + std::to_string(caught) + " of " + std::to_string(kKinds));
    set_shown(CupPanel, true);
}

void UIMapController::CloseCup() {
    PlayAudio(ButtonClickAudio);
    set_shown(CupPanel, false);
}

// The rate prompt covers the map; both of its answers close it and give the map back, so taps
// are never left blocked behind a prompt that is gone.
void UIMapController::ShowRatePanel() {
    PlayAudio(ButtonClickAudio);
    set_shown(RatePanel, true);
    set_CurrentMapState(MapState::OnPanelShow);
}

void UIMapController::RateLater() {
    PlayAudio(ButtonClickAudio);
    set_shown(RatePanel, false);
    set_CurrentMapState(MapState::OnMap);
}

void UIMapController::Rate() {
    PlayAudio(ButtonClickAudio);
    engine::Log::info("Rating is offered on the phone's store page; this build has no store");
    set_shown(RatePanel, false);
    set_CurrentMapState(MapState::OnMap);
}

void UIMapController::ShareGame() {
    PlayAudio(ButtonClickAudio);
    engine::Log::info("Sharing needs the phone's share sheet; this build has none");
}

// --- settings ---

void UIMapController::ShowSetting() {
    PlayAudio(ButtonClickAudio);
    set_shown(SettingPanel, true);
    GameDataManager* data = store();
    // Without a store the panel still opens, with its switch pictures left as they were.
    if (!data) return;
    const bool music = data->MusicState();
    set_shown(MusicOpenSprite, music);
    set_shown(MusicCloseSprite, !music);
    const bool sound = data->SoundState();
    set_shown(SoundOpenSprite, sound);
    set_shown(SoundCloseSprite, !sound);
}

void UIMapController::CloseSetting() {
    PlayAudio(ButtonClickAudio);
    set_shown(SettingPanel, false);
}

void UIMapController::apply_music_switch(bool on) {
    if (auto* music = AudioMusic.get()) music->set_mute(!on);
}

void UIMapController::apply_sound_switch(bool on) {
    // This switch covers the effect source and the other sources; the music source follows
    // apply_music_switch alone.
    if (auto* sound = AudioSound.get()) sound->set_mute(!on);
    for (const auto& source : OtherSounds)
        if (auto* other = source.get()) other->set_mute(!on);
}

void UIMapController::MusciSet() {
    PlayAudio(ButtonClickAudio);
    GameDataManager* data = store();
    if (!data) return;
    // The stored value is flipped and then drives the rest: a stored true gives false, which shows
    // the close picture, hides the open one and mutes the music.
    const bool on = !data->MusicState();
    data->set_MusicState(on);
    set_shown(MusicCloseSprite, !on);
    set_shown(MusicOpenSprite, on);
    apply_music_switch(on);
}

void UIMapController::SoundSet() {
    PlayAudio(ButtonClickAudio);
    GameDataManager* data = store();
    if (!data) return;
    const bool on = !data->SoundState();
    data->set_SoundState(on);
    set_shown(SoundCloseSprite, !on);
    set_shown(SoundOpenSprite, on);
    apply_sound_switch(on);
}

void UIMapController::JoystickSet() {
    PlayAudio(ButtonClickAudio);
}

void UIMapController::ClearCache() {
    PlayAudio(ButtonClickAudio);
    if (!world().has_preferences()) return;
    engine::Preferences& prefs = world().preferences();
    // Saved only when DeleteAll reports success.
    if (prefs.DeleteAll()) prefs.Save();
}

// --- the catch screen ---

void UIMapController::GoCatch(engine::SceneObject& dinosaur) {
    PlayAudio(PanelShowAudio);
    if (is_shown(ShowPrompt)) set_shown(ShowPrompt, false);
    // Remembered so that ExitCatch can remove this dinosaur if it was caught.
    CatchAnimal = &dinosaur;
    set_shown(CommonPanel, false);
    if (GameDataManager* data = store()) data->IsARModel = false;
    // The state changes before the catch screen is called, so SetCatchState runs with OnCatch
    // already set and taps on the map already off.
    set_CurrentMapState(MapState::OnCatch);
    if (engine::Component* catch_screen = CatchUI.get())
        catch_screen->call("SetCatchState");
    else
        engine::Log::warning("GoCatch: the map screen has no catch screen to open");
    hide_banner();
}

void UIMapController::ExitCatch(bool IsCatchAnimal) {
    // Only a successful catch removes the dinosaur; after an escape it stays on the map. The
    // reference may be empty by now, hence the test.
    if (IsCatchAnimal)
        if (engine::SceneObject* caught = CatchAnimal.get()) world().destroy(*caught);
    shop_over_catch_ = false;
    set_CurrentMapState(MapState::OnMap);
    InitData();  // the catch screen spent balls, the shop may have sold some
    set_shown(CommonPanel, true);
    if (auto* sound = SoundManager::instance(world())) sound->PlayBGMMap();
    show_top_banner();
}

// --- fight countdown ---

void UIMapController::PrepareFight() {
    PlayAudio(ButtonClickAudio);
    set_CurrentMapState(MapState::OnPanelShow);
    set_shown(CommonPanel, false);
    PrepareFightTime = kPrepareFightSeconds;
    // A countdown still running is dropped first, otherwise two repeating calls would each take
    // off a second.
    cancel_invoke("SetPrepareTime");
    // The first tick comes after one second, so the time goes 5, then 4, 3, 2, 1 and 0 on the
    // fifth tick.
    invoke_repeating("SetPrepareTime", 1, 1);
}

void UIMapController::SetPrepareTime() {
    --PrepareFightTime;
    PlayAudio(TimeAudio);
    // The tick that reaches 0 still plays its sound and then ends the repetition.
    if (PrepareFightTime <= 0) cancel_invoke("SetPrepareTime");
}

void UIMapController::CancelPrepareFight() {
    // The ticks end before the map comes back, so no countdown sound follows. PrepareFightTime
    // keeps its value, and the next PrepareFight sets it afresh.
    cancel_invoke("SetPrepareTime");
    set_shown(CommonPanel, true);
    set_CurrentMapState(MapState::OnMap);
}

}  // namespace game
