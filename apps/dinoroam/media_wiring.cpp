#include "media_wiring.h"

#include "engine/world.h"
#include "platform/camera/media_devices.h"
#include "platform/camera/synthetic_camera.h"
#include "platform/camera/v4l2_camera.h"
#include "platform/photo/folder_share_sheet.h"
#include "platform/photo/stb_photo_encoder.h"

void install_media_devices(engine::World& world, const std::filesystem::path& data_folder,
                           bool scripted) {
    auto& media = world.service<platform::MediaDevices>();
    media.cameras = scripted ? std::make_shared<platform::SyntheticCameraSystem>()
                             : platform::make_desktop_camera_system();
    auto encoder = std::make_shared<platform::StbPhotoEncoder>();
    media.photo_encoder = encoder;
    media.photo_folder = data_folder;
    // Sky blue, the colour a photo of an empty catch screen would mostly have; a run in the
    // window puts the window's own picture in its place.
    media.frame_grabber = std::make_shared<platform::SolidFrameGrabber>(
        [&world] {
            return std::pair{world.screen().width, world.screen().height};
        },
        120, 170, 220);
    media.share = std::make_shared<platform::FolderShareSheet>(
        data_folder / "share", encoder, platform::FolderShareSheet::Opener{});
}
