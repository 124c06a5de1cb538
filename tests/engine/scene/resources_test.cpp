// Object templates by path: a new tree per instantiate, posed in the world, awake only once built.
#include <gtest/gtest.h>

#include "engine/log.h"
#include "engine/scene/resources.h"
#include "engine/world.h"

namespace {

using engine::Vec3;

// Records, when it wakes, whether the template's child was already there.
struct SeesChild : engine::Component {
    bool child_at_awake = false;
    int awakes = 0;
    void awake() override {
        ++awakes;
        child_at_awake = object().find_child("Model") != nullptr;
    }
};

void animal_template(engine::SceneObject& root) {
    root.add_component<SeesChild>();
    root.transform().set_local_scale({2, 2, 2});
    auto& model = root.world().create_object("Model", &root);
    model.transform().set_local_position({0, 1, 0});
}

TEST(Resources, InstantiatesATemplateAtAWorldPoseUnderAParent) {
    engine::World world;
    auto& resources = world.service<engine::Resources>();
    resources.register_template("Animals/Animal_1", animal_template);
    EXPECT_TRUE(resources.load("Animals/Animal_1"));

    auto& holder = world.create_object("AnimalsPos");
    holder.transform().set_position({10, 0, 0});
    holder.transform().set_euler_angles({0, 90, 0});
    auto* a = resources.instantiate("Animals/Animal_1", Vec3(1, 2, 3),
                                    engine::quat_from_euler({0, 45, 0}), &holder);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->name, "Animal_1");
    EXPECT_EQ(a->parent(), &holder);
    EXPECT_LT(glm::distance(a->transform().position(), Vec3(1, 2, 3)), 1e-4f);
    EXPECT_NEAR(a->transform().euler_angles().y, 45, 1e-3);
    EXPECT_EQ(a->transform().local_scale(), Vec3(2, 2, 2));  // the template's own scale
    auto* seen = a->get_component<SeesChild>();
    ASSERT_NE(seen, nullptr);
    EXPECT_TRUE(seen->child_at_awake);
    EXPECT_EQ(seen->awakes, 1);

    // Each call builds a fresh tree; without a pose it keeps the template's own under the parent.
    auto* b = resources.instantiate("Animals/Animal_1", &holder);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(b->transform().local_position(), Vec3(0));
    EXPECT_EQ(holder.children().size(), 2u);
    // Nothing of the building is left behind.
    EXPECT_EQ(world.objects().size(), 5u);  // holder + two animals with a model each
}

TEST(Resources, AnUnknownPathIsAnErrorAndBuildsNothing) {
    engine::Log::set_stderr_enabled(false);
    engine::World world;
    auto& resources = world.service<engine::Resources>();
    EXPECT_FALSE(resources.load("Props/Lure"));
    EXPECT_EQ(resources.instantiate("Props/Lure", Vec3(0), engine::quat_identity()), nullptr);
    EXPECT_TRUE(engine::Log::contains("No object template at resource path 'Props/Lure'"));
    EXPECT_TRUE(world.objects().empty());
}

TEST(Resources, AnInactiveParentKeepsTheNewTreeAsleep) {
    engine::World world;
    auto& resources = world.service<engine::Resources>();
    resources.register_template("Animals/Animal_1", animal_template);
    auto& parent = world.create_object("hidden");
    parent.set_active(false);
    auto* a = resources.instantiate("Animals/Animal_1", &parent);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->get_component<SeesChild>()->awakes, 0);
    parent.set_active(true);
    EXPECT_EQ(a->get_component<SeesChild>()->awakes, 1);
}

}  // namespace
