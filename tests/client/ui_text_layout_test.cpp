// Labels broken into lines that fit their box and placed by their alignment.
#include <gtest/gtest.h>

#include <cfloat>

#include "client/ui_painter.h"
#include "client/ui_text_layout.h"

namespace {

using engine::TextAlignment;

class TextLayoutTest : public ::testing::Test {
  protected:
    // The context must exist before the fonts are touched. Fetching the texture data makes ImGui
    // build the atlas, without which the font has no glyph sizes to measure; the returned pixels
    // are not needed.
    TextLayoutTest() {
        ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        font = io.Fonts->AddFontFromFileTTF(client::kUiFontPath, 32);
        if (!font) font = io.Fonts->AddFontDefault();
        unsigned char* pixels;
        int w, h;
        io.Fonts->GetTexDataAsAlpha8(&pixels, &w, &h);
    }
    // Destroys the font atlas along with the context, so `font` is not usable afterwards.
    ~TextLayoutTest() override { ImGui::DestroyContext(); }

    // Measures one unwrapped line at the same size of 20 the layouts use. Expectations built on it
    // hold for whichever font was loaded.
    float width(std::string_view s) const {
        return font->CalcTextSizeA(20, FLT_MAX, 0, s.data(), s.data() + s.size()).x;
    }

    ImFont* font = nullptr;
};

TEST_F(TextLayoutTest, LongTextWrapsAtSpacesInsideTheBox) {
    const std::string text = "walk the real world and collect twenty eight kinds of dinosaurs";
    auto lines =
        client::layout_text(*font, 20, text, {10, 10}, {150, 200}, TextAlignment::UpperLeft);
    ASSERT_GT(lines.size(), 2u);
    std::string joined;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_LE(width(lines[i].text), 150.5f) << lines[i].text;
        EXPECT_NE(lines[i].text.front(), ' ');
        EXPECT_NE(lines[i].text.back(), ' ');
        EXPECT_FLOAT_EQ(lines[i].position.x, 10);
        EXPECT_FLOAT_EQ(lines[i].position.y, 10 + 20.0f * float(i));
        // One space put back per break must rebuild the text exactly, which shows that a break
        // drops just the space it replaces and no word is lost or repeated.
        joined += (i ? " " : "") + std::string(lines[i].text);
    }
    EXPECT_EQ(joined, text);
}

TEST_F(TextLayoutTest, AlignmentPlacesTheBlockInTheBox) {
    struct Case {
        TextAlignment alignment;
        float x_share, y_share;  // of the free space left and above
    } cases[] = {
        {TextAlignment::UpperLeft, 0, 0},     {TextAlignment::MiddleCenter, 0.5f, 0.5f},
        {TextAlignment::LowerRight, 1, 1},    {TextAlignment::UpperRight, 1, 0},
        {TextAlignment::MiddleLeft, 0, 0.5f}, {TextAlignment::LowerCenter, 0.5f, 1},
    };
    for (const auto& c : cases) {
        auto lines = client::layout_text(*font, 20, "OK\nCancel", {0, 0}, {300, 100}, c.alignment);
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[1].text, "Cancel");
        // Two lines of 20 leave 60 of the 100 pixels free, so the block starts at 0, 30 or 60.
        // Horizontally each line is placed by its own width, hence the check on "Cancel" alone.
        EXPECT_NEAR(lines[0].position.y, (100 - 40) * c.y_share, 1e-3);
        EXPECT_NEAR(lines[1].position.x, (300 - width("Cancel")) * c.x_share, 1e-3);
    }
}

TEST_F(TextLayoutTest, EmptyLinesStayAndAWordWiderThanTheBoxStillShows) {
    auto lines =
        client::layout_text(*font, 20, "a\n\nb", {0, 0}, {100, 100}, TextAlignment::UpperLeft);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_TRUE(lines[1].text.empty());

    // With no space to break at and only 5 pixels of width, the word may be split anywhere, but
    // its pieces must join up again with nothing missing.
    auto narrow =
        client::layout_text(*font, 20, "Tyrannosaurus", {0, 0}, {5, 100}, TextAlignment::UpperLeft);
    std::string all;
    for (const auto& l : narrow) all += l.text;
    EXPECT_EQ(all, "Tyrannosaurus");
}

}  // namespace
