/*
 * Runs the viewer through waiting routines and one borrowed pointer, activeCam, which points to
 * one of the two owned feeds. start launches set_up_cameras, which opens both feeds and makes the
 * rear one active; from then on update puts the active feed's picture on the quad. Photo leads to
 * grab and then show_photo, while CloseObjMain and Delete drop the picture and play the camera
 * again. Until activeCam is set, the camera operations return without effect, so they may be
 * called before the set-up ends.
 */
#include "game/collection/ar_camera_control.h"

#include <memory>

#include "engine/log.h"
#include "engine/preferences.h"
#include "engine/world.h"
#include "game/collection/pet_touch_control.h"
#include "game/shell/sound_manager.h"
#include "game/state/preference_keys.h"
#include "platform/camera/media_devices.h"
#include "platform/permissions/permission_service.h"
#include "platform/system_devices.h"

namespace game {
namespace {

constexpr double kSetUpDelay = 1;  // seconds before the camera is asked for
constexpr double kGrabDelay = 1;   // seconds between the photo button and the grab
const engine::Vec3 kQuadScale{1, 1, 0.8f};
const engine::Vec3 kFrontQuadEuler{0, 90, -90};
const engine::Vec3 kRearQuadEuler{0, -90, 90};

// Shows the feed's picture on the quad, cropped to the quad's shape so it is not stretched. The
// front camera's picture comes turned half round by the quad; its uvs run the other way down so it
// stands upright, mirrored as a selfie is.
void show_feed_on(engine::MeshRenderer& quad, const platform::CameraFeed& feed, bool front) {
    engine::Material& material = quad.material();
    const std::shared_ptr<engine::Picture> picture = feed.picture();
    material.picture = picture;
    material.picture_version = feed.version();
    engine::Rect uv{0, 0, 1, 1};
    const auto bounds = quad.world_bounds();
    // Guards the divisions below. Without a sized picture or quad bounds, the whole picture is
    // used uncropped.
    if (picture && picture->width > 0 && picture->height > 0 && bounds && bounds->size().y > 0) {
        const float picture_aspect = float(picture->width) / float(picture->height);
        const float quad_aspect = bounds->size().x / bounds->size().y;
        // A picture wider than the quad loses its sides: 1920x1080 has aspect 1.778, so on a
        // square quad the width becomes 0.5625 and x 0.21875, which centres the strip.
        if (picture_aspect > quad_aspect) {
            uv.width = quad_aspect / picture_aspect;
            uv.x = (1 - uv.width) / 2;
        } else {
            // A picture narrower than the quad loses its top and bottom: aspect 0.75 on a quad of
            // 1.5 gives height 0.5 and y 0.25.
            uv.height = picture_aspect / quad_aspect;
            uv.y = (1 - uv.height) / 2;
        }
    }
    if (front) {
        // Start from the far edge and run backwards over the same crop: y 0.25 with height 0.5
        // becomes y 0.75 with height -0.5. y must move before the height changes sign.
        uv.y += uv.height;
        uv.height = -uv.height;
    }
    material.picture_uv = uv;
}

// One slot per world, so viewers of different worlds do not see each other.
struct ViewerInstance {
    explicit ViewerInstance(engine::World&) {}
    engine::Ref<ARCameraControl> ref;
};

}  // namespace

ARCameraControl* ARCameraControl::instance(engine::World& world) {
    const auto* held = world.find_service<ViewerInstance>();
    return held ? held->ref.get() : nullptr;
}

ARCameraControl::ARCameraControl() {
    bind("Back", [this] { Back(); });
    bind("ExchangeCamera", [this] { ExchangeCamera(); });
    bind("Info", [this] { Info(); });
    bind("Photo", [this] { Photo(); });
    bind("SaveImage", [this] { SaveImage(); });
    bind("CloseObjMain", [this] { CloseObjMain(); });
    bind("Delete", [this] { Delete(); });
    bind("Share", [this] { Share(); });
}

void ARCameraControl::on_enable() {
    if (engine::SceneObject* main = ObjMain.get()) main->set_active(true);
    if (engine::SceneObject* photo = ObjPhoto.get()) photo->set_active(false);
    if (engine::SceneObject* help = panel_info.get()) help->set_active(false);
    auto& held = world().service<ViewerInstance>();
    // A viewer enabled later does not displace one that the slot still refers to.
    if (!held.ref) held.ref = this;
    engine::Preferences& prefs = world().preferences();
    // The key is written as the help opens, so the automatic opening is not repeated on the next
    // visit. Going through Info also sets info_is_visible, which the switch and the photo check.
    if (prefs.GetInt(prefs_keys::kIsFirstLoadAr, 0) == 0) {
        prefs.SetInt(prefs_keys::kIsFirstLoadAr, 1);
        Info();
    }
    // Resumes the feed that Back stopped. On the first visit activeCam is still null and this does
    // nothing; the set-up plays the camera itself.
    PlayCamera();
    // A viewer left before its set-up ended (the routine stopped with it) tries again.
    if (started_once_ && !cameras_ready_) start_routine(set_up_cameras());
}

void ARCameraControl::start() {
    started_once_ = true;
    start_routine(set_up_cameras());
}

bool ARCameraControl::camera_allowed() const {
    return platform::has_permission(world(), platform::kCameraPermission);
}

// Everything after the delay runs without another wait, so the viewer cannot be left with only
// part of the set-up done.
engine::Routine ARCameraControl::set_up_cameras() {
    co_await engine::WaitSeconds{kSetUpDelay};
    const bool granted = camera_allowed();
    // Set before the early returns: a refused permission or a machine without cameras also counts
    // as finished, and on_enable does not run the set-up again.
    cameras_ready_ = true;
    if (!granted) {
        engine::Log::warning("AR viewer: no camera permission, the viewer shows no camera picture");
        co_return;
    }
    auto* media = world().find_service<platform::MediaDevices>();
    if (!media || !media->cameras) {
        engine::Log::warning("AR viewer: this machine offers no cameras");
        co_return;
    }
    devices = media->cameras->devices();
    std::string front_name, rear_name;
    // The last device listed for each side wins: with two rear devices the second one's name is
    // kept.
    for (const platform::CameraDevice& device : devices)
        (device.front_facing ? front_name : rear_name) = device.name;
    frontCamFeed = media->cameras->open(front_name);
    rearCamFeed = media->cameras->open(rear_name);
    if (frontCamFeed) frontCamFeed->stop();
    if (rearCamFeed) rearCamFeed->stop();
    // Borrowed from rearCamFeed, which must outlive its use here. It stays null if the rear feed
    // could not be opened, and then no picture is shown.
    activeCam = rearCamFeed.get();
    PlayCamera();
}

void ARCameraControl::update() {
    if (!activeCam) return;
    // Advance the feed first, so that the quad gets this tick's picture.
    activeCam->update(world().time().delta_time);
    if (engine::MeshRenderer* quad = camera_texture.get()) {
        show_feed_on(*quad, *activeCam, activeCam == frontCamFeed.get());
        const auto& picture = activeCam->picture();
        // The quad stays hidden until the feed delivers a picture with a width, so no empty
        // background is drawn.
        quad->set_enabled(picture && picture->width > 0);
    }
}

void ARCameraControl::PlayCamera() {
    if (!activeCam) return;
    activeCam->play();
    orient_quad();
}

void ARCameraControl::PauseCamera() {
    if (activeCam) activeCam->pause();
}

// Called whenever the camera plays, because the two feeds need opposite turns of the quad and
// ExchangeCamera may have changed the active one.
void ARCameraControl::orient_quad() {
    engine::MeshRenderer* quad = camera_texture.get();
    if (!quad || !activeCam) return;
    engine::Transform& t = quad->object().transform();
    t.set_local_scale(kQuadScale);
    t.set_euler_angles(activeCam == frontCamFeed.get() ? kFrontQuadEuler : kRearQuadEuler);
}

// An opened feed alone is not enough: the set-up calls open for the front side even when no device
// faces front, so the device's name is checked as well.
bool ARCameraControl::HasFrontCamera() const {
    return frontCamFeed && !frontCamFeed->device().name.empty();
}

void ARCameraControl::play_click() const {
    if (SoundManager* sound = SoundManager::instance(world())) sound->playUIEfx(ButtonClick);
}

// activeCam keeps pointing at its stopped feed, so the next on_enable continues with the same
// camera the user had chosen.
void ARCameraControl::Back() {
    play_click();
    if (activeCam) activeCam->stop();
    if (frontCamFeed) frontCamFeed->stop();
    if (rearCamFeed) rearCamFeed->stop();
}

void ARCameraControl::ExchangeCamera() {
    play_click();
    if (info_is_visible || !activeCam || !HasFrontCamera()) return;
    activeCam->stop();
    // The set-up starts with the rear feed, so an active camera means that one exists, and
    // HasFrontCamera has vouched for the other. The old feed is stopped before the new one plays,
    // so the two do not run together.
    activeCam = activeCam == frontCamFeed.get() ? rearCamFeed.get() : frontCamFeed.get();
    PlayCamera();
}

void ARCameraControl::Info() {
    play_click();
    info_is_visible = !info_is_visible;
    if (engine::SceneObject* help = panel_info.get()) help->set_active(info_is_visible);
}

void ARCameraControl::Photo() {
    play_click();
    if (info_is_visible) return;
    // The controls are hidden at once while the grab waits, so they are gone from the screen by
    // the time it is taken.
    if (engine::SceneObject* main = ObjMain.get()) main->set_active(false);
    start_routine(grab());
    // Freezes the picture now, so the photo shows the moment of the press and not the scene a
    // second later.
    PauseCamera();
    if (PetTouchControl* pet = TouchControl.get(); pet && pet->is_animation) pet->PauseAnimation();
}

void ARCameraControl::SaveImage() {
    start_routine(grab());
}

engine::Routine ARCameraControl::grab() {
    co_await engine::WaitSeconds{kGrabDelay};
    // Waits for the frame to be completely drawn; an earlier grab could hold a half-finished
    // picture.
    co_await engine::EndOfFrame{};
    auto* media = world().find_service<platform::MediaDevices>();
    if (!media || !media->frame_grabber) {
        engine::Log::warning("AR viewer: no frame to grab for the photo");
        co_return;
    }
    auto grabbed = media->frame_grabber->grab();
    if (!grabbed) {
        engine::Log::warning("AR viewer: the photo could not be taken: " + grabbed.error());
        co_return;
    }
    t = std::make_shared<engine::Picture>(std::move(grabbed).value());
    // Alpha is the fourth byte of each pixel, at 3, 7, 11 and so on: (10, 20, 30, 0) becomes (10,
    // 20, 30, 255).
    for (std::size_t i = 3; i < t->rgba.size(); i += 4) t->rgba[i] = 255;  // no alpha in photos
    start_routine(show_photo());
}

engine::Routine ARCameraControl::show_photo() {
    co_await engine::NextFrame{};
    if (engine::SceneObject* photo = ObjPhoto.get()) photo->set_active(true);
    if (engine::RawImage* image = texture_pothto.get()) {
        image->pixels = t;
        // Raised with each change of pixels, here and in destroy_photo, so a change can be told
        // from the number alone.
        ++image->pixels_version;
    }
}

// Both the viewer and the panel's image hold the picture, so both must let go before its memory
// can be freed.
void ARCameraControl::destroy_photo() {
    t.reset();
    if (engine::RawImage* image = texture_pothto.get()) {
        image->pixels.reset();
        ++image->pixels_version;
    }
}

// Undoes Photo: controls back, panel away, picture dropped, camera playing again.
void ARCameraControl::CloseObjMain() {
    if (engine::SceneObject* main = ObjMain.get()) main->set_active(true);
    if (engine::SceneObject* photo = ObjPhoto.get()) photo->set_active(false);
    destroy_photo();
    PlayCamera();
    if (PetTouchControl* pet = TouchControl.get()) pet->PauseAnimation();
}

void ARCameraControl::Delete() {
    play_click();
    destroy_photo();
    // Drops the photo a second time, which is harmless: t is already null and only the version
    // rises.
    CloseObjMain();
}

void ARCameraControl::Share() {
    play_click();
    // Nothing to share before the first grab or after the photo was dropped.
    if (!t) return;
    engine::Log::warning("share screen shot ...");
    auto* media = world().find_service<platform::MediaDevices>();
    if (!media || !media->share) {
        engine::Log::warning("AR viewer: this machine offers no way to share");
        return;
    }
    platform::ShareRequest request;
    request.subject = kShareSubject;
    request.text = "I found a Cool talking Game,the link is " + shareLink +
                   " ,I Wish play with you.Come join me!";
    request.image = *t;
    request.chooser_title = kShareChooser;
    // A failure is only logged. The photo is kept either way, so the user can share it again from
    // the open panel.
    if (auto shared = media->share->share(request); !shared)
        engine::Log::error("AR viewer: the photo could not be shared: " + shared.error());
}

}  // namespace game
