/*
 * Builds the more-apps list in up to three passes: the loader's fixed entries, then the cached
 * descriptor, then a downloaded one. `start` picks the path: a readable cache goes to `updateUI`,
 * otherwise `checkForUpdates` starts the download, which runs through `updateMoreAppsPage` into
 * `updateUI` as well. After showing a cache, `updateUI` may itself start the day's check.
 * `_currentDesc` carries the descriptor between these steps, and the `updatesChecked` flag, held
 * by the world rather than the handler, keeps `updateUI` from starting another check.
 */
#include "game/promo/more_apps_handler.h"

#include "engine/log.h"
#include "engine/preferences.h"
#include "engine/world.h"
#include "game/ads/mobile_ads_manager.h"
#include "game/promo/item_loader.h"
#include "game/promo/more_apps_scroll_controller.h"
#include "game/promo/promo_files.h"
#include "game/promo/web_fetch.h"
#include "game/state/player_prefs_key.h"
#include "game/state/preference_keys.h"
#include "platform/system_devices.h"

namespace game {
namespace {

constexpr std::string_view kPrefix = "MoreAppsPage: ";
constexpr double kItemLoaderLifetime = 0.1;

// What lasts for the run beside the handler itself.
struct MoreAppsRun {
    explicit MoreAppsRun(engine::World&) {}
    engine::Ref<MoreAppsHandler> instance;
    bool updatesChecked = false;
};

int today(engine::World& world) {
    return world.clock().local_now().day_of_year;
}

}  // namespace

MoreAppsHandler* MoreAppsHandler::Instance(engine::World& world) {
    auto* run = world.find_service<MoreAppsRun>();
    return run ? run->instance.get() : nullptr;
}

// Returns a reference so that callers can set the flag in place. It lives in the world service, so
// a handler made later in the same world sees what an earlier one set.
bool& MoreAppsHandler::updatesChecked() {
    return world().service<MoreAppsRun>().updatesChecked;
}

void MoreAppsHandler::Verbose(const std::string& line) const {
    if (logOn) engine::Log::info(std::string(kPrefix) + line);
}

void MoreAppsHandler::awake() {
    world().service<MoreAppsRun>().instance = this;
    bind("ShowMoreApp", [this] { ShowMoreApp(); });
    bind("HideMoreApp", [this] { HideMoreApp(); });
    bind("RemoveItemLoader", [this] {
        if (auto* loader = object().get_component<ItemLoader>()) world().destroy(*loader);
    });
}

void MoreAppsHandler::start() {
    // Hidden first; `loadStaticItems` and `updateUI` bring it back once the list holds an entry.
    if (engine::SceneObject* button = _moreAppsBtn.get()) button->set_active(false);
    loadStaticItems();
    if (more_apps_utils::ConfigFileExists(world())) loadConfig();
    if (_currentDesc) {
        start_routine(updateUI(false));
    } else {
        // A missing file stays silent here; the warning is for a file that exists but gave no
        // descriptor.
        if (more_apps_utils::ConfigFileExists(world()))
            engine::Log::warning(std::string(kPrefix) +
                                 "the cached descriptor cannot be read: it is downloaded again");
        checkForUpdates();
    }
    Verbose("data path: " + more_apps_utils::GetSettingsFilePath(world()).string());
}

void MoreAppsHandler::ShowMoreApp() {
    if (MobileAdsManager* ads = MobileAdsManager::Instance(world())) ads->HideBannerAds();
    if (engine::SceneObject* panel = _moreAppsPanel.get()) panel->set_active(true);
}

// Brings back the banner that `ShowMoreApp` hid. The closing time is recorded even when there is
// no panel or ad manager.
void MoreAppsHandler::HideMoreApp() {
    PlayerPrefsKey::of(world()).MoreCloseTime = float(world().time().time);
    if (engine::SceneObject* panel = _moreAppsPanel.get()) panel->set_active(false);
    if (MobileAdsManager* ads = MobileAdsManager::Instance(world()))
        ads->ShowBannerAds(ScreenAnchor::UpperCenter);
}

// The action holds a `Ref` and its own copy of the id, so a tap that comes after the handler is
// destroyed finds null and does nothing.
std::function<void()> MoreAppsHandler::getBtnAction(const std::string& id) {
    engine::Ref<MoreAppsHandler> self(this);
    return [self, id] {
        MoreAppsHandler* handler = self.get();
        if (!handler) return;
        handler->link = store_link(id);
        platform::open_address(handler->world(), handler->link);
    };
}

std::optional<MoreAppsDescriptor> MoreAppsHandler::parseResponse(std::string_view json) const {
    return parse_descriptor(json, kPrefix);
}

void MoreAppsHandler::loadStaticItems() {
    auto* loader = object().get_component<ItemLoader>();
    auto* list = object().get_component<MoreAppsScrollController>();
    if (!loader || !list) return;
    for (const ItemElement& app : loader->AndroidApps)
        list->AddItem({app.AppIcon, app.AppName, getBtnAction(app.AppId)});
    if (list->ItemCount() > 0)
        if (engine::SceneObject* button = _moreAppsBtn.get()) button->set_active(true);
    // The loader is removed by the name bound in `awake`, once its entries have been handed to the
    // list above.
    invoke("RemoveItemLoader", kItemLoaderLifetime);
}

void MoreAppsHandler::loadConfig() {
    auto text = read_cached_text(more_apps_utils::GetSettingsFilePath(world()));
    _currentDesc = text ? parseResponse(*text) : std::nullopt;
}

void MoreAppsHandler::checkForUpdates() {
    // Set before the addresses are tested, so a page without them also counts as checked and
    // `updateUI` does not come back here.
    updatesChecked() = true;
    if (configFileUrl.empty() || imageBaseUrl.empty()) {
        Verbose("no descriptor address: nothing is downloaded");
        return;
    }
    start_routine(DownloadJsonDescriptor());
}

engine::Routine MoreAppsHandler::DownloadJsonDescriptor() {
    auto fetch = std::make_shared<WebFetch<platform::WebResponse>>();
    co_await FetchText(world(), configFileUrl, fetch);
    if (!fetch->response.ok) {
        engine::Log::warning(std::string(kPrefix) +
                             "the web request failed: " + fetch->response.error);
        co_return;
    }
    Verbose("Descriptor downloaded");
    co_await updateMoreAppsPage(std::move(fetch->response.body));
}

// Accepts or rejects a downloaded descriptor. A text that cannot be parsed, or a version that is
// not newer, ends the routine before the file, the day stamp or `_currentDesc` is touched.
engine::Routine MoreAppsHandler::updateMoreAppsPage(std::string json) {
    std::optional<MoreAppsDescriptor> downloaded = parseResponse(json);
    if (!downloaded) {
        engine::Log::warning(std::string(kPrefix) + "Error parsing downloaded descriptor file");
        co_return;
    }
    bool forceReplace = false;
    if (more_apps_utils::ConfigFileExists(world())) {
        const int cachedVersion = _currentDesc ? _currentDesc->Version : 0;
        // With version 3 cached, a downloaded 3 stops here and a 4 goes on. A cached file that
        // could not be read has no version to compare, so whatever was downloaded replaces it.
        if (_currentDesc && downloaded->Version <= cachedVersion) {
            Verbose("Downloaded version is not new.");
            co_return;
        }
        const int cachedCount = _currentDesc ? _currentDesc->AppsCount : 0;
        for (int index = downloaded->AppsCount; index < cachedCount; ++index)
            delete_file_if_present(more_apps_utils::GetImagePath(world(), index));
        forceReplace = true;
    } else {
        Verbose("First time file load");
    }
    // The file goes first: if it cannot be written, the stamp and `_currentDesc` keep their old
    // values, so neither gets ahead of what is on disk.
    if (auto written = write_file_replacing(more_apps_utils::GetSettingsFilePath(world()), json);
        !written) {
        engine::Log::warning(std::string(kPrefix) +
                             "the descriptor could not be kept: " + written.error());
        co_return;
    }
    world().preferences().SetInt(prefs_keys::kUpdateAdsMoreTime, today(world()));
    _currentDesc = std::move(downloaded);
    co_await updateUI(forceReplace);
}

engine::Routine MoreAppsHandler::updateUI(bool forceReplace) {
    if (!_currentDesc) {
        engine::Log::warning(std::string(kPrefix) + "desciptor is NULL");
        co_return;
    }
    auto* list = object().get_component<MoreAppsScrollController>();
    // The old entries stay until the first new one is ready, so a pass in which no icon can be had
    // leaves the list as it was.
    bool cleared = false;
    for (int i = 0; i < int(_currentDesc->Items.size()); ++i) {
        // A copy, because the routine is suspended during the download below and uses these values
        // again afterwards.
        const AppItem app = _currentDesc->Items[i];
        if (!is_plain_file_name(app.IconUrl)) {
            engine::Log::warning(std::string(kPrefix) + "the icon name of " + app.Id +
                                 " is no plain file name: the app is left out");
            continue;
        }
        std::error_code ec;
        // The `ec` overload does not throw; a path that cannot be examined counts as not cached
        // and is downloaded.
        const bool cached = std::filesystem::is_regular_file(
            more_apps_utils::GetImagePath(world(), app.IconUrl), ec);
        if (forceReplace || !cached) {
            auto succeeded = std::make_shared<bool>(false);
            co_await downloadImage(i, succeeded);
            if (!*succeeded) {
                engine::Log::warning(std::string(kPrefix) + "Failded to load image");
                // A failed icon leaves out its own app and the loop goes on with the next.
                continue;
            }
        }
        if (!list) continue;
        if (!cleared) {
            list->ClearList();
            cleared = true;
        }
        list->AddItem(
            {more_apps_utils::GetSprite(world(), app.IconUrl), app.AppTitle, getBtnAction(app.Id)});
    }
    if (list && list->ItemCount() > 0)
        if (engine::SceneObject* button = _moreAppsBtn.get()) button->set_active(true);
    // Ends the chain after a download: a replacement passes `forceReplace`, and a first-time load
    // arrives with the flag already set by `checkForUpdates`.
    if (forceReplace || updatesChecked()) co_return;
    // A missing stamp reads as today, so it starts no download. With stamp 41 on day 42 the check
    // runs; with stamp 42 it is only marked as done.
    const int stamp = world().preferences().GetInt(prefs_keys::kUpdateAdsMoreTime, today(world()));
    if (stamp < today(world()))
        checkForUpdates();
    else
        updatesChecked() = true;
}

// `index` must be a valid position in `_currentDesc->Items`. The outcome goes through the shared
// `succeeded`, which the caller creates as false and which turns true only after the picture has
// been saved, so every early return reads as failure.
engine::Routine MoreAppsHandler::downloadImage(int index, std::shared_ptr<bool> succeeded) {
    const AppItem app = _currentDesc->Items[index];
    auto fetch = std::make_shared<WebFetch<platform::WebImageResponse>>();
    co_await FetchImage(world(), imageBaseUrl + app.IconUrl, fetch);
    if (!fetch->response.ok) {
        engine::Log::warning(std::string(kPrefix) +
                             "the web request failed: " + fetch->response.error);
        co_return;
    }
    auto saved =
        save_as_jpeg(fetch->response.picture, more_apps_utils::GetImagePath(world(), app.IconUrl));
    if (!saved) {
        engine::Log::warning(std::string(kPrefix) + "the icon could not be kept: " + saved.error());
        co_return;
    }
    *succeeded = true;
}

}  // namespace game
