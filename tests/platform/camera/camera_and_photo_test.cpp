// The synthetic cameras, the photo encoder, the solid frame grab and the share folder.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <fstream>

#include "platform/camera/synthetic_camera.h"
#include "platform/camera/v4l2_camera.h"
#include "platform/photo/folder_share_sheet.h"
#include "platform/photo/frame_grabber.h"
#include "platform/photo/stb_photo_encoder.h"
#include "support/temp_folder.h"

namespace {

using platform::PhotoFormat;

TEST(SyntheticCamera, ListsARearAndAFrontDeviceAndMovesOnlyWhilePlaying) {
    // The pictures are 64 by 32 pixels, made at up to 30 a second. update() takes the seconds
    // since the last call and returns true when a new picture was made.
    platform::SyntheticCameraSystem cameras(64, 32, 30);
    auto devices = cameras.devices();
    ASSERT_EQ(devices.size(), 2u);
    EXPECT_FALSE(devices[0].front_facing);
    EXPECT_TRUE(devices[1].front_facing);
    EXPECT_EQ(cameras.open("no such camera"), nullptr);

    auto feed = cameras.open(devices[0].name);
    ASSERT_NE(feed, nullptr);
    // 0.1 s is long enough for a new picture, so the false comes from the feed not playing yet.
    // picture() can still be called and gives a picture of width 0 rather than null.
    EXPECT_FALSE(feed->update(0.1f)) << "a stopped feed has no picture";
    EXPECT_EQ(feed->picture()->width, 0);

    feed->play();
    ASSERT_TRUE(feed->update(0.1f));
    EXPECT_EQ(feed->picture()->width, 64);
    EXPECT_EQ(feed->picture()->rgba.size(), 64u * 32 * 4);
    // auto copies the bytes, so this frame stays as it was when the feed makes its next one.
    auto first = feed->picture()->rgba;
    // At 30 pictures a second one is due about every 0.033 s, so another 0.001 s yields none.
    EXPECT_FALSE(feed->update(0.001f)) << "at most 30 pictures a second";
    ASSERT_TRUE(feed->update(0.5f));
    EXPECT_NE(feed->picture()->rgba, first) << "the sweeping bar moved";

    auto version = feed->version();
    auto held = feed->picture()->rgba;
    feed->pause();
    // A whole second is far more than one frame interval, so it is the pause that holds the
    // picture and its version still.
    EXPECT_FALSE(feed->update(1.0f));
    EXPECT_EQ(feed->version(), version);
    EXPECT_EQ(feed->picture()->rgba, held) << "a paused feed keeps its last picture";
}

TEST(V4l2Camera, AFolderWithoutCaptureDevicesListsNone) {
    test_support::TempFolder folder;
    // A regular file under a capture device's name: the name alone must not get it listed or
    // opened.
    std::ofstream(folder.path() / "video0") << "not a device";
    platform::V4l2CameraSystem cameras(folder.path());
    EXPECT_TRUE(cameras.devices().empty());
    EXPECT_EQ(cameras.open((folder.path() / "video0").string()), nullptr);
}

engine::Picture gradient(int w, int h) {
    engine::Picture p{w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w) * h * 4)};
    for (int i = 0; i < w * h; ++i) {
        // Red rises with the column and green with the row. In a 40 by 30 picture the last column
        // gets 39 * 255 / 40 = 248 and the last row 29 * 255 / 30 = 246.
        p.rgba[i * 4] = static_cast<std::uint8_t>(i % w * 255 / w);
        p.rgba[i * 4 + 1] = static_cast<std::uint8_t>(i / w * 255 / h);
        p.rgba[i * 4 + 2] = 128;
        p.rgba[i * 4 + 3] = 7;  // alpha is dropped
    }
    return p;
}

