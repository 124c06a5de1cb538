#include "engine/script/script_context.h"

#include <cmath>

#include "engine/world.h"

namespace engine {

ScriptContext::ScriptContext(World& world, FrameStep frame)
    : world_(world), frame_(std::move(frame)) {
    if (!frame_) {
        frame_ = [this] {
            world_.step(kFrameStep);
            return true;
        };
    }
}

std::int64_t ScriptContext::frames_for(double seconds) {
    return static_cast<std::int64_t>(std::llround(seconds * kFrameRate));
}

bool ScriptContext::run_frames(std::int64_t count) {
    for (std::int64_t i = 0; i < count && !stopped(); ++i) {
        if (!frame_()) {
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
