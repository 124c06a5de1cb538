// FigureSketch: collects a figure's painted parts into its mesh groups and its touch zones, all in
// the builder's modelling units and in figure space, and finishes them into a FigureModel at
// the figure's real size (each group's mesh moved around its pivot). Used by the dinosaur and the
// player builders; pure data, any thread.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "game/content/models/figure_model.h"
#include "game/content/models/paint.h"

namespace game::models {

class FigureSketch {
  public:
    // Where the group turns (the body's pivot is the figure's origin unless set).
    void set_pivot(const std::string& group, engine::Vec3 pivot);
    // Paints the part and merges it into the group's mesh.
    void add(const std::string& group, engine::Mesh part, const Painter& painter);
    // A touch zone placed in figure space; it moves with `zone.group`.
    void add_zone(TouchZone zone);

    // The model at `metres_per_unit`, groups in the order they were first used.
    FigureModel finish(float metres_per_unit, const MotionStyle& motion,
                       engine::Rgba8 accent) const;

  private:
    struct Group {
        engine::Vec3 pivot{0, 0, 0};
        engine::Mesh mesh;
    };
    Group& group(const std::string& name);

    std::vector<std::string> order_;
    std::map<std::string, Group> groups_;
    std::vector<TouchZone> zones_;
};

}  // namespace game::models
