/*
 * Gathers painted parts by group name and converts the whole figure to metres in one pass. Parts,
 * pivots and zones stay in figure space until finish(), so set_pivot() may come before or after
 * add(). finish() is const and builds new meshes, so one sketch can be finished again at another
 * size.
 */
#include "game/content/models/figure_sketch.h"

#include <glm/gtc/matrix_transform.hpp>

namespace game::models {

using engine::Vec3;

FigureSketch::Group& FigureSketch::group(const std::string& name) {
    auto [it, added] = groups_.try_emplace(name);
    if (added) order_.push_back(name);
    return it->second;
}

void FigureSketch::set_pivot(const std::string& name, Vec3 pivot) {
    group(name).pivot = pivot;
}

void FigureSketch::add(const std::string& name, engine::Mesh part, const Painter& painter) {
    paint(part, painter);
    group(name).mesh.append(part);
}

void FigureSketch::add_zone(TouchZone zone) {
    zones_.push_back(std::move(zone));
}

FigureModel FigureSketch::finish(float metres_per_unit, const MotionStyle& motion,
                                 engine::Rgba8 accent) const {
    const float s = metres_per_unit;
    FigureModel model;
    model.motion = motion;
    model.accent = accent;
    bool have_bounds = false;
    for (const auto& name : order_) {
        const Group& g = groups_.at(name);
        auto mesh = std::make_shared<engine::Mesh>();
        // The pivot moves to the origin first, then the scale applies: with pivot y 2 and s 0.5, a
        // corner at y 3 lands at 0.5, and adding the scaled pivot 1 gives 1.5, its place in the
        // figure.
        mesh->append(g.mesh, glm::scale(engine::Mat4(1), Vec3(s)) *
                                 glm::translate(engine::Mat4(1), -g.pivot));
        const Vec3 pivot = g.pivot * s;
        if (const auto& b = mesh->bounds()) {
            engine::Bounds placed{b->min + pivot, b->max + pivot};
            if (have_bounds)
                model.bounds.encapsulate(placed);
            else
                model.bounds = placed;
            have_bounds = true;
        }
        model.groups.push_back({name, pivot, std::move(mesh)});
    }
    for (TouchZone zone : zones_) {
        auto it = groups_.find(zone.group);
        // A zone whose group was never used has no pivot to subtract and is only scaled.
        Vec3 pivot = it == groups_.end() ? Vec3(0) : it->second.pivot;
        zone.center = (zone.center - pivot) * s;
        zone.size *= s;
        zone.radius *= s;
        zone.height *= s;
        model.zones.push_back(std::move(zone));
    }
    return model;
}

}  // namespace game::models
