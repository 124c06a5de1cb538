// Window: the game's SDL2 window with an OpenGL 3.3 core context (functions through libepoxy).
// Portrait 480 x 800 by default, like the phone the game was made for; resizable, and any
// shape, landscape too, works. Owns SDL's video and event subsystems for its life.
// Main thread only.
#pragma once

#include <memory>
#include <string>

#include "client/window_smoothing.h"
#include "engine/result.h"

struct SDL_Window;

namespace client {

struct WindowOptions {
    std::string title = "Dinoroam";
    int width = 480;  // SDL window units
    int height = 800;
    SmoothingMode smoothing = SmoothingMode::Auto;  // the "window_smoothing" setting
};

class Window {
  public:
    static engine::Result<std::unique_ptr<Window>> open(const WindowOptions& options);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    SDL_Window* sdl() const { return window_; }
    void* gl_context() const { return context_; }
    void size(int& width, int& height) const;        // SDL window units
    void pixel_size(int& width, int& height) const;  // the drawable, in pixels
    void swap() const;

  private:
    Window() = default;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
};

}  // namespace client
