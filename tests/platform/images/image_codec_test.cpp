#include "platform/images/image_codec.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

engine::Picture checker(int w, int h) {
    engine::Picture p{w, h, {}};
    for (int i = 0; i < w * h; ++i) {
        const std::uint8_t v = (i % 2) ? 250 : 5;
        p.rgba.insert(p.rgba.end(), {v, v, v, 255});
    }
    return p;
}

TEST(ImageCodec, PngAndJpegComeBackAsThePictureTheyWere) {
    const auto picture = checker(8, 4);
    auto png = decode_image(encode_png(picture).value());
    ASSERT_TRUE(png.ok()) << png.error();
    EXPECT_EQ(png->rgba, picture.rgba);
    auto jpeg = decode_image(encode_jpeg(picture).value());
    ASSERT_TRUE(jpeg.ok()) << jpeg.error();
    EXPECT_EQ(jpeg->width, 8);
    EXPECT_EQ(jpeg->height, 4);
    EXPECT_EQ(jpeg->rgba[3], 255);  // opaque
}

TEST(ImageCodec, RefusesWhatIsNoUsablePicture) {
    EXPECT_FALSE(decode_image("").ok());
    EXPECT_FALSE(decode_image("{\"Version\": 1}").ok());
    std::string png = encode_png(checker(4, 4)).value();
    EXPECT_FALSE(decode_image(png.substr(0, png.size() / 2)).ok()) << "a cut-off file";
    // The header of a picture far too large to unpack: refused before its pixels are made.
    std::string huge = png;
    huge[16] = huge[17] = 0x7f;  // width in the IHDR chunk
    EXPECT_FALSE(decode_image(huge).ok());
    EXPECT_FALSE(encode_jpeg(engine::Picture{}).ok());
}

}  // namespace
}  // namespace platform
