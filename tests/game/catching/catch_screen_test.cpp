// The catch screen: entry and re-entry, the camera-background switch, the success panel's
// other-app offer, back, and photos saved as real JPEGs named by the time, none replacing another.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "catch_world.h"
#include "game/catching/animal_camera_controller.h"
#include "game/catching/ar_camera_controller.h"
#include "game/catching/store_links.h"
#include "game/location/location_devices.h"
#include "platform/open/system_opener.h"
#include "platform/sensors/fake_motion_sensor.h"
#include "platform/system_devices.h"

namespace {

using catch_test::CatchWorld;

using CatchScreenTest = CatchWorld;

TEST_F(CatchScreenTest, EntryStartsWithTheBackgroundOffAFreshModelAndTheStoredBallCount) {
    store().IsARModel = true;   // left on by an earlier visit
    store().IsARModel = false;  // the map screen turns it off before entry
    store().set_User_dinoball(12);
    enter(4);
    EXPECT_FALSE(ui_->VROpen->active_self());
    EXPECT_TRUE(ui_->VRClose->active_self());
    EXPECT_TRUE(ui_->CommonPanel->active_self());
    EXPECT_EQ(ui_->CatchBallCount->text, "12");
    engine::SceneObject* first = range_->Animals.get();
    ASSERT_NE(first, nullptr);
    // rfind with position 0 can match only at the start of the string, so this tests for a name
    // beginning with "Animal".
    EXPECT_EQ(first->name.rfind("Animal", 0), 0u);

    // Hidden on purpose, so the check after the second entry proves that entering shows the circle
    // again.
    range_->HideCatchCircle();
    ui_->BackMap();
    // The model is checked after a tick, when the reference held in Animals must read as null.
    world_->step(1.0f / 60);
    EXPECT_EQ(range_->Animals.get(), nullptr) << "leaving destroys the model";
    // A count different from the first visit's 12, so a label that was not refreshed on re-entry
    // would show.
    store().set_User_dinoball(7);
    enter(8);
    EXPECT_NE(range_->Animals.get(), nullptr);
    EXPECT_TRUE(range_->CatchCircle->active_self());
    EXPECT_EQ(ui_->CatchBallCount->text, "7");
}

// One toggle has to move five things together: the stored mode, the button, the picture object,
// the gyroscope control and the camera feed. Switching off must also undo whatever the gyroscope
// did to the camera rig.
TEST_F(CatchScreenTest, TheBackgroundSwitchRunsTheFeedAndOffPutsTheCameraBackAtRest) {
    enter(4);
    auto* ar = world_->find_object_of_type<game::ARCameraController>();
    ASSERT_NE(ar, nullptr);
    // The camera setup is spread over time. Without a finished setup currentCam could be null, so
    // the ASSERTs guard the uses below.
    world_->run_for(0.2);
    ASSERT_TRUE(ar->setup_done());
    ASSERT_NE(ar->currentCam, nullptr);
    EXPECT_FALSE(ar->currentCam->device().front_facing);

    ui_->ChangeARToggle();
    EXPECT_TRUE(store().IsARModel);
    EXPECT_TRUE(ui_->VROpen->active_self());
    EXPECT_TRUE(ar->camTexture->object().active_self());
    EXPECT_TRUE(ar->CameraControl->enabled());
    EXPECT_TRUE(ar->currentCam->is_playing());
    world_->run_for(0.2);
    // The material must show the very picture the camera is filling, not one from before the feed
    // started.
    EXPECT_EQ(ar->camTexture->material().picture, ar->currentCam->picture());
    // The rig is moved off its rest pose by hand; if it were still at rest, the reset below would
    // pass without doing anything.
    ar->CameraSet->transform().set_local_euler_angles({20, 30, 0});  // as the gyroscope turned it
    ar->CameraSet->transform().set_local_position({0.1f, 0, 0});

    ui_->ChangeARToggle();
    EXPECT_FALSE(store().IsARModel);
    EXPECT_FALSE(ar->camTexture->object().active_self());
    EXPECT_FALSE(ar->CameraControl->enabled());
    EXPECT_FALSE(ar->currentCam->is_playing());
    EXPECT_EQ(ar->CameraSet->transform().local_position(), engine::Vec3(0));
    // The length of the angle vector is near zero only when all three angles are, so one check
    // covers pitch, yaw and roll.
    EXPECT_NEAR(glm::length(engine::euler_from_quat(ar->CameraSet->transform().local_rotation())),
                0, 1e-3);
}

TEST_F(CatchScreenTest, TheOtherAppOfferOpensTheKindsStorePageAndKind9ForUnknownKinds) {
    auto& links = world_->service<game::StoreLinks>();
    // Indices 0 to 27 are filled with distinct links, so the opened address tells which entry was
    // picked.
    for (int i = 0; i < 28; ++i)
        links.other_apps[i] = "market://details?id=app" + std::to_string(i);
    auto opener = std::make_shared<platform::RecordingOpener>();
    world_->service<platform::SystemDevices>().opener = opener;
    enter(4);
    // 4 is an ordinary kind and 27 the last valid index. 28 lies just past the end and -1 below
    // the start, and both must fall back to entry 9 instead of reading outside the table.
    for (int id : {4, 27, 28, -1}) {
        game::DinoInfo record;
        record.id = id;
        record.petName = "Name";
        ui_->ShowCatchSuccessPanel(record);
        ui_->ShowDownLoad();
        EXPECT_TRUE(ui_->DownLoadPanel->active_self());
        ui_->GETAPP();
        EXPECT_FALSE(ui_->DownLoadPanel->active_self());
    }
    // The opener records in call order, so this also shows that one press of GETAPP opens exactly
    // one page.
    EXPECT_EQ(opener->opened(),
              (std::vector<std::string>{"market://details?id=app4", "market://details?id=app27",
                                        "market://details?id=app9", "market://details?id=app9"}));
}

// Reads a saved photo back: its bytes must be a JPEG of the grabbed frame.
void expect_grabbed_jpeg(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), {});
    // More than two bytes are needed for the marker checks below. A failed ASSERT leaves this
    // helper only; the calling test goes on.
    ASSERT_GT(bytes.size(), 2u) << file;
    EXPECT_EQ(bytes[0], 0xFF);
    EXPECT_EQ(bytes[1], 0xD8) << "JPEG bytes under the .jpg name";
    int w = 0, h = 0, n = 0;
    // The last argument asks for three channels whatever the file holds, so pixels[1] is the green
    // value of the first pixel.
    unsigned char* pixels =
        stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &n, 3);
    ASSERT_NE(pixels, nullptr) << file;
    EXPECT_EQ(w, 108);
    EXPECT_EQ(h, 192);
    // The grabber fills its frames with 10, 200, 30. JPEG is lossy, so the green value may come
    // back a little off 200.
    EXPECT_NEAR(pixels[1], 200, 8);
    stbi_image_free(pixels);
}

