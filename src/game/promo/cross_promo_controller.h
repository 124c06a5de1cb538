// CrossPromoController: the full-screen card that advertises one of the maker's other apps with
// its promotional picture and two buttons to its store page. Made once per run (a second one
// destroys itself) and kept across scene loads. When it is made, and only if at least `hours`
// have passed since the card last showed (or it never did), it prepares in the background: it
// keeps its own copy of the descriptor ("adsFull.json"), downloads it when there is none (or none
// it can read) or once
// a day later in the year than the last accepted one, and makes sure the picture of the app
// whose turn it is ("AdsFullIndex") is on the phone. `ShowPromoWindow` shows the card only
// once that picture is there, moves the turn on to the next app and records the showing; the
// map screen asks at most once per run. An app whose "icon" is not a plain file name is never
// promoted. A single-app descriptor never shows (each pass counts as one app gone through).
// Main thread; downloads run in the platform's web requests.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/text.h"
#include "game/promo/app_descriptor.h"

namespace engine {
class World;
}

namespace game {

// The local time in 100-nanosecond ticks since 1 January of the year 1.
std::int64_t local_time_ticks(engine::World& world);

class CrossPromoController : public engine::Component {
  public:
    // The surviving controller of this World (missing once destroyed).
    static CrossPromoController* Instance(engine::World& world);

    int hours = 12;             // hours between showings
    std::string DescriptorUrl;  // "" turns the downloads off
    std::string imageBaseUrl;   // a picture's address is this followed by its "icon" value
    bool LogOn = true;          // the diagnostic lines
    engine::Ref<engine::SceneObject> PromoWindow;
    engine::Ref<engine::SceneObject> PromoButton;  // shown once a picture is ready
    engine::Ref<engine::Text> debugText;           // shows the last diagnostic line, if set
    engine::Ref<engine::Button> PlayBtn;
    engine::Ref<engine::Button> OkBtn;
    engine::Ref<engine::RawImage> PromoImage;
    int startImageTag = 0;  // updateUI passes in this run
    bool forceReplace = false;
    std::optional<CrossPromoDescriptor> _currentDesc;

    bool CanShowAds(int hour);
    void ShowPromoWindow();
    void HidePromoWindow();
    void UpdatePromoSprite();
    bool CrossPromoLoaded() const;
    std::function<void()> getBtnAction(const std::string& id);
    float TimeTicksToScened(std::int64_t ticks) const;

    void awake() override;

  private:
    void loadConfig();
    void checkForUpdates();
    engine::Routine DownloadJsonDescriptor();
    engine::Routine HandleResponse(std::string json);
    void updateUI(bool forceReplace);
    engine::Routine CheckAndLoadImage();
    engine::Routine downloadImage(std::string url, std::shared_ptr<bool> succeeded);
    void CrossDebug(const std::string& text) const;
    void ShowPromoButton();
    struct CrossPromoRun& run() const;
};

}  // namespace game
