// MoreAppsHandler: the more-apps page, on the page's list object next to its list view
// (MoreAppsScrollController) and, optionally, the fixed list (ItemLoader). When it starts it
// shows the fixed list, then the cached descriptor ("adsMore.json") with its cached icons; it
// downloads the descriptor when there is no cache (or one it cannot read), or once a day later
// in the year than the
// last accepted one, and a strictly newer version replaces the file, the day stamp and every
// icon. At most one download per run. Each icon is downloaded once, one at a time in list
// order, and kept as a JPEG file named by its "icon" value plus ".png". An app whose "icon" is
// not a plain file name is left out. Failures are logged as warnings and leave the page and
// the caches as they were. The more-apps button stays hidden while the list is empty.
// Main thread: downloads run in the platform's web requests and the routines resume when each
// answer has been handed back.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/scene_object.h"
#include "game/promo/app_descriptor.h"

namespace engine {
class World;
}

namespace game {

class MoreAppsHandler : public engine::Component {
  public:
    // The last handler created in this World (missing once it is destroyed).
    static MoreAppsHandler* Instance(engine::World& world);

    bool logOn = false;  // the (verbose) information-level lines
    engine::Ref<engine::SceneObject> _moreAppsBtn;
    engine::Ref<engine::SceneObject> _moreAppsPanel;
    std::string configFileUrl;  // the descriptor's address; "" turns the downloads off
    std::string imageBaseUrl;   // an icon's address is this followed by its "icon" value
    std::optional<MoreAppsDescriptor> _currentDesc;
    std::string link;  // the last store link opened

    void ShowMoreApp();
    void HideMoreApp();
    std::function<void()> getBtnAction(const std::string& id);
    std::optional<MoreAppsDescriptor> parseResponse(std::string_view json) const;

    void awake() override;
    void start() override;

  private:
    void loadStaticItems();
    void loadConfig();
    void checkForUpdates();
    engine::Routine DownloadJsonDescriptor();
    engine::Routine updateMoreAppsPage(std::string json);
    engine::Routine updateUI(bool forceReplace);
    engine::Routine downloadImage(int index, std::shared_ptr<bool> succeeded);
    void Verbose(const std::string& line) const;
    bool& updatesChecked();  // a download was started, or judged unnecessary, in this run
};

}  // namespace game
