// ARCameraControl: the AR pet viewer's camera picture, help, photo and share, on the viewer's
// 3D set. The first time the set starts it asks for the camera, finds the front and the rear
// device and shows the rear feed on the background quad behind the dinosaur; the switch
// changes feeds. The help panel opens by itself on the very first visit on this device and
// blocks the switch and the photo while it is open. A photo grabs the screen without the main
// controls, freezes the picture and the dinosaur and shows the grab on the photo panel, which
// deletes it or shares it with a text. Main thread: operations from buttons, the set-up and the
// grab as waiting routines, the quad's picture refreshed in the tick.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/render/mesh_renderer.h"
#include "engine/routine.h"
#include "engine/scene_object.h"
#include "engine/ui/raw_image.h"
#include "platform/camera/camera_feed.h"

namespace engine {
class World;
}

namespace game {

class PetTouchControl;

class ARCameraControl : public engine::Component {
  public:
    inline static const std::string kShareSubject = "Share to Friends";
    inline static const std::string kShareChooser = "Share via...";

    // The first viewer that became active in `world`; null before.
    static ARCameraControl* instance(engine::World& world);

    platform::CameraFeed* activeCam = nullptr;         // the feed being shown
    engine::Ref<engine::MeshRenderer> camera_texture;  // the background quad
    engine::Ref<engine::SceneObject> ObjMain;          // the viewer's main controls
    engine::Ref<engine::SceneObject> ObjPhoto;         // the photo panel
    engine::Ref<engine::SceneObject> panel_info;       // the help panel
    engine::Ref<engine::RawImage> texture_pothto;      // the photo on the photo panel
    bool info_is_visible = false;  // help meant to be open: switch, photo, reset, pause idle
    engine::Ref<PetTouchControl> TouchControl;
    std::shared_ptr<const engine::AudioClip> ButtonClick;
    std::string shareLink;  // the game's own store page, put into the share text

    ARCameraControl();  // binds the viewer's operations by name

    void Back();
    void ExchangeCamera();
    void Info();
    void Photo();
    void SaveImage();
    void CloseObjMain();
    void Delete();
    void Share();
    void PlayCamera();
    void PauseCamera();
    bool HasFrontCamera() const;

    const std::shared_ptr<engine::Picture>& photo() const { return t; }
    platform::CameraFeed* front_feed() const { return frontCamFeed.get(); }
    platform::CameraFeed* rear_feed() const { return rearCamFeed.get(); }

    void on_enable() override;
    void start() override;
    void update() override;

  private:
    bool camera_allowed() const;
    engine::Routine set_up_cameras();
    engine::Routine grab();
    engine::Routine show_photo();
    void orient_quad();
    void play_click() const;
    void destroy_photo();

    std::unique_ptr<platform::CameraFeed> frontCamFeed;
    std::unique_ptr<platform::CameraFeed> rearCamFeed;
    std::vector<platform::CameraDevice> devices;
    std::shared_ptr<engine::Picture> t;  // the last photo, opaque
    bool cameras_ready_ = false;         // the set-up ran to its end (with or without a camera)
    bool started_once_ = false;
};

}  // namespace game
