/*
 * Turns a list of UI shapes into ImGui draw commands and renders them through its OpenGL backend.
 * `create` sets up the ImGui context, the fonts and the two backends, and the destructor undoes
 * whatever part of that succeeded. Each `paint` call is one complete ImGui frame: shapes go in
 * list order to the box, picture or label function, which flips the bottom-left coordinates to
 * ImGui's top-left ones. The order of shapes in the list is therefore what decides which one
 * covers another.
 */
#include "client/ui_painter.h"

#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>

#include <algorithm>
#include <cstdint>
#include <fstream>

#include "client/ui_fill_shape.h"
#include "client/ui_text_layout.h"
#include "engine/log.h"
#include "engine/ui/raw_image.h"

namespace client {
namespace {

// Keep these ascending: `font_for` takes the first one that is large enough.
constexpr float kFontSizes[] = {16, 32, 64};
constexpr float kSpriteCornerShare =
    0.18f;  // corner radius of a sprite stand-in, of its short side

// Latin, Latin-1 and Latin Extended-A, general punctuation, arrows.
const ImWchar kGlyphRanges[] = {0x0020, 0x017F, 0x2000, 0x206F, 0x2190, 0x21FF, 0};

ImU32 to_imgui(const engine::Color& c) {
    engine::Rgba8 b = c.to_rgba8();
    return IM_COL32(b.r, b.g, b.b, b.a);
}

// Screen pixels with the origin bottom left to ImGui's top-left origin.
ImVec2 flip(engine::Vec2 p, float height) {
    return {p.x, height - p.y};
}
// The upper edge of the rectangle is its `y` plus its height. On a screen 720 high, a box at y 100
// with height 50 runs from 570 down to 620 in ImGui's terms.
ImVec2 top_left(const engine::Rect& r, float height) {
    return {r.x, height - (r.y + r.height)};
}
ImVec2 bottom_right(const engine::Rect& r, float height) {
    return {r.x + r.width, height - r.y};
}

// Tested before the font is loaded, because ImGui asserts on a font file it cannot open.
bool readable(const char* path) {
    return std::ifstream(path, std::ios::binary).good();
}

}  // namespace

engine::Result<std::unique_ptr<UiPainter>> UiPainter::create(SDL_Window* window, void* gl_context) {
    IMGUI_CHECKVERSION();
    // The painter exists before the context, so an early return below destroys it and its
    // destructor cleans up. The backend flags tell it which backends were started.
    std::unique_ptr<UiPainter> painter(new UiPainter());
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // the interface is the game's; ImGui keeps no settings
    io.LogFilename = nullptr;
    io.ConfigFlags |= ImGuiConfigFlags_NoMouseCursorChange;

    if (readable(kUiFontPath)) {
        ImFontConfig config;
        config.OversampleH = 2;
        for (float size : kFontSizes)
            if (ImFont* font =
                    io.Fonts->AddFontFromFileTTF(kUiFontPath, size, &config, kGlyphRanges))
                painter->fonts_.push_back(font);
    }
    // At least one font is always present after this, which `font_for` relies on when it falls
    // back to the last one.
    if (painter->fonts_.empty()) {
        engine::Log::warning(std::string("Interface font ") + kUiFontPath +
                             " is missing; labels use the built-in font");
        painter->fonts_.push_back(io.Fonts->AddFontDefault());
    }
    painter->sdl_backend_ = ImGui_ImplSDL2_InitForOpenGL(window, gl_context);
    if (!painter->sdl_backend_) return engine::make_error("ImGui SDL backend did not start");
    painter->gl_backend_ = ImGui_ImplOpenGL3_Init("#version 330 core");
    if (!painter->gl_backend_) return engine::make_error("ImGui OpenGL backend did not start");
    return painter;
}

UiPainter::~UiPainter() {
    // Backends go in the reverse order of their start and before the context, which holds their
    // state.
    if (gl_backend_) ImGui_ImplOpenGL3_Shutdown();
    if (sdl_backend_) ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
}

// Prefers shrinking a larger font to enlarging a smaller one, as that stays sharper. With all
// three sizes loaded, 20 pixels uses the 32 font; 80 is beyond them all and enlarges the 64 one.
const ImFont* UiPainter::font_for(float pixels) const {
    for (const ImFont* font : fonts_)
        if (font->FontSize >= pixels) return font;
    return fonts_.back();
}

void UiPainter::paint(engine::World& world, int width, int height) {
    paint(build_ui_draw_list(world), width, height);
}

void UiPainter::paint(const std::vector<UiShape>& shapes, int width, int height) {
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGuiIO& io = ImGui::GetIO();
    // The SDL backend has just filled these two fields from the window, so they must be
    // overwritten after its NewFrame and before ImGui's own.
    io.DisplaySize = ImVec2(float(width), float(height));  // the model's rectangles are pixels
    io.DisplayFramebufferScale = ImVec2(1, 1);
    ImGui::NewFrame();

    pictures_.begin_frame();
    // The background list needs no ImGui window to draw into.
    ImDrawList& list = *ImGui::GetBackgroundDrawList();
    const float h = float(height);
    for (const UiShape& shape : shapes) {
        switch (shape.kind) {
            case UiShape::Kind::Box:
                draw_box(list, shape, h);
                break;
            case UiShape::Kind::Picture:
                draw_picture(list, shape, h);
                break;
            case UiShape::Kind::Label:
                draw_label(list, shape, h);
                break;
        }
    }
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    // The draw data refers to textures by name until it has been rendered, so the picture frame is
    // closed only after that.
    pictures_.end_frame();
}

void UiPainter::draw_box(ImDrawList& list, const UiShape& shape, float height) const {
    const ImU32 color = to_imgui(shape.color);
    if ((color >> IM_COL32_A_SHIFT) == 0) return;
    if (shape.filled && shape.fill_method == engine::FillMethod::Radial) {
        auto fan =
            radial_fill_fan(shape.rect, shape.fill_origin, shape.fill_clockwise, shape.fill_amount);
        // A fill of 0 yields only the centre point, which makes no triangle.
        if (fan.size() < 3) return;
        // ImGui multiplies vertex colour by its font texture; pointing at a white pixel leaves the
        // plain colour.
        const ImVec2 uv = ImGui::GetFontTexUvWhitePixel();
        const int triangles = int(fan.size()) - 2;
        // The reserved counts must match what is written below: each PrimVtx adds one index and
        // one vertex. A quarter fill from the top has 4 fan points, so 2 triangles and 6 of each.
        list.PrimReserve(triangles * 3, triangles * 3);
        for (int i = 0; i < triangles; ++i) {
            list.PrimVtx(flip(fan[0], height), uv, color);
            list.PrimVtx(flip(fan[i + 1], height), uv, color);
            list.PrimVtx(flip(fan[i + 2], height), uv, color);
        }
        return;
    }
    engine::Rect rect = shape.filled ? linear_fill_rect(shape.rect, shape.fill_method,
                                                        shape.fill_origin, shape.fill_amount)
                                     : shape.rect;
    // The radius comes from the full rectangle, not the filled strip, so it does not shrink
    // directly with the fill amount. A 100 x 40 sprite asks for 7.2 pixels.
    float rounding =
        shape.rounded ? kSpriteCornerShare * std::min(shape.rect.width, shape.rect.height) : 0;
    list.AddRectFilled(top_left(rect, height), bottom_right(rect, height), color, rounding);
}

void UiPainter::draw_picture(ImDrawList& list, const UiShape& shape, float height) {
    unsigned texture = pictures_.texture_for(*shape.picture);
    if (!texture) return;
    // uv_rect counts v from the bottom; the texture's v = 0 is the picture's top row.
    const engine::Rect& uv = shape.picture->uv_rect;
    // Flipping v swaps the edges: a `uv_rect` with y 0 and height 0.5, the picture's lower half,
    // becomes v 0.5 at the top and 1 at the bottom.
    list.AddImage(reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(texture)),
                  top_left(shape.rect, height), bottom_right(shape.rect, height),
                  ImVec2(uv.x, 1 - (uv.y + uv.height)), ImVec2(uv.x + uv.width, 1 - uv.y),
                  to_imgui(shape.color));
}

void UiPainter::draw_label(ImDrawList& list, const UiShape& shape, float height) const {
    const ImFont* font = font_for(shape.font_pixels);
    const ImU32 color = to_imgui(shape.color);
    ImVec2 origin = top_left(shape.rect, height);
    ImVec2 size{shape.rect.width, shape.rect.height};
    // The lines are views into `shape.text`, not null-terminated strings, so both ends are passed
    // to ImGui.
    for (const TextLine& line :
         layout_text(*font, shape.font_pixels, shape.text, origin, size, shape.alignment))
        list.AddText(font, shape.font_pixels, line.position, color, line.text.data(),
                     line.text.data() + line.text.size());
}

}  // namespace client