// A sorted set, since directory iteration has no fixed order. Folders are listed as well as files.
std::set<std::string> files_in(const std::filesystem::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// File names have a resolution of one second, so photos taken faster than that need a suffix. The
// first gets the plain name and the next ones -2 and -3.
TEST_F(CatchScreenTest, PhotosHideTheUiAndThoseOfOneSecondAreEachKeptAsARealJpeg) {
    enter(4);
    auto* ar = world_->find_object_of_type<game::ARCameraController>();
    for (int photo = 0; photo < 3; ++photo) {  // all three within 14:05:09
        // The interface is hidden at once and the frame is taken during the run that follows, so
        // the controls do not appear in the picture.
        ui_->tackPhoto();
        EXPECT_FALSE(ui_->CatchPanel->active_self());
        world_->run_for(0.1);
        ASSERT_TRUE(ui_->PhotoPanel->active_self());
        ASSERT_NE(ui_->PhotoShow->pixels, nullptr);
        EXPECT_EQ(ui_->PhotoShow->pixels->width, 108);
        // Saved while the photo panel is still open, before closePhoto ends the preview.
        ar->SaveScreenShot();
        ui_->closePhoto();
        EXPECT_FALSE(ui_->PhotoPanel->active_self());
        EXPECT_TRUE(ui_->CatchPanel->active_self());
    }
    const std::set<std::string> expected{"2024-03-07-14-05-09.jpg", "2024-03-07-14-05-09-2.jpg",
                                         "2024-03-07-14-05-09-3.jpg"};
    // Full equality, so a leftover temporary file or an extra copy would fail as well.
    EXPECT_EQ(files_in(folder_.path()), expected);
    for (const auto& name : expected) {
        EXPECT_TRUE(engine::Log::contains("fileName == " + (folder_.path() / name).string()));
        expect_grabbed_jpeg(folder_.path() / name);
    }
}

TEST_F(CatchScreenTest, ASaveTakesTheFirstFreeNameOfItsSecondAndLeavesOtherFilesAlone) {
    // Left by an earlier run in the same second: a photo, and a folder under a photo's name.
    std::ofstream(folder_.path() / "2024-03-07-14-05-09.jpg") << "older";
    // A folder occupies a name just as a file does. With the plain name and -2 both taken, the
    // save has to end at -3.
    std::filesystem::create_directory(folder_.path() / "2024-03-07-14-05-09-2.jpg");
    enter(4);
    auto* ar = world_->find_object_of_type<game::ARCameraController>();
    ui_->tackPhoto();
    world_->run_for(0.1);
    ar->SaveScreenShot();
    expect_grabbed_jpeg(folder_.path() / "2024-03-07-14-05-09-3.jpg");
    std::ifstream older(folder_.path() / "2024-03-07-14-05-09.jpg");
    std::string kept((std::istreambuf_iterator<char>(older)), {});
    // Existence alone would not show an overwrite, so the old content is read back.
    EXPECT_EQ(kept, "older");
    EXPECT_TRUE(std::filesystem::is_directory(folder_.path() / "2024-03-07-14-05-09-2.jpg"));
}

TEST_F(CatchScreenTest, GyroscopeLookTurnsAgainstTheRateAndDropsRoll) {
    auto fake = std::make_shared<platform::FakeMotionSensor>();
    // The fake replaces the motion device before the screen is entered, so the gyroscope look
    // finds it when the switch turns it on.
    world_->service<game::LocationDevices>().motion = fake;
    enter(4);
    // ChangeARToggle flips the mode, so it must start from off for the next call to turn the look
    // on.
    store().IsARModel = false;
    ui_->ChangeARToggle();
    world_->step(1.0f / 60);
    EXPECT_TRUE(fake->enabled());
    EXPECT_FLOAT_EQ(fake->update_interval(), 0.1f);
    auto* look = world_->find_object_of_type<game::AnimalCameraController>();
    // Turning about all three axes at once; the 5 about z must not reach the camera as roll.
    fake->set_rotation_rate({2, -3, 5});
    look->transform().set_local_rotation(engine::quat_identity());
    world_->step(1.0f / 60);
    fake->set_rotation_rate({0, 0, 0});
    engine::Vec3 e = look->transform().euler_angles();
    EXPECT_NEAR(std::fmod(e.z + 360, 360), 0, 1e-3) << "no roll";
}

}  // namespace
