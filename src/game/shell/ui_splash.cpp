/*
 * Runs the splash screen as a chain of steps: start() asks for the location permission, its answer
 * leads to the camera request, and that answer leads to the loading scene. Answers only raise a
 * flag, and update() acts on it in the tick. A refusal raises the same flag as a grant, so the
 * chain goes on either way. The screen's safe area and the estimated banner height are stored in
 * PlayerPrefsKey along the way.
 */
#include "game/shell/ui_splash.h"

#include "engine/log.h"
#include "engine/scene/scene_manager.h"
#include "engine/world.h"
#include "game/state/player_prefs_key.h"
#include "platform/system_devices.h"

namespace game {
namespace {

constexpr float kBaseDpi = 160;  // density-independent units are pixels at this density

std::string question_for(const std::string& permission) {
    if (permission == platform::kLocationPermission)
        return "Allow Dinoroam to access this device's location?";
    if (permission == platform::kCameraPermission)
        return "Allow Dinoroam to take pictures and record video?";
    return "Allow Dinoroam the permission " + permission + "?";
}

}  // namespace

// Converts a banner height from density-independent units to pixels, then to layout units. At 1080
// x 1920 and 480 dpi, s is 3 and h is 640, so the banner is 50 units or 150 pixels, scaled by
// kLayoutWidth / 1080. At a height of 1080 and the same density h is 360, which selects 30 units.
float UISplash::EstimateBannerHeight(float width, float height, float dpi) {
    const float s = dpi / kBaseDpi;
    const float h = height / s;
    const float banner_units = h > 400 ? 50 : 30;
    return s * banner_units * (height / (width / PlayerPrefsKey::kLayoutWidth)) / height;
}

void UISplash::awake() {
    PlayerPrefsKey::of(world()).SafeArea = world().screen().safe_area;
}

void UISplash::start() {
    const engine::Screen& screen = world().screen();
    PlayerPrefsKey::of(world()).BannerHeight =
        EstimateBannerHeight(float(screen.width), float(screen.height), screen.dpi);
    RequestPermissionLocation();
}

void UISplash::update() {
    // The camera step comes first, so a camera permission that is already granted lets the scene
    // load in this same update().
    if (canRequestCamera) {
        canRequestCamera = false;
        RequestPermissionCamera();
    }
    if (canLoadScene) {
        canLoadScene = false;
        world().service<engine::SceneManager>().load(std::string(kLoadingSceneName));
    }
    ShowPrompt();
}

void UISplash::RequestPermissionLocation() {
    Request(std::string(platform::kLocationPermission), &UISplash::canRequestCamera);
}

void UISplash::RequestPermissionCamera() {
    Request(std::string(platform::kCameraPermission), &UISplash::canLoadScene);
}

// `done` selects the flag to raise, which lets both requests share this code. Without a permission
// service, or with the permission already held, it is raised at once and no question appears.
void UISplash::Request(const std::string& permission, bool UISplash::*done) {
    auto* devices = world().find_service<platform::SystemDevices>();
    platform::PermissionService* service = devices ? devices->permissions.get() : nullptr;
    if (!service || service->HasUserAuthorizedPermission(permission)) {
        this->*done = true;
        return;
    }
    // The answer may come after the splash is gone; the Ref then yields null and no flag is
    // written.
    engine::Ref<UISplash> self(this);
    service->RequestUserPermission(
        permission, [self, done](const std::string& name, platform::PermissionAnswer answer) {
            if (answer == platform::PermissionAnswer::Granted)
                engine::Log::info("Permission " + name + " granted");
            else
                engine::Log::warning("Permission " + name + " not granted (" +
                                     platform::permission_answer_name(answer) + ")");
            if (UISplash* splash = self.get()) splash->*done = true;
        });
    // Shows the question right away instead of waiting for the next update().
    ShowPrompt();
}

void UISplash::ShowPrompt() {
    engine::SceneObject* panel = promptPanel.get();
    if (!panel) return;
    auto* devices = world().find_service<platform::SystemDevices>();
    const std::string asking =
        devices && devices->permissions ? devices->permissions->asking() : std::string();
    panel->set_active(!asking.empty());
    if (engine::Text* text = promptText.get(); text && !asking.empty())
        text->text = question_for(asking);
}

}  // namespace game
