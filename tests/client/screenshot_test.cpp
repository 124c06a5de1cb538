// PNG screenshots: the pixels come back as written, a failed write leaves nothing behind, and
// F12's names never overwrite an earlier picture.
#include <gtest/gtest.h>

#include <stb_image.h>

#include <fstream>

#include "client/screenshot.h"
#include "support/temp_folder.h"

namespace {

// The red values run 0, 40, up to 200, so all six pixels differ and a flipped or shifted row would
// change the bytes compared below.
TEST(Screenshot, PngHoldsThePictureTopRowFirst) {
    test_support::TempFolder folder;
    engine::Picture picture{3, 2, {}};
    for (int i = 0; i < 6; ++i)
        picture.rgba.insert(picture.rgba.end(), {std::uint8_t(i * 40), 7, 200, 255});
    auto file = folder.path() / "shot.png";
    ASSERT_TRUE(client::write_png(file, picture));

    int w = 0, h = 0, n = 0;
    // Asking for 4 channels makes stb return RGBA whatever the file stores, so the buffer holds 3
    // * 2 * 4 = 24 bytes. It stays valid until stbi_image_free, so the comparison has to come
    // first.
    unsigned char* read = stbi_load(file.c_str(), &w, &h, &n, 4);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(w, 3);
    EXPECT_EQ(h, 2);
    EXPECT_EQ(std::vector<std::uint8_t>(read, read + 24), picture.rgba);
    stbi_image_free(read);
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "shot.png.part"));
}

TEST(Screenshot, FailuresAreReportedAndLeaveNoFile) {
    test_support::TempFolder folder;
    engine::Picture picture{1, 1, {1, 2, 3, 255}};
    auto missing = folder.path() / "no-such-folder" / "shot.png";
    auto written = client::write_png(missing, picture);
    ASSERT_FALSE(written);
    EXPECT_NE(written.error().find(missing.string()), std::string::npos);

    // A 4 x 4 RGBA picture needs 64 bytes.
    engine::Picture broken{4, 4, {1, 2, 3}};  // fewer bytes than its size says
    EXPECT_FALSE(client::write_png(folder.path() / "broken.png", broken));
    // Checked after both failures: neither a partial picture nor the missing folder itself may
    // have appeared.
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

TEST(Screenshot, TimestampedNamesCountUpInsteadOfOverwriting) {
    test_support::TempFolder folder;
    engine::DateTime at;
    at.year = 2024;
    at.month = 12;
    at.day = 24;
    at.hour = 9;
    at.minute = 5;
    at.second = 3;
    auto first = client::screenshot_name(folder.path(), at);
    EXPECT_EQ(first.filename(), "dinoroam-20241224-090503.png");
    // The temporary stream closes at the end of this statement, so the file exists when the same
    // time is asked for again.
    std::ofstream(first) << "x";
    EXPECT_EQ(client::screenshot_name(folder.path(), at).filename(),
              "dinoroam-20241224-090503-2.png");
}

}  // namespace
