// ModelLibrary: the figures of the 28 dinosaur kinds and the player, each built the first time a
// template asks for it and then shared by every object made from it (`world.service<
// ModelLibrary>()`), with the one vertex-coloured material they are drawn with. Main thread.
#pragma once

#include <array>
#include <memory>
#include <optional>

#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "game/content/dino_kinds.h"
#include "game/content/models/figure_model.h"

namespace engine {
class World;
}

namespace game::models {

class ModelLibrary {
  public:
    explicit ModelLibrary(engine::World&);

    // kind_id must be 0..kDinoKindCount - 1.
    const FigureModel& dino(int kind_id);
    // The ring on the ground around a map dinosaur, in its kind's accent colour.
    const std::shared_ptr<engine::Mesh>& range_mark(int kind_id);
    const FigureModel& player();
    const std::shared_ptr<engine::Material>& material() const { return material_; }

  private:
    std::array<std::optional<FigureModel>, kDinoKindCount> dinos_;
    std::array<std::shared_ptr<engine::Mesh>, kDinoKindCount> range_marks_;
    std::optional<FigureModel> player_;
    std::shared_ptr<engine::Material> material_;
};

}  // namespace game::models
