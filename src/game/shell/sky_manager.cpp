/*
 * Sets the scene's look once, in start(): the local hour becomes a look index from 0 to 4, and
 * that one index reads each list. A value that is found goes to the shared RenderSettings or, for
 * the tint, to BlackRender's material. A list too short for the index leaves its own target
 * unchanged without stopping the others.
 */
#include "game/shell/sky_manager.h"

#include <string>

#include "engine/log.h"
#include "engine/render/render_settings.h"
#include "engine/world.h"

namespace game {

namespace {

// A scene with a short array keeps the default for that part of the look, and says so.
template <typename T>
const T* entry(const std::vector<T>& list, int index, const char* field) {
    // The pointer leads into the caller's list, so it is good only until that list changes.
    if (index < static_cast<int>(list.size())) return &list[index];
    engine::Log::warning(std::string("SkyManager: ") + field + " has " +
                         std::to_string(list.size()) + " entries, look " + std::to_string(index) +
                         " needs " + std::to_string(index + 1) + "; left as it was");
    return nullptr;
}

}  // namespace

int SkyManager::LookForHour(int hour) {
    static constexpr int kByHour[24] = {0, 0, 0, 1, 1, 2, 2, 2, 3, 3, 4, 4,
                                        4, 4, 3, 3, 3, 2, 2, 2, 1, 1, 0, 0};
    // The second remainder brings negative hours into range: -1 becomes 23, and 25 becomes 1.
    return kByHour[((hour % 24) + 24) % 24];
}

void SkyManager::ChangeSkybox(std::shared_ptr<engine::Material> newSkybox) {
    world().service<engine::RenderSettings>().skybox = std::move(newSkybox);
}

void SkyManager::start() {
    const int look = LookForHour(world().clock().local_now().hour);
    if (const auto* tint = entry(BlackColors, look, "BlackColors")) {
        if (BlackRender)
            BlackRender->material().set_color("_TintColor", *tint);
        else
            engine::Log::warning("SkyManager: BlackRender is not set; the map keeps its tint");
    }
    if (const auto* fog = entry(FogColors, look, "FogColors"))
        world().service<engine::RenderSettings>().fog_color = *fog;
    if (const auto* sky = entry(SkyMaterials, look, "SkyMaterials")) ChangeSkybox(*sky);
    // Light is optional: a scene without it keeps the engine's midday light.
    auto& settings = world().service<engine::RenderSettings>();
    // An empty list skips entry() and therefore its warning; a list with one to four entries can
    // still warn.
    if (!Daylight.empty())
        if (const auto* day = entry(Daylight, look, "Daylight")) settings.daylight = *day;
    if (!AmbientColors.empty())
        if (const auto* ambient = entry(AmbientColors, look, "AmbientColors"))
            settings.ambient_light = *ambient;
}

}  // namespace game
