/*
 * Runs frames for script commands and keeps the reasons a run can stop. Once quit, a failure or a
 * closing host is recorded, run_frames does nothing more and returns false.
 */
#include "engine/script/script_context.h"

#include <cmath>

#include "engine/log.h"
#include "engine/world.h"

namespace engine {

ScriptContext::ScriptContext(World& world, FrameStep frame)
    : world_(world), frame_(std::move(frame)) {
    if (!frame_) {
        // The default frame steps the World and never reports a closed host. It captures this, so
        // the context must not be copied or moved while it is in use.
        frame_ = [this] {
            world_.step(kFrameStep);
            return true;
        };
    }
}

std::int64_t ScriptContext::frames_for(double seconds) {
    // 1.5 s gives 90 frames; 0.01 s is 0.6 of a frame and rounds to 1; 0.005 s is 0.3 and rounds
    // to 0.
    return static_cast<std::int64_t>(std::llround(seconds * kFrameRate));
}

bool ScriptContext::run_frames(std::int64_t count) {
    for (std::int64_t i = 0; i < count && !stopped(); ++i) {
        if (!frame_()) {
            // The frame that reports the closing is not counted in frames_run_.
            host_closed_ = true;
            break;
        }
        ++frames_run_;
    }
    return !stopped();
}

bool ScriptContext::run_seconds(double seconds) {
    return run_frames(frames_for(seconds));
}

}  // namespace engine

namespace engine {

Vec2 ScriptContext::screen_point(Vec2 script_point) const {
    const Screen& screen = world_.screen();
    // On a 540 x 960 screen the script point (540, 960) becomes pixel (270, 480).
    return script_point *
           Vec2(float(screen.width) / kScriptWidth, float(screen.height) / kScriptHeight);
}

void ScriptContext::fail(const std::string& reason) {
    Log::error("Script line " + std::to_string(line_) + ": " + reason);
    failed_ = true;
}

}  // namespace engine
