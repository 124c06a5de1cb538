// WindowHost: plays the World in the desktop window. Each frame it takes SDL's events into the
// engine's Input (InputMapper), keeps the engine's Screen at the window's pixel size, steps the
// World, draws the scene (SceneRenderer) and the interface (UiPainter) into the FrameTarget and
// shows it. Frames run at 60 a second: scripted runs step exactly 1/60 s of game time, like
// headless runs; play by hand steps the real time that passed. F12 writes a timestamped PNG
// into the data folder. Sound goes through SDL audio when there is a device. The edges are
// smoothed as WindowSmoothing affords.
//
// With DINOROAM_FRAME_LOG set to a file name, the time each frame took (events, World step,
// drawing and presenting, in milliseconds), its samples per pixel, the share of the avatar
// hidden and its smoothing are written there as CSV when the host closes; the frame-time benchmark
// and the avatar-view test read it. With DINOROAM_AVATAR_VIEW_ONLY=1 the window draws only
// what the avatar's measure needs, as fast as it can: the scene within the avatar's box on
// screen, no interface, no smoothing, scripted frames not held to real time (the avatar-view
// test, which walks minutes of play on a software renderer). Main thread only.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "client/frame_pacer.h"
#include "client/frame_target.h"
#include "client/input_mapper.h"
#include "client/scene_renderer.h"
#include "client/sdl_audio_device.h"
#include "client/ui_painter.h"
#include "client/window.h"
#include "client/window_smoothing.h"
#include "engine/input.h"

namespace engine {
class World;
}

namespace client {

struct FrameRecord {
    double t = 0;     // game seconds at the end of the frame
    double ms = 0;    // real time the frame took
    int samples = 0;  // multisamples a pixel it was drawn with
    Smoothing smoothing = Smoothing::None;
    SceneFrameStats scene;
};

class WindowHost {
  public:
    static engine::Result<std::unique_ptr<WindowHost>> open(engine::World& world,
                                                            const WindowOptions& window,
                                                            std::filesystem::path data_folder);
    ~WindowHost();
    WindowHost(const WindowHost&) = delete;
    WindowHost& operator=(const WindowHost&) = delete;

    // One frame of 1/60 s game time, paced to real time. False once the window was closed.
    bool fixed_frame();
    // One frame of the real time since the previous one. False once the window was closed.
    bool real_time_frame();

    // The picture last shown, as a PNG.
    engine::Status save_screenshot(const std::filesystem::path& file);
    // Draws the World as it stands now into the picture (not yet shown) and returns it, top row
    // first, opaque; an error when the window cannot draw.
    engine::Result<engine::Picture> grab_frame();
    bool any_screenshot_failed() const { return screenshot_failed_; }

  private:
    WindowHost(engine::World& world, std::filesystem::path data_folder, SmoothingMode smoothing,
               bool avatar_view_only);
    bool frame(float dt);
    void take_events();
    void draw();
    bool draw_picture();  // false when the window cannot draw
    void write_frame_log() const;

    engine::World& world_;
    std::filesystem::path data_folder_;
    std::unique_ptr<Window> window_;
    std::unique_ptr<SceneRenderer> scene_;
    std::unique_ptr<UiPainter> ui_;
    std::unique_ptr<SdlAudioDevice> audio_;
    FrameTarget target_;
    InputMapper input_;
    FramePacer pacer_;
    WindowSmoothing smoothing_;
    bool closing_ = false;
    bool screenshot_failed_ = false;
    bool draw_failed_ = false;
    bool avatar_view_only_ = false;
    std::vector<FrameRecord> frames_;
    std::optional<std::filesystem::path> frame_log_;
};

}  // namespace client
