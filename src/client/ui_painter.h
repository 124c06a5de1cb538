// UiPainter: draws the interface model with Dear ImGui's draw lists, at the rectangles the
// model computed (UiDrawList); ImGui only rasterises, it owns no windows or widgets of the
// game, and input never goes through it (buttons are clicked by the engine's UI service from
// the engine's Input). Labels use DejaVu Sans at a few atlas sizes, the nearest one scaled to
// the label's pixel size; without the font file ImGui's built-in font stands in.
// Main thread (GL context), after the scene is drawn, into the bound framebuffer.
#pragma once

#include <memory>
#include <vector>

#include "client/picture_textures.h"
#include "client/ui_draw_list.h"
#include "engine/result.h"

struct SDL_Window;
struct ImDrawList;
struct ImFont;

namespace engine {
class World;
}

namespace client {

inline constexpr const char* kUiFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class UiPainter {
  public:
    static engine::Result<std::unique_ptr<UiPainter>> create(SDL_Window* window, void* gl_context);
    ~UiPainter();
    UiPainter(const UiPainter&) = delete;
    UiPainter& operator=(const UiPainter&) = delete;

    void paint(engine::World& world, int width, int height);
    void paint(const std::vector<UiShape>& shapes, int width, int height);  // a list made already

  private:
    UiPainter() = default;
    const ImFont* font_for(float pixels) const;
    void draw_box(ImDrawList& list, const UiShape& shape, float height) const;
    void draw_picture(ImDrawList& list, const UiShape& shape, float height);
    void draw_label(ImDrawList& list, const UiShape& shape, float height) const;

    std::vector<ImFont*> fonts_;  // ascending size
    PictureTextures pictures_;
    bool sdl_backend_ = false;
    bool gl_backend_ = false;
};

}  // namespace client
