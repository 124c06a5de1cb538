/*
 * Brings up SDL's video, the window and its OpenGL context, each step needing the one before, and
 * takes them down in reverse. The Window object exists as soon as the subsystems run, so a later
 * failure in open() only has to return: the destructor undoes whatever was reached. The other
 * methods pass straight through to SDL.
 */
#include "client/window.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include "engine/log.h"

namespace client {

engine::Result<std::unique_ptr<Window>> Window::open(const WindowOptions& options) {
    // The mouse is already a touch of its own; SDL must not add a second one.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        return engine::make_error(std::string("SDL video: ") + SDL_GetError());
    // From here on the destructor balances SDL_InitSubSystem; had that call failed, there would be
    // no object and nothing to quit.
    std::unique_ptr<Window> window(new Window());
    // SDL reads these attributes when it creates the window and the context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    window->window_ = SDL_CreateWindow(
        options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
        options.height, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window->window_) return engine::make_error(std::string("SDL window: ") + SDL_GetError());
    // This also makes the context current, which the version check and the glGetString calls below
    // depend on.
    window->context_ = SDL_GL_CreateContext(window->window_);
    if (!window->context_)
        return engine::make_error(std::string("OpenGL 3.3 core context: ") + SDL_GetError());
    // The version comes as major times 10 plus minor: 33 is 3.3, and 21 is reported as "2.1".
    if (epoxy_gl_version() < 33)
        return engine::make_error("OpenGL 3.3 is needed, the driver offers " +
                                  std::to_string(epoxy_gl_version() / 10) + "." +
                                  std::to_string(epoxy_gl_version() % 10));
    SDL_GL_SetSwapInterval(0);  // the host paces frames itself
    engine::Log::info(std::string("Window open with OpenGL ") +
                      reinterpret_cast<const char*>(glGetString(GL_VERSION)) + " on " +
                      reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    return window;
}

Window::~Window() {
    // The context goes before the window it was made for; either is null when open() failed part
    // way.
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void Window::size(int& width, int& height) const {
    SDL_GetWindowSize(window_, &width, &height);
}

void Window::pixel_size(int& width, int& height) const {
    // On a high-DPI display this can exceed size(): 480 units at a scale of 2 are 960 pixels.
    SDL_GL_GetDrawableSize(window_, &width, &height);
}

void Window::swap() const {
    SDL_GL_SwapWindow(window_);
}

}  // namespace client
