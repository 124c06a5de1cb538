/*
 * Feeds the rear camera's picture to the background quad and takes, saves and shares photos of the
 * screen. A routine started by start() opens the camera one frame later; until then, and on
 * devices without one, currentCam is null and the methods that use it check for that.
 * ChangeARState brings feed, quad and gyroscope look in line with the store's switch, and update()
 * passes on new pictures. savePhoto freezes the feed and starts the grab, whose results stay in
 * tempTexture for sharing and tempBytes for saving.
 */
#include "game/catching/ar_camera_controller.h"

#include "engine/log.h"
#include "engine/world.h"
#include "game/catching/animal_camera_controller.h"
#include "game/catching/photo_files.h"
#include "game/catching/store_links.h"
#include "game/state/game_data_manager.h"
#include "platform/camera/media_devices.h"
#include "platform/permissions/permission_service.h"
#include "platform/photo/write_whole_file.h"
#include "platform/system_devices.h"

namespace game {
namespace {

// The switch of the background; off once the store is gone (the run shutting down).
bool ar_on(engine::World& world) {
    auto* store = GameDataManager::Instance(world);
    return store && store->IsARModel;
}

}  // namespace

ARCameraController::ARCameraController() {
    // The names are plain strings, so renaming a method does not change the name it is bound
    // under. savePhoto takes arguments and is not bound here.
    bind("ChangeARState", [this] { ChangeARState(); });
    bind("PlayCamera", [this] { PlayCamera(); });
    bind("PauseCamera", [this] { PauseCamera(); });
    bind("SaveScreenShot", [this] { SaveScreenShot(); });
    bind("ShareTexture", [this] { ShareTexture(); });
}

// On the first enable there may be no camera yet, and SetUpCamera then starts the feed itself. On
// later enables this restarts the feed that on_disable stopped.
void ARCameraController::on_enable() {
    ChangeARState();
}

void ARCameraController::start() {
    start_routine(SetUpCamera());
    show_quad(ar_on(world()));
}

engine::Routine ARCameraController::SetUpCamera() {
    co_await engine::NextFrame{};
    auto* media = world().find_service<platform::MediaDevices>();
    const bool allowed = platform::has_permission(world(), platform::kCameraPermission);
    if (!allowed)
        engine::Log::info("ARCameraController: no camera permission, no camera background");
    if (allowed && media && media->cameras) {
        // The loop does not break at a match: with rear, front and rear devices it opens the first
        // and the third and keeps the third. With front cameras alone, backCamFeed stays null.
        camDevices = media->cameras->devices();
        // The last device that does not face the player is the rear camera.
        for (const auto& device : camDevices)
            if (!device.front_facing) backCamFeed = media->cameras->open(device.name);
    }
    if (backCamFeed) {
        // Stopped first so that the feed runs after set-up only if the switch is on.
        backCamFeed->stop();
        currentCam = backCamFeed;
        if (ar_on(world())) currentCam->play();
    } else {
        engine::Log::info("ARCameraController: no rear camera, no camera background");
    }
    // Set on the paths without a camera or permission too: it means that set-up has ended, not
    // that a camera was found.
    setup_done_ = true;
}

void ARCameraController::update() {
    if (!currentCam) return;
    // The feed is updated before the quad and switch checks, so it keeps advancing even when
    // nothing is drawn from it.
    currentCam->update(world().time().delta_time);
    auto* quad = camTexture.get();
    if (!quad || !ar_on(world())) return;
    // Skips pictures already on the quad. The picture test matters at the start: shown_version_
    // begins at 0, so a feed still at version 0 would otherwise count as shown.
    if (shown_version_ == currentCam->version() && quad->material().picture) return;
    auto& material = quad->material();
    material.picture = currentCam->picture();
    material.picture_version = currentCam->version();
    shown_version_ = currentCam->version();
}

void ARCameraController::on_disable() {
    if (currentCam) currentCam->stop();
    if (backCamFeed) backCamFeed->stop();
}

void ARCameraController::show_quad(bool shown) {
    if (auto* quad = camTexture.get()) quad->object().set_active(shown);
}

void ARCameraController::ChangeARState() {
    if (ar_on(world())) {
        PlayCamera();
        show_quad(true);
        if (auto* look = CameraControl.get()) look->set_enabled(true);
    } else {
        PauseCamera();
        show_quad(false);
        if (auto* look = CameraControl.get()) look->set_enabled(false);
        // The look is disabled before the pose is reset, so its next update cannot turn the camera
        // away from rest again.
        if (auto* camera = CameraSet.get()) {
            camera->transform().set_local_position({0, 0, 0});
            camera->transform().set_local_rotation(engine::quat_identity());
        }
    }
}

void ARCameraController::PlayCamera() {
    if (currentCam) currentCam->play();
}

void ARCameraController::PauseCamera() {
    if (currentCam) currentCam->pause();
}

void ARCameraController::savePhoto(const engine::Ref<engine::SceneObject>& photo,
                                   const engine::Ref<engine::RawImage>& photoTexture) {
    // Freezes the background while GrabPhoto waits for its frame. Nothing in the grab resumes it;
    // that takes PlayCamera or ChangeARState.
    PauseCamera();
    start_routine(GrabPhoto(photo, photoTexture));
}

// Both refs are taken by value because the routine outlives the call: reference parameters could
// dangle after the first co_await. They are looked up again after the wait, since the objects may
// be gone by then.
engine::Routine ARCameraController::GrabPhoto(engine::Ref<engine::SceneObject> photo,
                                              engine::Ref<engine::RawImage> photoTexture) {
    // The catch UI was hidden in this frame; the window draws that frame after it ends, so the
    // grab waits for the end of the next one, when that picture is the last one shown.
    co_await engine::NextFrame{};
    co_await engine::EndOfFrame{};
    auto* media = world().find_service<platform::MediaDevices>();
    if (!media || !media->frame_grabber) {
        engine::Log::warning("ARCameraController: nothing grabs the screen; no photo");
        co_return;
    }
    auto frame = media->frame_grabber->grab();
    // On a failed grab the photo panel stays as it was and the previous photo and bytes are kept.
    if (!frame) {
        engine::Log::warning("ARCameraController: no photo: " + frame.error());
        co_return;
    }
    tempTexture = std::make_shared<engine::Picture>(std::move(frame.value()));
    // Emptied before encoding, so a failed encode cannot leave the last photo's bytes to be saved
    // as this one. The new photo is still shown and can still be shared.
    tempBytes.clear();
    if (media->photo_encoder) {
        auto encoded = media->photo_encoder->encode(*tempTexture, platform::PhotoFormat::Jpeg);
        if (encoded)
            tempBytes = std::move(encoded.value());
        else
            engine::Log::warning("ARCameraController: cannot encode the photo: " + encoded.error());
    }
    if (auto* panel = photo.get()) panel->set_active(true);
    if (auto* picture = photoTexture.get()) {
        picture->pixels = tempTexture;
        // The raised version marks the pixels as changed.
        ++picture->pixels_version;
    }
}

void ARCameraController::SaveScreenShot() {
    auto* media = world().find_service<platform::MediaDevices>();
    // Empty bytes mean that no photo was taken yet or that its encoding failed.
    if (tempBytes.empty() || !media || media->photo_folder.empty()) {
        engine::Log::warning("ARCameraController: no photo to save");
        return;
    }
    auto path = new_photo_path(media->photo_folder, world().clock().local_now());
    engine::Log::info("fileName == " + path.string());
    if (auto written = platform::write_whole_file(path, tempBytes); !written)
        engine::Log::error("ARCameraController: " + written.error());
}

void ARCameraController::ShareTexture() {
    auto* media = world().find_service<platform::MediaDevices>();
    // Sharing needs the picture and not the JPEG bytes, so it works even when encoding failed.
    if (!tempTexture || !media || !media->share) {
        engine::Log::warning("ARCameraController: no photo or no way to share it");
        return;
    }
    const auto& links = world().service<StoreLinks>();
    platform::ShareRequest request{
        "Share to Friends",
        "I find a cool Dinoroam Game, the link is market://details?id=" + links.app_package_id +
            " . Wish play with you.Come join me! ",
        *tempTexture, "Share via..."};
    if (auto shared = media->share->share(request); !shared)
        engine::Log::warning("ARCameraController: sharing failed: " + shared.error());
}

}  // namespace game
