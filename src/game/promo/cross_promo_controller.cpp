/*
 * Promotes one app at a time from a cached descriptor, downloading descriptor and picture when
 * needed. awake loads the cached descriptor or fetches one; both ways lead to updateUI, which
 * picks the app at the stored index, and on to CheckAndLoadImage, which looks for its picture, may
 * start an update check and reveals the button. ShowPromoWindow then shows that app and moves the
 * index on. CrossPromoRun carries the chosen app and the flags between these steps, and AdLoaded
 * must be true before the window opens.
 */
#include "game/promo/cross_promo_controller.h"

#include <charconv>

#include "engine/log.h"
#include "engine/preferences.h"
#include "engine/world.h"
#include "game/ads/mobile_ads_manager.h"
#include "game/promo/promo_files.h"
#include "game/promo/web_fetch.h"
#include "game/state/player_prefs_key.h"
#include "game/state/preference_keys.h"
#include "platform/system_devices.h"

namespace game {

// What the phone's build kept in static fields: one per World here.
struct CrossPromoRun {
    explicit CrossPromoRun(engine::World&) {}
    engine::Ref<CrossPromoController> Instance;
    // True once an update check has begun or was found not due; CheckAndLoadImage then starts no
    // further one.
    bool _updatesChecked = false;
    std::string _curPromoSpriteUrl;
    std::string _curPromoPkg;
    // Set when the chosen app's picture is on disk; ShowPromoWindow opens only then and clears it.
    bool AdLoaded = false;
};

namespace {

constexpr std::int64_t kTicksPerSecond = 10'000'000;
// Ticks from 0001-01-01 to 1970-01-01.
constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000;

int today(engine::World& world) {
    return world.clock().local_now().day_of_year;
}

// A stored moment; one that is no count of ticks (or lies before the year 1) counts as never.
std::int64_t parse_ticks(const std::string& text) {
    std::int64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size() && value > 0 ? value : 0;
}

}  // namespace

// Counts 100 ns ticks of local time: one second past midnight on 1 January 1970 is kUnixEpochTicks
// + 10,000,000. The UTC offset is part of the value, so a change of time zone shifts it against a
// stored one.
std::int64_t local_time_ticks(engine::World& world) {
    const engine::WallClock& clock = world.clock();
    const auto local = clock.now_utc().time_since_epoch() + clock.utc_offset();
    return kUnixEpochTicks +
           std::chrono::duration_cast<std::chrono::nanoseconds>(local).count() / 100;
}

CrossPromoRun& CrossPromoController::run() const {
    return world().service<CrossPromoRun>();
}

CrossPromoController* CrossPromoController::Instance(engine::World& world) {
    auto* state = world.find_service<CrossPromoRun>();
    return state ? state->Instance.get() : nullptr;
}

void CrossPromoController::CrossDebug(const std::string& text) const {
    if (LogOn) engine::Log::info(text);
    if (engine::Text* label = debugText.get()) label->text = text;
}

float CrossPromoController::TimeTicksToScened(std::int64_t ticks) const {
    const float seconds = float(double(ticks) / double(kTicksPerSecond));
    engine::Log::info("tickeScend = " + std::to_string(seconds));
    // A stored moment ahead of the clock gives a negative span, which counts as no time passed.
    // 36,000,000,000 ticks are 3600 s.
    return seconds < 0 ? 0 : seconds;
}

bool CrossPromoController::CanShowAds(int hour) {
    engine::Preferences& prefs = world().preferences();
    // Until the window has been shown once there is no moment to count from, so the wait is
    // skipped.
    if (prefs.GetInt(prefs_keys::kFirstShowCross, 0) == 0) return true;
    const std::int64_t last =
        parse_ticks(prefs.GetString(prefs_keys::kAdsLastShowed, prefs_keys::kDefaultAdsLastShowed));
    return TimeTicksToScened(local_time_ticks(world()) - last) >= float(hour) * 3600;
}

void CrossPromoController::awake() {
    bind("ShowPromoWindow", [this] { ShowPromoWindow(); });
    bind("HidePromoWindow", [this] { HidePromoWindow(); });
    CrossPromoRun& state = run();
    state.AdLoaded = false;
    // The first controller outlives scene changes, so one that comes with a reloaded scene finds
    // it here and removes itself.
    if (CrossPromoController* live = state.Instance.get(); live && live != this) {
        world().destroy(object());
        return;
    }
    state.Instance = this;
    object().dont_destroy_on_load();
    if (!CanShowAds(hours)) {
        CrossDebug("----------------No show time---------------");
        return;
    }
    if (std::filesystem::exists(cross_promo_utils::GetSettingsFilePath(world()))) {
        CrossDebug("----already have adsFull.json---");
        loadConfig();
        if (_currentDesc) {
            updateUI(false);
            return;
        }
        engine::Log::warning(
            "CrossPromo: the cached descriptor cannot be read: it is downloaded "
            "again");
    }
    checkForUpdates();
}

void CrossPromoController::loadConfig() {
    auto text = read_cached_text(cross_promo_utils::GetSettingsFilePath(world()));
    _currentDesc = text ? parse_descriptor(*text, "CrossPromo: ") : std::nullopt;
}

void CrossPromoController::checkForUpdates() {
    CrossDebug("----checkForUpdates----");
    run()._updatesChecked = true;
    if (DescriptorUrl.empty() || imageBaseUrl.empty()) {
        CrossDebug("CrossPromo: no descriptor address: nothing is downloaded");
        return;
    }
    start_routine(DownloadJsonDescriptor());
}

engine::Routine CrossPromoController::DownloadJsonDescriptor() {
    CrossDebug("----------------DownloadJsonDescriptor---------");
    auto fetch = std::make_shared<WebFetch<platform::WebResponse>>();
    co_await FetchText(world(), DescriptorUrl, fetch);
    if (!fetch->response.ok) {
        engine::Log::info("CrossPromo: " + fetch->response.error);
        co_return;
    }
    co_await HandleResponse(std::move(fetch->response.body));
}

engine::Routine CrossPromoController::HandleResponse(std::string json) {
    std::optional<CrossPromoDescriptor> downloaded = parse_descriptor(json, "CrossPromo: ");
    if (!downloaded) co_return;
    const auto file = cross_promo_utils::GetSettingsFilePath(world());
    const bool cached = std::filesystem::exists(file);
    // With version 5 cached, a downloaded 5 or 4 changes nothing and 6 replaces it. When the
    // cached file could not be read, _currentDesc is empty and any version replaces it.
    if (cached && _currentDesc && downloaded->Version <= _currentDesc->Version) {
        CrossDebug("CrossPromo: Downloaded version is not new.");
        ShowPromoButton();
        co_await engine::NextFrame{};
        co_return;
    }
    if (cached) {
        CrossDebug("新下载的json以更新");
        // Without this, a new picture under an unchanged file name would not be downloaded, since
        // CheckAndLoadImage takes an existing file as it is.
        if (_currentDesc)
            for (const AppItem& app : _currentDesc->Items)
                if (is_plain_file_name(app.IconUrl))
                    delete_file_if_present(cross_promo_utils::GetImagePath(world(), app.IconUrl));
    } else {
        CrossDebug("CrossPromo: First time file load");
    }
    if (auto written = write_file_replacing(file, json); !written) {
        engine::Log::warning("CrossPromo: the descriptor could not be kept: " + written.error());
        co_return;
    }
    // The stamp and _currentDesc change only after the file is written, so a failed write leaves
    // both as they were.
    world().preferences().SetInt(prefs_keys::kUpdateAdsFullTime, today(world()));
    _currentDesc = std::move(downloaded);
    updateUI(cached);
}

void CrossPromoController::updateUI(bool replace) {
    // Raised on every call, including those that return early below; once it reaches AppsCount no
    // further picture is loaded. With 3 apps, 2 still starts the routine and 3 does not.
    ++startImageTag;
    CrossDebug("**************updateUI*****************");
    if (!_currentDesc) {
        engine::Log::warning("CrossPromo: desciptor is NULL");
        return;
    }
    if (_currentDesc->AppsCount <= 0 || _currentDesc->Items.empty()) {
        CrossDebug("CrossPromo: the descriptor lists no app");
        return;
    }
    int index = world().preferences().GetInt(prefs_keys::kAdsFullIndex, 0);
    // The stored index may come from a longer list: 7 with 5 apps starts over at 0.
    if (index < 0 || index >= _currentDesc->AppsCount) index = 0;
    const AppItem& app = _currentDesc->Items[std::size_t(index)];
    CrossPromoRun& state = run();
    state._curPromoSpriteUrl = app.IconUrl;
    state._curPromoPkg = app.Id;
    forceReplace = replace;
    if (startImageTag < _currentDesc->AppsCount)
        start_routine(CheckAndLoadImage());
    else
        CrossDebug("全部安装");
}

engine::Routine CrossPromoController::CheckAndLoadImage() {
    // A copy, because updateUI may choose another app while the download is awaited.
    const std::string name = run()._curPromoSpriteUrl;
    if (!is_plain_file_name(name)) {
        engine::Log::warning("CrossPromo: the picture name of " + run()._curPromoPkg +
                             " is no plain file name: it is not promoted");
        co_return;
    }
    if (std::filesystem::is_regular_file(cross_promo_utils::GetImagePath(world(), name))) {
        CrossDebug(" ======= " + name + "       Exists");
        run().AdLoaded = true;
    } else {
        CrossDebug("downloadImage = " + name);
        auto succeeded = std::make_shared<bool>(false);
        co_await downloadImage(name, succeeded);
        CrossDebug("图片下载结束");
        if (*succeeded) {
            CrossDebug("图片下载成功");
            run().AdLoaded = true;
        } else {
            engine::Log::warning("CrossPromo: Failded to load image");
        }
    }
    // Reached with or without a picture, since ShowPromoWindow tests AdLoaded itself. Checking
    // again after a check would loop: checkForUpdates leads back to this routine through
    // HandleResponse and updateUI.
    if (forceReplace || run()._updatesChecked) {
        ShowPromoButton();
        co_return;
    }
    // A missing stamp reads as today and asks for no check; a stamp of 120 on day 121 asks for
    // one.
    const int stamp = world().preferences().GetInt(prefs_keys::kUpdateAdsFullTime, today(world()));
    if (stamp < today(world())) {
        checkForUpdates();
        co_return;
    }
    ShowPromoButton();
    run()._updatesChecked = true;
}

// The outcome goes back to the awaiting routine through the shared flag, set only once the picture
// is both downloaded and saved.
engine::Routine CrossPromoController::downloadImage(std::string url,
                                                    std::shared_ptr<bool> succeeded) {
    CrossDebug("    start         downloadImage   ");
    auto fetch = std::make_shared<WebFetch<platform::WebImageResponse>>();
    co_await FetchImage(world(), imageBaseUrl + url, fetch);
    if (!fetch->response.ok) {
        CrossDebug("CrossPromo: " + fetch->response.error);
        co_return;
    }
    CrossDebug("             downloadImage    success ");
    auto saved =
        save_as_jpeg(fetch->response.picture, cross_promo_utils::GetImagePath(world(), url));
    if (!saved) {
        CrossDebug("CrossPromo: " + saved.error());
        co_return;
    }
    *succeeded = true;
}

void CrossPromoController::ShowPromoButton() {
    if (engine::SceneObject* button = PromoButton.get()) button->set_active(true);
}

void CrossPromoController::ShowPromoWindow() {
    CrossPromoRun& state = run();
    if (!state.AdLoaded) {
        CrossDebug(" 图片没有下载完成 ");
        return;
    }
    // Tried before anything is stored, so a picture that gives no sprite leaves the wait and the
    // app index untouched.
    if (!cross_promo_utils::GetPromoSprite(world(), state._curPromoSpriteUrl)) return;
    std::function<void()> action = getBtnAction(state._curPromoPkg);
    engine::Preferences& prefs = world().preferences();
    prefs.SetInt(prefs_keys::kFirstShowCross, 1);
    prefs.SetString(prefs_keys::kAdsLastShowed, std::to_string(local_time_ticks(world())));
    if (engine::SceneObject* window = PromoWindow.get()) window->set_active(true);
    if (MobileAdsManager* ads = MobileAdsManager::Instance(world())) ads->HideBannerAds();
    for (engine::Button* button : {PlayBtn.get(), OkBtn.get()}) {
        if (!button) continue;
        // Without clearing, a press would also open the app of an earlier showing.
        button->on_click.clear();
        button->on_click.add(action);
    }
    CrossDebug("_curPromoSpriteUrl = " + state._curPromoSpriteUrl);
    if (engine::RawImage* image = PromoImage.get())
        show_sprite(*image, cross_promo_utils::GetPromoSprite(world(), state._curPromoSpriteUrl));
    // Moves on for the next updateUI and wraps at the end: with 3 apps, 0, 1, 2, 0. Without a
    // descriptor it becomes 0.
    const int next = prefs.GetInt(prefs_keys::kAdsFullIndex, 0) + 1;
    const int count = _currentDesc ? _currentDesc->AppsCount : 0;
    prefs.SetInt(prefs_keys::kAdsFullIndex, next < count ? next : 0);
    PlayerPrefsKey::of(world()).IsShowNetMore = true;
    // One loaded picture allows one showing; updateUI has to run again before the next.
    state.AdLoaded = false;
}

void CrossPromoController::HidePromoWindow() {
    PlayerPrefsKey::of(world()).MoreCloseTime = float(world().time().time);
    if (engine::SceneObject* window = PromoWindow.get()) window->set_active(false);
    // Brings back the banner that ShowPromoWindow hid.
    if (MobileAdsManager* ads = MobileAdsManager::Instance(world()))
        ads->ShowBannerAds(ScreenAnchor::UpperCenter);
}

void CrossPromoController::UpdatePromoSprite() {
    // Cleared before updateUI, whose routine may set it again without a download when the next
    // picture is already on disk.
    run().AdLoaded = false;
    if (engine::SceneObject* button = PromoButton.get()) button->set_active(false);
    updateUI(false);
}

bool CrossPromoController::CrossPromoLoaded() const {
    return run().AdLoaded;
}

std::function<void()> CrossPromoController::getBtnAction(const std::string& id) {
    // The handler stays on the buttons after this call, so it holds a Ref, tested at each press,
    // and its own copy of the id.
    engine::Ref<CrossPromoController> self(this);
    return [self, id] {
        if (CrossPromoController* controller = self.get())
            platform::open_address(controller->world(), store_link(id));
    };
}

}  // namespace game
