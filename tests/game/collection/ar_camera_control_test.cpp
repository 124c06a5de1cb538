// The AR viewer's camera picture, help, photo and share: the rear feed on the quad after the
// set-up, the switch to the front feed and the quad's two turns, the help opening by itself on
// the first visit only and blocking photo and switch, a photo freezing the pet and a delete
// restarting it, and a share handing the picture and text to the share folder's opener.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "ar_world.h"
#include "platform/camera/media_devices.h"
#include "platform/camera/synthetic_camera.h"
#include "platform/photo/folder_share_sheet.h"
#include "platform/photo/stb_photo_encoder.h"
#include "support/temp_folder.h"

namespace {

class ARCameraControlTest : public ar_test::ArWorld {
  protected:
    ARCameraControlTest() {
        auto& media = world().service<platform::MediaDevices>();
        media.cameras = std::make_shared<platform::SyntheticCameraSystem>();
        auto encoder = std::make_shared<platform::StbPhotoEncoder>();
        // The size reported here, 108 by 192, is the one the photo must have; the photo test
        // checks the width of 108 against it.
        media.frame_grabber = std::make_shared<platform::SolidFrameGrabber>(
            [] {
                return std::pair{108, 192};
            },
            10, 20, 30);
        // The opener only records the address and returns a default status, so a share starts no
        // program. It captures `this`, so it may only be called while the fixture is alive.
        media.share = std::make_shared<platform::FolderShareSheet>(
            folder.path() / "share", encoder, [this](const std::string& address) {
                opened.push_back(address);
                return engine::Status{};
            });
        // This has to run before the lines below, because it is what assigns `set_` and `viewer_`.
        build_set();
        // The quad is a child of the set, which `build_set` left inactive, so nothing of it runs
        // until `open`.
        auto& quad = world().create_object("CameraBackground", set_);
        viewer_->camera_texture = &quad.add_component<engine::MeshRenderer>();
        viewer_->shareLink = "https://example.test/dino";
    }
    engine::Vec3 quad_euler() {
        return viewer_->camera_texture->object().transform().euler_angles();
    }

