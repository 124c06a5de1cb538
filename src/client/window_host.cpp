/*
 * Runs the window's frames. Both public frame calls end in frame(), which takes events, updates
 * the input, steps the World, draws, and then records the time spent, which may change the
 * smoothing of the next picture. Drawing is split from showing, so that a photo can render the
 * current World without a swap. open() creates the window first because the renderer and the
 * painter work in its context.
 */
#include "client/window_host.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "client/screenshot.h"
#include "engine/log.h"
#include "engine/script/script_context.h"
#include "engine/world.h"

namespace client {

// Avatar-only runs override the smoothing setting; with the mode None, frame times never change it
// either.
WindowHost::WindowHost(engine::World& world, std::filesystem::path data_folder,
                       SmoothingMode smoothing, bool avatar_view_only)
    : world_(world),
      data_folder_(std::move(data_folder)),
      input_(world.input()),
      smoothing_(avatar_view_only ? SmoothingMode::None : smoothing),
      avatar_view_only_(avatar_view_only) {}

engine::Result<std::unique_ptr<WindowHost>> WindowHost::open(engine::World& world,
                                                             const WindowOptions& options,
                                                             std::filesystem::path data_folder) {
    const char* view_only = std::getenv("DINOROAM_AVATAR_VIEW_ONLY");
    // Only the exact value "1" turns the mode on. The null test comes first because a std::string
    // cannot be built from a null pointer.
    std::unique_ptr<WindowHost> host(new WindowHost(world, std::move(data_folder),
                                                    options.smoothing,
                                                    view_only && std::string(view_only) == "1"));
    auto window = Window::open(options);
    // An early return here or below destroys the half-built host; its frame log is not set yet, so
    // no file is written.
    if (!window) return engine::make_error(window.error());
    host->window_ = std::move(window).value();
    auto scene = SceneRenderer::create();
    if (!scene) return engine::make_error(scene.error());
    host->scene_ = std::move(scene).value();
    host->scene_->set_avatar_box_only(host->avatar_view_only_);
    auto ui = UiPainter::create(host->window_->sdl(), host->window_->gl_context());
    if (!ui) return engine::make_error(ui.error());
    host->ui_ = std::move(ui).value();
    host->audio_ = install_sdl_audio(world);
    // A variable that is set but empty counts as unset.
    if (const char* log = std::getenv("DINOROAM_FRAME_LOG"); log && *log) host->frame_log_ = log;
    host->take_events();  // the window's first size, before the World's first frame
    return host;
}

// The GL objects (target, painter, renderer) are members declared after the window, so they
// go while its context still exists.
WindowHost::~WindowHost() {
    if (frame_log_) write_frame_log();
}

bool WindowHost::fixed_frame() {
    // Without the wait, avatar-only runs go as fast as the machine allows, while game time still
    // moves by the same fixed step.
    if (!avatar_view_only_) pacer_.wait();
    return frame(engine::ScriptContext::kFrameStep);
}

bool WindowHost::real_time_frame() {
    pacer_.wait();
    return frame(pacer_.real_time_step());
}

void WindowHost::take_events() {
    SDL_Event event;
    // The whole queue is drained, even past a quit, and the sizes are read afterwards, so a resize
    // in this batch already counts for this frame.
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT) closing_ = true;
        input_.handle(event);
    }
    int ww = 0, wh = 0, pw = 0, ph = 0;
    window_->size(ww, wh);
    window_->pixel_size(pw, ph);
    input_.set_sizes(ww, wh, pw, ph);
    engine::Screen& screen = world_.screen();
    // A window without a drawable area keeps the Screen's last size, so the World does not see a
    // screen of zero width or height.
    if (pw > 0 && ph > 0 && (screen.width != pw || screen.height != ph)) screen.resize(pw, ph);
}

