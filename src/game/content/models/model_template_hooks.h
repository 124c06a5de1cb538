// ModelTemplateHooks: where other parts of the game add their own components to the model
// templates, every time an object is made from one (`world.service<ModelTemplateHooks>()`).
// The map's reach trigger goes on each map dinosaur this way, the AR pet's touch sounds on each
// AR dinosaur, the avatar's touch control on the player's figure. Hooks run in the order they
// were added, after the template's own parts are in place and before the new object wakes.
// Main thread only.
#pragma once

#include <functional>
#include <vector>

#include "engine/scene_object.h"

namespace engine {
class World;
}

namespace game::models {

enum class ModelFamily {
    MapAnimal,  // "Animals/Animal_<n>": the map's dinosaurs and the catch screen's model
    ArAnimal,   // "ARAnimals/Animal_<n>": the AR pet
    Player,     // the player's figure
};

struct ModelParts {
    engine::SceneObject& root;                  // the template's root, with the Animator
    engine::SceneObject& figure;                // the figure: shown and raised when in reach
    engine::SceneObject* range_mark = nullptr;  // map dinosaurs: the ground ring hidden in reach
    int kind_id = -1;                           // 0..27; -1 for the player
};

class ModelTemplateHooks {
  public:
    using Hook = std::function<void(const ModelParts&)>;

    explicit ModelTemplateHooks(engine::World&) {}

    void add(ModelFamily family, Hook hook);
    void run(ModelFamily family, const ModelParts& parts) const;

  private:
    struct Entry {
        ModelFamily family;
        Hook hook;
    };
    std::vector<Entry> hooks_;
};

}  // namespace game::models