    // Members are constructed before the constructor's body runs, so the folder already exists
    // when the share sheet takes its path.
    test_support::TempFolder folder;
    std::vector<std::string> opened;
};

TEST_F(ARCameraControlTest, TheRearFeedShowsAfterTheSetUpAndTheSwitchTurnsTheQuad) {
    open();
    EXPECT_EQ(viewer_->activeCam, nullptr) << "the set-up waits a second first";
    // 70 frames of 1/60 s make about 1.17 s, just past the one-second wait; `open` itself has
    // stepped only one frame.
    step(70);
    ASSERT_NE(viewer_->activeCam, nullptr);
    EXPECT_EQ(viewer_->activeCam, viewer_->rear_feed());
    EXPECT_TRUE(viewer_->activeCam->is_playing());
    // The quad must show the feed's own picture, not merely some picture.
    EXPECT_EQ(viewer_->camera_texture->material().picture, viewer_->activeCam->picture());
    EXPECT_NEAR(quad_euler().y, 270, 1e-3f);
    EXPECT_NEAR(quad_euler().z, 90, 1e-3f);
    EXPECT_NEAR(viewer_->camera_texture->object().transform().local_scale().z, 0.8f, 1e-6f);

    // The switch takes effect within the call, so no step is needed before the checks.
    viewer_->ExchangeCamera();
    EXPECT_EQ(viewer_->activeCam, viewer_->front_feed());
    EXPECT_FALSE(viewer_->rear_feed()->is_playing());
    // Against the rear feed, both angles are half a turn further on: y goes from 270 to 90 and z
    // from 90 to 270.
    EXPECT_NEAR(quad_euler().y, 90, 1e-3f);
    EXPECT_NEAR(quad_euler().z, 270, 1e-3f);
    viewer_->ExchangeCamera();
    EXPECT_EQ(viewer_->activeCam, viewer_->rear_feed());

    // Leaving must also stop the feed that is still playing, or the camera would stay in use.
    viewer_->Back();
    EXPECT_FALSE(viewer_->rear_feed()->is_playing());
}

TEST_F(ARCameraControlTest, TheHelpOpensByItselfOnTheFirstVisitOnlyAndBlocksPhotoAndSwitch) {
    // The base fixture stores 1 to keep the help closed, so a first visit has to be set up before
    // `open`.
    prefs().SetInt(game::prefs_keys::kIsFirstLoadAr, 0);
    open();
    EXPECT_TRUE(viewer_->info_is_visible);
    EXPECT_TRUE(viewer_->panel_info->active_self());
    // The visit is stored as soon as the help opens, not when the player closes it.
    EXPECT_EQ(prefs().GetInt(game::prefs_keys::kIsFirstLoadAr), 1);
    // Waits out the set-up first, so that it is the open help, and not a missing feed, that stops
    // the switch.
    step(70);
    viewer_->ExchangeCamera();
    viewer_->Photo();
    // Two seconds is longer than the 70 frames after which the next test finds its photo, so a
    // photo that had been started would show by now.
    step(120);
    EXPECT_EQ(viewer_->activeCam, viewer_->rear_feed()) << "the switch did nothing";
    EXPECT_EQ(viewer_->photo(), nullptr) << "no photo while the help is open";
    EXPECT_TRUE(viewer_->ObjMain->active_self());

    // `Info` toggles the panel, so this second showing state ends here and the help is closed
    // before the set is left.
    viewer_->Info();
    set_->set_active(false);
    // The set needs a frame while inactive so that the next `open` counts as a new visit.
    step();
    open();
    EXPECT_FALSE(viewer_->info_is_visible) << "a later visit opens no help";
    EXPECT_FALSE(viewer_->panel_info->active_self());
}

TEST_F(ARCameraControlTest, APhotoFreezesThePetDeleteStartsItAgainAndShareWritesTheFiles) {
    open();
    step(70);
    viewer_->Share();
    EXPECT_TRUE(opened.empty()) << "no photo, nothing to share";

    viewer_->Photo();
    // The main panel, the feed and the pet all stop within the call to `Photo`; the picture itself
    // is checked only after more frames.
    EXPECT_FALSE(viewer_->ObjMain->active_self());
    EXPECT_FALSE(viewer_->activeCam->is_playing());
    EXPECT_FALSE(pet_->is_animation);
    step(70);
    ASSERT_NE(viewer_->photo(), nullptr);
    EXPECT_EQ(viewer_->photo()->width, 108);
    // Byte 3 is the alpha of the first pixel, so the photo is opaque there.
    EXPECT_EQ(viewer_->photo()->rgba[3], 255);
    EXPECT_TRUE(viewer_->ObjPhoto->active_self());

    viewer_->Share();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_TRUE(std::filesystem::exists(opened[0])) << opened[0];
    // The text lies beside the picture under the same name, with only the extension changed to
    // .txt.
    std::ifstream text(std::filesystem::path(opened[0]).replace_extension(".txt"));
    std::stringstream read;
    read << text.rdbuf();
    EXPECT_NE(read.str().find("Share to Friends"), std::string::npos) << read.str();
    // The two literals join into one string, so the odd spacing and the comma after the link are
    // part of the expected text, and the link is the one set in the fixture.
    EXPECT_NE(read.str().find("I found a Cool talking Game,the link is https://example.test/dino "
                              ",I Wish play with you.Come join me!"),
              std::string::npos)
        << read.str();

    viewer_->Delete();
    EXPECT_EQ(viewer_->photo(), nullptr);
    EXPECT_TRUE(viewer_->ObjMain->active_self());
    EXPECT_FALSE(viewer_->ObjPhoto->active_self());
    EXPECT_TRUE(viewer_->activeCam->is_playing());
    EXPECT_TRUE(pet_->is_animation);

    // Taken while already paused: the photo leaves it paused, closing the photo starts it.
    pet_->PauseAnimation();
    viewer_->Photo();
    // `PauseAnimation` is a toggle, so a photo that called it without looking at the current state
    // would have started the pet here.
    EXPECT_FALSE(pet_->is_animation);
    step(70);
    viewer_->CloseObjMain();
    EXPECT_TRUE(pet_->is_animation);
}

}  // namespace
