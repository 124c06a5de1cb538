// SkyManager: the map scene's time of day. When the scene starts it reads the local hour once
// and picks one of five looks (night, dusk, morning/evening, day, noon): the tint of the map's
// shade, the fog colour, the sky material, and how strong the daylight and the ambient light
// are (the map darkens at night). It does not follow the clock afterwards.
// Main thread: start() in the first tick of the scene.
#pragma once

#include <memory>
#include <vector>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/render/color.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"

namespace game {

class SkyManager : public engine::Component {
  public:
    // Scene data, five entries each, from night (0) to noon (4).
    std::vector<std::shared_ptr<engine::Material>> SkyMaterials;
    std::vector<engine::Color> BlackColors;  // "_TintColor" of BlackRender's material
    std::vector<engine::Color> FogColors;
    std::vector<float> Daylight;               // RenderSettings::daylight
    std::vector<engine::Color> AmbientColors;  // RenderSettings::ambient_light
    engine::Ref<engine::MeshRenderer> BlackRender;

    // The look for a local hour 0-23: 22-2 night 0, 3-4 and 20-21 dusk 1, 5-7 and 17-19 2,
    // 8-9 and 14-16 3, 10-13 noon 4.
    static int LookForHour(int hour);

    void ChangeSkybox(std::shared_ptr<engine::Material> newSkybox);  // the scene's sky material

    void start() override;
};

}  // namespace game
