// Renderers become visible and invisible as cameras see them, and tell their object's components.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/render/camera.h"
#include "engine/render/mesh_primitives.h"
#include "engine/render/mesh_renderer.h"
#include "engine/world.h"

namespace {

using engine::Vec3;

struct Watcher : engine::Component {
    std::vector<std::string>* log = nullptr;
    void on_became_visible() override { log->push_back("visible"); }
    void on_became_invisible() override { log->push_back("invisible"); }
};

struct Scene {
    engine::World world;
    std::vector<std::string> log;
    engine::Camera* camera = nullptr;
    engine::MeshRenderer* renderer = nullptr;

    Scene() {
        auto& cam = world.create_object("cam");
        cam.transform().set_position({0, 0, -10});
        camera = &cam.add_component<engine::Camera>();
        auto& box = world.create_object("box");
        renderer = &box.add_component<engine::MeshRenderer>();
        renderer->mesh = std::make_shared<engine::Mesh>(engine::make_box({1, 1, 1}));
        box.add_component<Watcher>().log = &log;
    }
    engine::SceneObject& box() { return renderer->object(); }
    void step() { world.step(1.0f / 60); }
};

TEST(Visibility, FollowsTheRendererInAndOutOfTheView) {
    Scene s;
    s.step();
    EXPECT_TRUE(s.renderer->is_visible());
    EXPECT_EQ(s.log, (std::vector<std::string>{"visible"}));

    s.box().transform().set_position({0, 0, -20});  // behind the camera
    s.step();
    s.step();
    EXPECT_FALSE(s.renderer->is_visible());
    // Far off to the side but with a large scale: its bounds reach back into view.
    s.box().transform().set_position({30, 0, 10});
    s.step();
    EXPECT_FALSE(s.renderer->is_visible());
    s.box().transform().set_local_scale({70, 1, 1});
    s.step();
    EXPECT_TRUE(s.renderer->is_visible());
    EXPECT_EQ(s.log, (std::vector<std::string>{"visible", "invisible", "visible"}));
}

// A renderer below an object that goes inactive is hidden at the end of that same frame, and
// seen again once its hierarchy is active; reparenting under an inactive object counts too, and
// so does a move of the object above (the renderer's own object is not touched).
TEST(Visibility, FollowsTheActivityOfTheHierarchyAbove) {
    Scene s;
    auto& holder = s.world.create_object("holder");
    s.box().set_parent(&holder);
    auto& parked = s.world.create_object("parked");
    parked.set_active(false);
    s.step();
    ASSERT_TRUE(s.renderer->is_visible());

    holder.set_active(false);
    s.step();
    EXPECT_FALSE(s.renderer->is_visible());
    holder.set_active(true);
    s.step();
    EXPECT_TRUE(s.renderer->is_visible());
    holder.transform().set_position({0, 0, -30});  // behind the camera
    s.step();
    EXPECT_FALSE(s.renderer->is_visible());
    holder.transform().set_position({0, 0, 0});
    s.step();
    EXPECT_TRUE(s.renderer->is_visible());

    s.box().set_parent(&parked);
    s.step();
    EXPECT_FALSE(s.renderer->is_visible());
    parked.set_active(true);
    s.step();
    EXPECT_TRUE(s.renderer->is_visible());
    // The watcher sits on the renderer's object, so it hears only while that object is active.
    EXPECT_EQ(s.log,
              (std::vector<std::string>{"visible", "visible", "invisible", "visible", "visible"}));
}

TEST(Visibility, CamerasLayerMasksAndSwitchingOffCount) {
    Scene s;
    s.box().layer = 8;
    s.camera->culling_mask = engine::LayerMask::of(0);
    s.step();
    EXPECT_FALSE(s.renderer->is_visible());
    auto& other = s.world.create_object("other cam");
    other.transform().set_position({0, 0, -5});
    auto& second = other.add_component<engine::Camera>();
    second.culling_mask = engine::LayerMask::of(8);
    s.step();
    EXPECT_TRUE(s.renderer->is_visible());
    second.set_enabled(false);
    s.step();
    EXPECT_FALSE(s.renderer->is_visible());
    second.set_enabled(true);
    s.step();

    // A renderer switched off tells its still-running siblings.
    s.renderer->set_enabled(false);
    s.step();
    EXPECT_FALSE(s.renderer->is_visible());
    EXPECT_EQ(s.log, (std::vector<std::string>{"visible", "invisible", "visible", "invisible"}));

    // A deactivated or destroyed object tells nobody, and nothing dangles.
    s.renderer->set_enabled(true);
    s.step();
    s.box().set_active(false);
    s.step();
    s.box().set_active(true);
    s.step();
    s.world.destroy(s.box());
    s.step();
    s.step();
    EXPECT_EQ(s.log, (std::vector<std::string>{"visible", "invisible", "visible", "invisible",
                                               "visible", "visible"}));
}

TEST(Visibility, NoMeshOrAnEmptyMeshIsNeverSeen) {
    Scene s;
    s.renderer->mesh = std::make_shared<engine::Mesh>();
    s.step();
    EXPECT_FALSE(s.renderer->is_visible());
    s.renderer->mesh.reset();
    s.step();
    EXPECT_FALSE(s.renderer->is_visible());
    EXPECT_TRUE(s.log.empty());
}

// Renderers far from the view are filed away from it: each way one can come into view without
// being visited must still be seen (a move from far off, a parent's move, a mesh set later, a
// mesh whose geometry grows), and going out again is heard too.
TEST(Visibility, RenderersFiledFarFromTheViewComeIntoIt) {
    Scene s;
    auto& far_parent = s.world.create_object("far parent");
    far_parent.transform().set_position({5000, 0, 0});
    auto& child = s.world.create_object("child", &far_parent);
    auto& carried = child.add_component<engine::MeshRenderer>();
    carried.mesh = std::make_shared<engine::Mesh>(engine::make_box({1, 1, 1}));
    auto& late = s.world.create_object("late").add_component<engine::MeshRenderer>();
    late.object().transform().set_position({-3000, 0, 0});
    auto& grown = s.world.create_object("grown").add_component<engine::MeshRenderer>();
    grown.object().transform().set_position({400, 0, 20});
    auto grown_mesh = std::make_shared<engine::Mesh>(engine::make_box({1, 1, 1}));
    grown.mesh = grown_mesh;
    s.step();
    ASSERT_FALSE(carried.is_visible());
    ASSERT_FALSE(grown.is_visible());

    far_parent.transform().set_position({0, 0, 5});
    late.object().transform().set_position({1, 0, 5});
    s.step();
    EXPECT_TRUE(carried.is_visible());
    EXPECT_FALSE(late.is_visible());  // nothing to draw yet
    late.mesh = std::make_shared<engine::Mesh>(engine::make_box({1, 1, 1}));
    auto reshape = [&](Vec3 size) {
        const engine::Mesh box = engine::make_box(size);
        ASSERT_TRUE(grown_mesh->assign(box.positions(), box.indices()).ok());
    };
    reshape({900, 1, 1});
    s.step();
    EXPECT_TRUE(late.is_visible());
    EXPECT_TRUE(grown.is_visible());

    far_parent.transform().set_position({-5000, 0, 0});
    late.mesh.reset();
    reshape({1, 1, 1});
    s.step();
    EXPECT_FALSE(carried.is_visible());
    EXPECT_FALSE(late.is_visible());
    EXPECT_FALSE(grown.is_visible());
}

// Renderers that change in one pass are heard in the order they were enabled, wherever they lie.
TEST(Visibility, ChangesOfOnePassAreHeardInTheOrderTheRenderersJoined) {
    engine::World world;
    std::vector<std::string> log;
    auto& cam = world.create_object("cam");
    auto& camera = cam.add_component<engine::Camera>();
    camera.set_enabled(false);
    auto mesh = std::make_shared<engine::Mesh>(engine::make_box({1, 1, 1}));
    struct Named : engine::Component {
        std::vector<std::string>* log = nullptr;
        void on_became_visible() override { log->push_back(object().name); }
    };
    // The first and third share a place of the grid, the second lies far to the side.
    for (const auto& [name, x] :
         {std::pair{"first", -100.0f}, {"second", 100.0f}, {"third", -90.0f}}) {
        auto& o = world.create_object(name);
        o.transform().set_position({x, 0, 400});
        o.add_component<engine::MeshRenderer>().mesh = mesh;
        o.add_component<Named>().log = &log;
    }
    world.step(1.0f / 60);
    camera.set_enabled(true);
    world.step(1.0f / 60);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second", "third"}));
}

}  // namespace