bool WindowHost::frame(float dt) {
    // Taken after the pacer's wait, so the record holds working time only: 5 ms of work in a 16.7
    // ms frame counts as about 5. Waiting time would make every frame look slow to the smoothing.
    const auto started = std::chrono::steady_clock::now();
    take_events();
    // A closing frame ends before the World steps, and leaves no record.
    if (closing_) return false;
    input_.update();
    world_.step(dt);
    draw();
    // Checked after draw(), so the file shows the frame this key press belongs to. Writing it adds
    // to the frame's measured time.
    if (world_.input().key_down("f12")) {
        auto file = screenshot_name(data_folder_, world_.clock().local_now());
        if (auto saved = save_screenshot(file); !saved) engine::Log::error(saved.error());
    }
    FrameRecord record;
    record.t = world_.time().time;
    record.ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started)
            .count();
    record.samples = target_.samples();
    record.smoothing = target_.smoothing();
    record.scene = scene_->stats();
    frames_.push_back(record);
    // Judged after the record is filled in, so the log keeps the smoothing this frame was drawn
    // with; a change reaches the target at the next bind.
    if (smoothing_.frame_took(record.ms)) {
        char median[32];
        std::snprintf(median, sizeof median, "%.1f", smoothing_.last_median_ms());
        engine::Log::info(std::string("Frames take ") + median + " ms: the window smooths with " +
                          smoothing_name(smoothing_.smoothing()) + " from now on");
    }
    return !closing_;
}

void WindowHost::draw() {
    // Only a finished picture is swapped in.
    if (draw_picture()) window_->swap();
}

bool WindowHost::draw_picture() {
    const engine::Screen& screen = world_.screen();
    if (auto bound = target_.bind(screen.width, screen.height, smoothing_.smoothing()); !bound) {
        if (!draw_failed_) engine::Log::error("The window cannot draw: " + bound.error());
        draw_failed_ = true;  // said once, not sixty times a second
        return false;
    }
    if (draw_failed_) engine::Log::info("The window draws again");
    draw_failed_ = false;
    // Built before the scene is drawn, because the renderer is told which rows the interface
    // covers; the same list is painted afterwards, so the two agree.
    const std::vector<UiShape> interface = build_ui_draw_list(world_);
    scene_->render(world_, screen.width, screen.height,
                   covered_rows(interface, screen.width, screen.height));
    target_.end_scene();
    if (!avatar_view_only_) ui_->paint(interface, screen.width, screen.height);
    target_.present_to_window();
    return true;
}

engine::Result<engine::Picture> WindowHost::grab_frame() {
    // Neither steps the World nor swaps: the picture shows the World's present state, while the
    // window keeps its old one until the next swap.
    if (!draw_picture()) return engine::make_error("the window cannot draw");
    return target_.read();
}

engine::Status WindowHost::save_screenshot(const std::filesystem::path& file) {
    // Read from the target rather than the window, whose back buffer is undefined after a swap.
    engine::Status written = write_png(file, target_.read());
    if (written) {
        engine::Log::info("Screenshot written to " + file.string());
    } else {
        // Stays set for the host's life, so one failure among many screenshots is still reported
        // at the end.
        screenshot_failed_ = true;
    }
    return written;
}

// Needs `frame_log_` to hold a path; the destructor checks that before calling.
void WindowHost::write_frame_log() const {
    std::ofstream out(*frame_log_);
    out << "frame,t,ms,cameras,drawn,uploads,deferred,samples,avatar_hidden,smoothing\n";
    for (std::size_t i = 0; i < frames_.size(); ++i) {
        const FrameRecord& f = frames_[i];
        out << i << ',' << f.t << ',' << f.ms << ',' << f.scene.cameras << ',' << f.scene.drawn
            << ',' << f.scene.uploads << ',' << f.scene.deferred << ',' << f.samples << ','
            << f.scene.avatar_hidden << ',' << smoothing_name(f.smoothing) << '\n';
    }
    // A file that would not open leaves the stream failed and turns the writes into no-ops, so one
    // test at the end catches it.
    if (!out) engine::Log::warning("Frame log " + frame_log_->string() + " could not be written");
}

}  // namespace client
