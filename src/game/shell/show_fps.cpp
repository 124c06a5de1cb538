#include "game/shell/show_fps.h"

#include <charconv>

#include "engine/world.h"

namespace game {

namespace {

// The shortest text that reads back as the same float ("60", "19.999998").
std::string shortest_text(float value) {
    char buffer[32];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return error == std::errc() ? std::string(buffer, end) : std::string();
}

}  // namespace

void ShowFPS::start() {
    timeleft = updateInterval;
}

void ShowFPS::update() {
    const engine::Time& time = world().time();
    // A frame of the paused game has no length to measure; counting it would divide by zero.
    if (time.delta_time <= 0) return;
    timeleft -= time.delta_time;
    accum += time.time_scale / time.delta_time;
    ++frames;
    if (timeleft <= 0) show_reading();
}

void ShowFPS::show_reading() {
    fps = accum / frames;
    format = shortest_text(fps);
    if (engine::Text* label = FPSLabel.get()) {
        label->text = format;
        const engine::Color band = fps < 10 ? red : fps < 30 ? yellow : green;
        if (!(label->color == band)) label->color = band;
    }
    accum = 0;
    frames = 0;
    timeleft = updateInterval;
}

}  // namespace game
