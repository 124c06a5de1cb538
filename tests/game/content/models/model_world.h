// ModelWorld: a fresh World with the figure templates registered and a muted console, and small
// helpers to walk a made object tree. Shared by the model tests.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "engine/log.h"
#include "engine/physics/bounds.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/resources.h"
#include "engine/scene_object.h"
#include "engine/world.h"
#include "game/content/models/model_templates.h"

namespace models_test {

class ModelWorld : public ::testing::Test {
  protected:
    ModelWorld() {
        engine::Log::set_stderr_enabled(false);
        engine::Log::clear_recent();
        game::models::register_model_templates(world);
    }

    engine::SceneObject* make(const std::string& path, engine::Vec3 at = engine::Vec3(0)) {
        return world.service<engine::Resources>().instantiate(path, at, engine::quat_identity());
    }

    engine::World world;
};

inline void for_each_object(engine::SceneObject& root,
                            const std::function<void(engine::SceneObject&)>& fn) {
    fn(root);
    for (auto* child : root.children()) for_each_object(*child, fn);
}

// The world box around every mesh drawn under `object`.
inline std::optional<engine::Bounds> drawn_bounds(const engine::SceneObject& object) {
    std::optional<engine::Bounds> box;
    for (auto* renderer : object.get_components_in_children<engine::MeshRenderer>())
        if (auto b = renderer->world_bounds()) {
            if (box)
                box->encapsulate(*b);
            else
                box = b;
        }
    return box;
}

}  // namespace models_test
