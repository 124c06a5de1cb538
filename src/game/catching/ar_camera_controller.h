// ARCameraController: the camera background of the catch screen and its photos. With the
// store's IsARModel on, the rear camera's live picture runs on a quad behind the dinosaur and
// the gyroscope look turns the catch camera; off, the quad hides and the camera goes back to its
// rest pose. A photo grabs the shown frame (the catch UI already hidden), keeps it for the photo
// panel, and can be saved as a JPEG named by the date and time in the data folder or shared.
// Part of the catch camera rig. Main thread: handlers, buttons, its two waiting routines (the
// camera set-up, the grab at the end of a frame).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/render/mesh_renderer.h"
#include "engine/routine.h"
#include "engine/scene_object.h"
#include "engine/ui/raw_image.h"
#include "platform/camera/camera_feed.h"

namespace game {

class AnimalCameraController;

class ARCameraController : public engine::Component {
  public:
    engine::Ref<engine::MeshRenderer> camTexture;  // the background quad
    engine::Ref<AnimalCameraController> CameraControl;
    engine::Ref<engine::SceneObject> CameraSet;  // the catch camera
    std::shared_ptr<platform::CameraFeed> currentCam;

    ARCameraController();

    void ChangeARState();
    void PlayCamera();
    void PauseCamera();
    void savePhoto(const engine::Ref<engine::SceneObject>& photo,
                   const engine::Ref<engine::RawImage>& photoTexture);
    void SaveScreenShot();
    void ShareTexture();

    // The last photo and its encoded bytes (JPEG), for the photo panel and tests.
    const std::shared_ptr<engine::Picture>& photo() const { return tempTexture; }
    const std::vector<std::uint8_t>& photo_bytes() const { return tempBytes; }
    bool setup_done() const { return setup_done_; }

    void on_enable() override;
    void start() override;
    void update() override;
    void on_disable() override;

  private:
    engine::Routine SetUpCamera();
    engine::Routine GrabPhoto(engine::Ref<engine::SceneObject> photo,
                              engine::Ref<engine::RawImage> photoTexture);
    void show_quad(bool shown);

    std::shared_ptr<platform::CameraFeed> backCamFeed;
    std::vector<platform::CameraDevice> camDevices;
    std::shared_ptr<engine::Picture> tempTexture;
    std::vector<std::uint8_t> tempBytes;
    std::uint64_t shown_version_ = 0;
    bool setup_done_ = false;
};

}  // namespace game
