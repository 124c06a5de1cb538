// ScriptContext: what a running script command works with: the World, and frames run at the
// script's fixed 60 Hz step through the host's frame function (the headless loop, or the window
// that also draws). Commands run on the main thread between frames.
#pragma once

#include <cstdint>
#include <functional>

namespace engine {

class World;

// Runs one frame of 1/60 s; false once the host is closing (its window was closed).
using FrameStep = std::function<bool()>;

class ScriptContext {
  public:
    static constexpr int kFrameRate = 60;
    static constexpr float kFrameStep = 1.0f / kFrameRate;

    ScriptContext(World& world, FrameStep frame);

    World& world() const { return world_; }
    int line() const { return line_; }  // the script line being run
    void set_line(int line) { line_ = line; }

    // Runs `count` frames. False (and no more frames) once the run has stopped.
    bool run_frames(std::int64_t count);
    // Runs the frames of `seconds` of game time, rounded to whole frames.
    bool run_seconds(double seconds);
    static std::int64_t frames_for(double seconds);

    void quit() { quit_ = true; }
    bool quit_requested() const { return quit_; }
    bool host_closed() const { return host_closed_; }
    bool stopped() const { return quit_ || host_closed_; }
    std::int64_t frames_run() const { return frames_run_; }

  private:
    World& world_;
    FrameStep frame_;
    int line_ = 0;
    bool quit_ = false;
    bool host_closed_ = false;
    std::int64_t frames_run_ = 0;
};

}  // namespace engine