TEST(PhotoEncoder, WritesRealPngAndJpegThatDecodeBackToTheSizeWithoutAlpha) {
    platform::StbPhotoEncoder encoder;
    auto picture = gradient(40, 30);
    for (auto format : {PhotoFormat::Png, PhotoFormat::Jpeg}) {
        auto bytes = encoder.encode(picture, format);
        ASSERT_TRUE(bytes) << bytes.error();
        if (format == PhotoFormat::Png) {
            EXPECT_EQ(bytes->at(1), 'P');
        } else {
            EXPECT_EQ(bytes->at(0), 0xFF);
            EXPECT_EQ(bytes->at(1), 0xD8) << "a JPEG starts with the SOI marker";
        }
        int w = 0, h = 0, channels = 0;
        // The final 0 asks stb for the channels the file itself has, so 3 proves that alpha was
        // not written, and the decoded pixels are 3 bytes apart.
        unsigned char* decoded = stbi_load_from_memory(
            bytes->data(), static_cast<int>(bytes->size()), &w, &h, &channels, 0);
        ASSERT_NE(decoded, nullptr);
        EXPECT_EQ(w, 40);
        EXPECT_EQ(h, 30);
        EXPECT_EQ(channels, 3);
        // The last pixel is number 1199: byte 3597 in the decoded RGB, byte 4796 in the RGBA
        // source, with red 248. The margin of 12 is for JPEG, which is lossy.
        EXPECT_NEAR(decoded[(29 * 40 + 39) * 3], picture.rgba[(29 * 40 + 39) * 4], 12);
        stbi_image_free(decoded);
    }
}

TEST(PhotoEncoder, RefusesEmptyAndMisSizedPictures) {
    platform::StbPhotoEncoder encoder;
    EXPECT_FALSE(encoder.encode(engine::Picture{}, PhotoFormat::Png));
    auto broken = gradient(4, 4);
    // 63 bytes are left where 4 * 4 * 4 = 64 are needed.
    broken.rgba.pop_back();
    EXPECT_FALSE(encoder.encode(broken, PhotoFormat::Jpeg));
}

TEST(SolidFrameGrabber, GrabsAPictureOfTheScreensSizeAtTheMomentOfTheGrab) {
    std::pair<int, int> size{12, 20};
    // size is captured by reference, so setting it to 0 by 0 below reaches the grabber, whose next
    // grab must then fail.
    platform::SolidFrameGrabber grabber([&] { return size; }, 10, 20, 30);
    auto frame = grabber.grab();
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->width, 12);
    EXPECT_EQ(frame->rgba[2], 30);
    EXPECT_EQ(frame->rgba[3], 255);
    size = {0, 0};
    EXPECT_FALSE(grabber.grab());
}

TEST(FolderShareSheet, WritesNumberedPictureAndTextAndOpensThePicture) {
    test_support::TempFolder folder;
    std::vector<std::string> opened;
    // The test never creates "share", so the sheet has to. The callback stands in for the
    // desktop's opener and records each address.
    platform::FolderShareSheet sheet(folder.path() / "share",
                                     std::make_shared<platform::StbPhotoEncoder>(),
                                     [&](const std::string& address) -> engine::Status {
                                         opened.push_back(address);
                                         return {};
                                     });
    platform::ShareRequest request{"Subject", "Look at this", gradient(8, 8), "Share via..."};
    ASSERT_TRUE(sheet.share(request));
    // The same request again gets the next number instead of overwriting the first pair of files.
    ASSERT_TRUE(sheet.share(request));
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0], (folder.path() / "share" / "share-1.png").string());
    EXPECT_EQ(opened[1], (folder.path() / "share" / "share-2.png").string());
    std::ifstream text(folder.path() / "share" / "share-1.txt");
    std::string subject, body;
    std::getline(text, subject);
    std::getline(text, body);
    EXPECT_EQ(subject, "Subject");
    EXPECT_EQ(body, "Look at this");

    // Subject and text are still set, yet without pixels the share is refused and the opener is
    // not called.
    request.image = engine::Picture{};
    EXPECT_FALSE(sheet.share(request)) << "nothing to share";
    EXPECT_EQ(opened.size(), 2u);
}

}  // namespace
