// The figure templates: every dinosaur kind for the map and the AR view and the player's figure
// make a drawn tree with the four touch zones on its parts, reachable by touch rays on the
// template's layer; hooks dress each family; made objects share their kind's meshes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/physics/collider.h"
#include "engine/physics/layers.h"
#include "engine/physics/physics.h"
#include "game/content/dino_kinds.h"
#include "game/content/models/figure_assembly.h"
#include "game/content/models/model_template_hooks.h"
#include "model_world.h"

namespace {

using engine::SceneObject;
using engine::Vec3;
using game::models::ModelFamily;
using models_test::ModelWorld;

// Makes figures from the registered templates and puts them through one shared set of checks. A
// `Family` row holds what differs between the map, the AR view and the player; `expect_figure`
// takes a made tree with its row and casts touch rays through `first_hit`. The animal and player
// tests go through it, while the hook and mesh tests make figures directly and check only their
// own subject. The fixture builds a new world for each test, so hooks added in one do not reach
// another.
struct Family {
    const char* label;
    std::string (*path)(int kind_id);
    const char* layer;  // every object of the tree is on it
    const char* zone_tag;
    const char* controller;
};

const Family kMap{"map", game::models::animal_template_path, "Default", "Dino", "DinoAni"};
const Family kAr{"AR", game::models::ar_animal_template_path, "ARLayer", "Untagged", "DinoAni"};
// The lambda ignores the kind, as the player has a single path; it must stay without captures to
// convert to the plain function pointer in `path`.
const Family kPlayer{"player", [](int) { return std::string("Player/Avatar"); }, "PlayerAni",
                     "Untagged", "PlayerAni"};

// The name of the first collider a ray from `from` along `direction` meets on `layer`.
std::string first_hit(engine::World& world, Vec3 from, Vec3 direction, const char* layer) {
    // With a reach of 100, a ray started 50 units from a zone's centre ends 50 beyond it, well
    // short of a neighbour 300 units away.
    auto hit = world.service<engine::Physics>().raycast({from, direction}, 100,
                                                        engine::LayerMask::get_mask({layer}));
    // A miss gets a name of its own, so a failed comparison prints it instead of dereferencing an
    // empty hit.
    return hit ? hit->object().name : "(nothing)";
}

// Everything a made figure must have, whichever family it belongs to.
void expect_figure(engine::World& world, SceneObject& root, const Family& family) {
    const int layer = engine::Layers::name_to_layer(family.layer);
    // A fatal assertion here leaves only this helper; the calling test goes on, for example to the
    // next kind.
    ASSERT_GE(layer, 0);
    models_test::for_each_object(root,
                                 [&](SceneObject& o) { EXPECT_EQ(o.layer, layer) << o.name; });

    auto* animator = root.get_component<engine::Animator>();
    ASSERT_NE(animator, nullptr);
    ASSERT_NE(animator->controller(), nullptr);
    EXPECT_EQ(animator->controller()->name, family.controller);
    // No frame is stepped after the figure is made, so the animator must already be in Idle by the
    // time `make` returns.
    EXPECT_TRUE(animator->current_state().is_name("Idle"));

    SceneObject* figure = root.find_child(game::models::kFigureObject);
    ASSERT_NE(figure, nullptr);
    auto renderers = figure->get_components_in_children<engine::MeshRenderer>();
    ASSERT_GE(renderers.size(), 2u);  // at least a body and a head that turns on its own
    for (auto* r : renderers) {
        ASSERT_TRUE(r->mesh);
        EXPECT_FALSE(r->mesh->empty()) << r->object().name;
        EXPECT_EQ(r->mesh->colors().size(), r->mesh->vertex_count()) << r->object().name;
    }
    auto drawn = models_test::drawn_bounds(*figure);
    ASSERT_TRUE(drawn);
    // Slack on each axis: for a figure 1.8 units tall, 0.09 + 0.02 = 0.11 above and below.
    const Vec3 margin = drawn->size() * 0.05f + Vec3(0.02f);

    for (const char* zone_name : {"Head", "Belly", "LeftFeet", "RightFeet"}) {
        SCOPED_TRACE(zone_name);
        SceneObject* zone = root.find_descendant(zone_name);
        ASSERT_NE(zone, nullptr);
        EXPECT_EQ(zone->tag, family.zone_tag);
        auto* collider = zone->get_component<engine::Collider>();
        ASSERT_NE(collider, nullptr);
        EXPECT_TRUE(collider->is_trigger());
        const engine::Bounds box = collider->bounds();
        EXPECT_TRUE(glm::all(glm::greaterThanEqual(box.min, drawn->min - margin)) &&
                    glm::all(glm::lessThanEqual(box.max, drawn->max + margin)))
            << "zone box (" << box.min.x << " " << box.min.y << " " << box.min.z << ")-("
            << box.max.x << " " << box.max.y << " " << box.max.z << ") leaves the figure";
    }

    // Touch rays find each zone where a finger would: the head from the front, each side's feet
    // from its side, the belly from below.
    auto centre = [&](const char* name) {
        // Dereferences without checks: the loop above returns early unless all four zones exist
        // with a collider.
        return root.find_descendant(name)->get_component<engine::Collider>()->bounds().center();
    };
    // The figure faces +z with its left side towards -x. Each ray comes from outside and only its
    // first hit counts, so swapped feet or a zone covered by another fails.
    EXPECT_EQ(first_hit(world, centre("Head") + Vec3(0, 0, 50), {0, 0, -1}, family.layer), "Head");
    EXPECT_EQ(first_hit(world, centre("LeftFeet") - Vec3(50, 0, 0), {1, 0, 0}, family.layer),
              "LeftFeet");
    EXPECT_EQ(first_hit(world, centre("RightFeet") + Vec3(50, 0, 0), {-1, 0, 0}, family.layer),
              "RightFeet");
    Vec3 below = centre("Belly");
    // An absolute world height, not an offset from the belly; it relies on the figure being made
    // at y 0.
    below.y = -5;
    EXPECT_EQ(first_hit(world, below, {0, 1, 0}, family.layer), "Belly");
}

class ModelTemplates : public ModelWorld {};

TEST_F(ModelTemplates, EveryKindMakesAFigureForTheMapAndTheArView) {
    for (const Family* family : {&kMap, &kAr}) {
        for (int id = 0; id < game::kDinoKindCount; ++id) {
            SCOPED_TRACE(std::string(family->label) + " kind " + std::to_string(id));
            // Far apart, so no ray meets another figure.
            SceneObject* root =
                make(family->path(id), Vec3(id * 300.0f, 0, family == &kMap ? 0 : 2000));
            ASSERT_NE(root, nullptr);
            // Kind ids start at 0 and object names at 1, so kind 0 is "Animal_1" in both families.
            EXPECT_EQ(root->name, "Animal_" + std::to_string(id + 1));
            expect_figure(world, *root, *family);
            // Comparing two booleans checks both directions: a map figure must have the mark and
            // an AR figure must not.
            EXPECT_EQ(root->find_child(game::models::kRangeMarkObject) != nullptr, family == &kMap);
        }
    }
    // The fixture clears the log before registering the templates, so errors from registration
    // count here too.
    for (const auto& line : engine::Log::recent())
        EXPECT_NE(line.level, engine::LogLevel::Error) << line.message;
}

TEST_F(ModelTemplates, ThePlayerFigureStandsOnThePlayerLayerAtHumanSize) {
    SceneObject* root = make("Player/Avatar", Vec3(5, 0, 5));
    ASSERT_NE(root, nullptr);
    expect_figure(world, *root, kPlayer);
    auto drawn = models_test::drawn_bounds(*root);
    ASSERT_TRUE(drawn);
    EXPECT_NEAR(drawn->size().y, 1.8f, 0.1f);
    // The bounds are in world space and the figure is made at y 0, so its soles must touch the
    // ground there.
    EXPECT_NEAR(drawn->min.y, 0, 0.01f);
}

TEST_F(ModelTemplates, HooksDressEachFamilyBeforeItWakes) {
    struct Dressing : engine::Component {
        bool saw_zones_awake = false;
        // Stays false if the component wakes before the zones have been built into the tree.
        void awake() override { saw_zones_awake = object().find_descendant("Head") != nullptr; }
    };
    std::vector<std::string> calls;
    auto& hooks = world.service<game::models::ModelTemplateHooks>();
    // Hooks are added before any figure is made and run later, inside `make`. Each lambda
    // therefore copies `label`, which ends with its loop pass, and refers to `calls`, which lasts
    // for the whole test.
    for (auto [family, label] :
         {std::pair{ModelFamily::MapAnimal, "map"}, std::pair{ModelFamily::ArAnimal, "ar"},
          std::pair{ModelFamily::Player, "player"}})
        hooks.add(family, [&calls, label](const game::models::ModelParts& parts) {
            calls.push_back(std::string(label) + " " + std::to_string(parts.kind_id) + " " +
                            parts.figure.name + (parts.range_mark ? " mark" : ""));
            EXPECT_EQ(parts.figure.parent(), &parts.root);
            parts.root.add_component<Dressing>();
        });

    SceneObject* map = make("Animals/Animal_7");
    SceneObject* ar = make("ARAnimals/Animal_28", Vec3(100, 0, 0));
    SceneObject* player = make("Player/Avatar", Vec3(200, 0, 0));
    // Calls come in the order of making. The path's number is one above the kind id, so "Animal_7"
    // reports 6; the player has no kind and reports -1, and only the map figure carries a mark.
    EXPECT_EQ(calls,
              (std::vector<std::string>{"map 6 Figure mark", "ar 27 Figure", "player -1 Figure"}));
    for (SceneObject* root : {map, ar, player}) {
        auto* dressing = root->get_component<Dressing>();
        ASSERT_NE(dressing, nullptr);
        EXPECT_TRUE(dressing->saw_zones_awake);
    }
}

TEST_F(ModelTemplates, FiguresOfOneKindShareTheirMeshes) {
    SceneObject* a = make("Animals/Animal_4");
    SceneObject* b = make("Animals/Animal_4", Vec3(50, 0, 0));
    SceneObject* ar = make("ARAnimals/Animal_4", Vec3(100, 0, 0));
    SceneObject* other = make("Animals/Animal_5", Vec3(150, 0, 0));
    auto body = [](SceneObject* root) {
        // Returns the mesh's address, so equality below means one shared object, not two meshes
        // with the same contents.
        return root->find_descendant("Body")->get_component<engine::MeshRenderer>()->mesh.get();
    };
    EXPECT_EQ(body(a), body(b));
    // Sharing crosses families: the AR figure uses the very mesh of the map figure of its kind.
    EXPECT_EQ(body(a), body(ar));
    EXPECT_NE(body(a), body(other));
}

}  // namespace
