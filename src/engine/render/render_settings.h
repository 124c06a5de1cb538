// RenderSettings: the look of the active scene that is not tied to one camera: fog, ambient
// light and the sky. A World service; the scene manager puts it back to these defaults whenever
// a scene becomes active, and scene content (the time-of-day sky) changes it on start. The
// client reads it each frame. Main thread only.
#pragma once

#include <memory>

#include "engine/render/color.h"
#include "engine/render/material.h"

namespace engine {

class World;

enum class FogMode { Linear, Exponential, ExponentialSquared };

struct RenderSettings {
    RenderSettings() = default;
    explicit RenderSettings(World&) {}

    bool fog = false;
    FogMode fog_mode = FogMode::ExponentialSquared;
    Color fog_color{0.5f, 0.5f, 0.5f, 1};
    float fog_density = 0.01f;  // the exponential modes
    float fog_start = 0;        // linear mode, distance from the camera
    float fog_end = 300;
    Color ambient_light{0.21f, 0.23f, 0.26f, 1};
    float daylight = 1;  // the sun's and the sky's light, a share of their midday strength
    std::shared_ptr<Material> skybox;  // none: cameras clearing to the sky use their background

    void reset() { *this = RenderSettings(); }
};

}  // namespace engine
