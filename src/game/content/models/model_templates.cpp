/*
 * Turns the library's shared figure models into scene objects, with one builder for each family.
 * Registration claims the layers and adds the animator controllers before it registers the
 * templates that name them. When a template is used, its builder fetches the model, assembles the
 * figure under the root, adds what its family needs and finally runs that family's hooks.
 */
#include "game/content/models/model_templates.h"

#include <algorithm>
#include <string_view>

#include "engine/anim/animator_controllers.h"
#include "engine/log.h"
#include "engine/physics/layers.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/resources.h"
#include "engine/world.h"
#include "game/content/dino_kinds.h"
#include "game/content/models/face_the_player.h"
#include "game/content/models/figure_assembly.h"
#include "game/content/models/model_library.h"
#include "game/content/models/model_template_hooks.h"
#include "game/content/models/touch_reactions.h"

namespace game::models {

using engine::SceneObject;

namespace {

// Map dinosaurs stand at least this tall (metres), a map's marker more than an animal: over
// the roofs of the nearby blocks, taller on screen than the avatar's ring is wide, so one is
// found at a glance down the street.
constexpr float kMapFigureMinHeight = 20.0f;

// The named layer's index; the default layer when no user layer is left for it (logged by Layers).
int layer_named(const char* name) {
    const int layer = engine::Layers::add(name);
    return layer < 0 ? engine::Layers::kDefault : layer;
}

void build_map_animal(SceneObject& root, int kind_id) {
    engine::World& world = root.world();
    auto& library = world.service<ModelLibrary>();
    const FigureModel& model = library.dino(kind_id);
    // A dinosaur behind a building shows faintly through it, so the street's finds are seen.
    auto material = std::make_shared<engine::Material>(*library.material());
    // Set on a copy, because the library's own material is also used by the AR figures, the player
    // and the rings.
    material->shows_through = true;
    SceneObject& figure = assemble_figure(
        root, model, {engine::Layers::kDefault, kDinoTag, kDinoController, material});

    const float height = model.bounds.size().y;
    // The scale only enlarges: a 5 metre figure gets 4, a 25 metre one stays at 1, and a model
    // without height gets 1 instead of a division by zero.
    const float scale = height > 0 ? std::max(1.0f, kMapFigureMinHeight / height) : 1.0f;
    figure.transform().set_local_scale(engine::Vec3(scale));
    figure.add_component<FaceThePlayer>();

    // The ring is created under the root, not under the figure, so the figure's scale has to be
    // applied again to both its position and its size. Its y stays 0, which keeps it at the root's
    // level whatever the height of the model's centre.
    SceneObject& mark = world.create_object(kRangeMarkObject, &root);
    const engine::Vec3 centre = model.bounds.center() * scale;
    mark.transform().set_local_position({centre.x, 0, centre.z});
    mark.transform().set_local_scale(engine::Vec3(scale));
    auto& ring = mark.add_component<engine::MeshRenderer>();
    ring.mesh = library.range_mark(kind_id);
    ring.set_shared_material(library.material());

    // The ring must exist by now, since the hooks receive its address.
    world.service<ModelTemplateHooks>().run(ModelFamily::MapAnimal, {root, figure, &mark, kind_id});
}

// Unlike the map builder, this one applies no minimum height and makes no ring, so hooks of this
// family must expect a null range_mark.
void build_ar_animal(SceneObject& root, int kind_id) {
    engine::World& world = root.world();
    auto& library = world.service<ModelLibrary>();
    SceneObject& figure =
        assemble_figure(root, library.dino(kind_id),
                        {layer_named(kArLayer), "Untagged", kDinoController, library.material()});
    world.service<ModelTemplateHooks>().run(ModelFamily::ArAnimal,
                                            {root, figure, nullptr, kind_id});
}

void build_player(SceneObject& root) {
    engine::World& world = root.world();
    auto& library = world.service<ModelLibrary>();
    SceneObject& figure = assemble_figure(
        root, library.player(),
        {layer_named(kPlayerAniLayer), "Untagged", kPlayerController, library.material()});
    world.service<ModelTemplateHooks>().run(ModelFamily::Player, {root, figure, nullptr, -1});
}

}  // namespace

// Paths count from 1 while kind ids count from 0: kind 0 is Animal_1 and kind 27 is Animal_28.
std::string animal_template_path(int kind_id) {
    return "Animals/Animal_" + std::to_string(kind_id + 1);
}

std::string ar_animal_template_path(int kind_id) {
    return "ARAnimals/Animal_" + std::to_string(kind_id + 1);
}

void register_model_templates(engine::World& world) {
    // The returned indices are dropped here, as the builders ask for their layer by name each time
    // they run.
    layer_named(kArLayer);
    layer_named(kPlayerAniLayer);
    auto& controllers = world.service<engine::AnimatorControllers>();
    // The second argument is true for the player's controller only, compared as text through
    // string_view rather than by pointer. A refused controller is logged and the templates are
    // registered all the same.
    for (const char* name : {kDinoController, kPlayerController})
        if (auto added = controllers.add(
                touch_reaction_controller(name, name == std::string_view(kPlayerController)));
            !added)
            engine::Log::error(std::string("Figure controller \"") + name +
                               "\" refused: " + added.error());

    auto& resources = world.service<engine::Resources>();
    for (int id = 0; id < kDinoKindCount; ++id) {
        // The id is captured by value, because the loop variable is gone by the time the template
        // is used.
        resources.register_template(animal_template_path(id),
                                    [id](SceneObject& root) { build_map_animal(root, id); });
        resources.register_template(ar_animal_template_path(id),
                                    [id](SceneObject& root) { build_ar_animal(root, id); });
    }
    resources.register_template(kPlayerTemplatePath, build_player);
}

}  // namespace game::models
