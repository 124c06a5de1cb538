// ScriptContext: what a running script command works with: the World, and frames run at the
// script's fixed 60 Hz step through the host's frame function (the headless loop, or the window
// that also draws). Script screen points are those of a 1080 x 1920 portrait screen, origin at
// the bottom left, whatever the size of the World's screen, so one script taps the same spot
// headless and in a window. Commands run on the main thread between frames.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/math.h"

namespace engine {

class World;

// Runs one frame of 1/60 s; false once the host is closing (its window was closed).
using FrameStep = std::function<bool()>;

class ScriptContext {
  public:
    static constexpr int kFrameRate = 60;
    static constexpr float kFrameStep = 1.0f / kFrameRate;
    static constexpr float kScriptWidth = 1080;  // the screen scripts are written for
    static constexpr float kScriptHeight = 1920;

    ScriptContext(World& world, FrameStep frame);

    World& world() const { return world_; }
    int line() const { return line_; }  // the script line being run
    void set_line(int line) { line_ = line; }

    // Runs `count` frames. False (and no more frames) once the run has stopped.
    bool run_frames(std::int64_t count);
    // Runs the frames of `seconds` of game time, rounded to whole frames.
    bool run_seconds(double seconds);
    static std::int64_t frames_for(double seconds);

    // The World's screen pixel under a point of the script's 1080 x 1920 screen.
    Vec2 screen_point(Vec2 script_point) const;

    // Ends the run as failed: the reason is logged as an error and no more frames run.
    void fail(const std::string& reason);
    bool failed() const { return failed_; }

    void quit() { quit_ = true; }
    bool quit_requested() const { return quit_; }
    bool host_closed() const { return host_closed_; }
    bool stopped() const { return quit_ || host_closed_ || failed_; }
    std::int64_t frames_run() const { return frames_run_; }

  private:
    World& world_;
    FrameStep frame_;
    int line_ = 0;
    bool quit_ = false;
    bool host_closed_ = false;
    bool failed_ = false;
    std::int64_t frames_run_ = 0;
};

}  // namespace engine
