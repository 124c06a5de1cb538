// The kept collider shapes: each kind of change that is not a move of the collider's own
// object must still reach the trigger search, and a scene of many triggers must find the same
// pairs as the plain test of every pair.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/physics/collider_snapshot.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/shape_contact.h"
#include "physics_fixtures.h"

namespace {

using namespace engine;
using namespace physics_test;

// A trigger ball at the origin under a holder, and a solid box 3 m to the east: apart.
struct Scene {
    World world;
    SceneObject& holder = world.create_object("holder");
    SphereCollider& ball = world.create_object("ball", &holder).add_component<SphereCollider>();
    BoxCollider& wall = box(world, "wall", {3, 0, 0}, {1, 1, 1});
    std::vector<std::string> lines;

    Scene() {
        ball.set_radius(1);
        ball.set_is_trigger(true);
        log_triggers(ball, lines);
        world.step(1.0f / 60);
    }
    bool touching() { return world.service<Physics>().touching_trigger_pairs() == 1; }
};

struct Change {
    std::string name;
    std::function<void(Scene&)> apply;
    bool touching_after;
};

TEST(ColliderSnapshot, EveryKindOfChangeReachesTheTriggerSearch) {
    const Change changes[] = {
        {"the holder above moves",
         [](Scene& s) {
             s.holder.transform().translate({2, 0, 0});
         },
         true},
        {"the holder above grows",
         [](Scene& s) {
             s.holder.transform().set_local_scale({3, 3, 3});
         },
         true},
        {"the ball's radius grows", [](Scene& s) { s.ball.set_radius(2.6f); }, true},
        {"the ball's centre moves",
         [](Scene& s) {
             s.ball.set_center({2, 0, 0});
         },
         true},
        {"the wall's size grows",
         [](Scene& s) {
             s.wall.set_size({5, 1, 1});
         },
         true},
        {"the ball moves under the wall",
         [](Scene& s) { s.ball.object().set_parent(&s.wall.object(), false); }, true},
        {"the ball stops being a trigger",
         [](Scene& s) {
             s.ball.set_radius(2.6f);
             s.world.step(1.0f / 60);
             s.ball.set_is_trigger(false);
         },
         false},
        {"nothing changes", [](Scene&) {}, false},
    };
    for (const Change& c : changes) {
        Scene s;
        ASSERT_FALSE(s.touching()) << c.name;
        c.apply(s);
        s.world.step(1.0f / 60);
        EXPECT_EQ(s.touching(), c.touching_after) << c.name;
    }
}

// Triggers of several sizes scattered over a field with big and small solids: the row search
// must find exactly the pairs the test of every pair finds.
TEST(ColliderSnapshot, TheRowSearchFindsWhatTheTestOfEveryPairFinds) {
    World world;
    world.random().seed(5);
    auto at = [&] {
        return Vec3(world.random().range(-60.f, 60.f), 0, world.random().range(-60.f, 60.f));
    };
    for (int i = 0; i < 16; ++i) box(world, "ground", at(), {30, 0.2f, 30});
    for (int i = 0; i < 150; ++i)
        sphere(world, "reach", at(), world.random().range(0.5f, 6.f), true);
    for (int i = 0; i < 150; ++i) box(world, "tap", at(), {1, 2, 1}, i % 3 == 0);
    for (int i = 0; i < 20; ++i) capsule(world, "walker", at(), 0.4f, 1.8f, i % 2 == 0);
    world.step(1.0f / 60);

    auto& physics = world.service<Physics>();
    ColliderSnapshot snapshot(world);
    snapshot.rebuild(physics.colliders(), physics.bodies());
    using Pair = std::pair<Collider*, Collider*>;
    auto ordered = [](Pair p) { return p.first < p.second ? p : Pair(p.second, p.first); };
    std::set<Pair> found;
    for (const Pair& p : snapshot.search_trigger_pairs())
        EXPECT_TRUE(found.insert(ordered(p)).second);
    std::set<Pair> expected;
    const auto& e = snapshot.entries();
    for (std::size_t i = 0; i < e.size(); ++i)
        for (std::size_t j = i + 1; j < e.size(); ++j)
            if ((e[i].trigger || e[j].trigger) && shapes_overlap(e[i].shape, e[j].shape))
                expected.insert(ordered({e[i].collider, e[j].collider}));
    EXPECT_GT(expected.size(), 50u);
    EXPECT_EQ(found, expected);
}

// Between full searches the pairs are kept and looked at again only around the colliders that
// changed: frame after frame of wandering, jumps far off the grid and back, growing and
// shrinking and turning into triggers, the pairs the events tell must be those of the plain
// test of every pair, each entered once.
TEST(ColliderSnapshot, KeptPairsFollowWhatMovesAndChanges) {
    World world;
    world.random().seed(9);
    using Pair = std::pair<const Collider*, const Collider*>;
    auto ordered = [](const Collider* a, const Collider* b) {
        return a < b ? Pair(a, b) : Pair(b, a);
    };
    std::set<Pair> told;
    int twice = 0;
    struct Tally : Component {
        std::set<Pair>* told = nullptr;
        int* twice = nullptr;
        std::set<const Collider*> inside;  // the others this object's collider touches
        void on_trigger_enter(Collider& other) override {
            if (!inside.insert(&other).second) ++*twice;
            told->insert(order(other));
        }
        void on_trigger_exit(Collider& other) override {
            inside.erase(&other);
            told->erase(order(other));
        }
        Pair order(const Collider& other) const {
            const Collider* mine = object().get_component<Collider>();
            return mine < &other ? Pair(mine, &other) : Pair(&other, mine);
        }
    };
    auto at = [&] {
        return Vec3(world.random().range(-80.f, 80.f), 0, world.random().range(-80.f, 80.f));
    };
    std::vector<SphereCollider*> balls;
    std::vector<Collider*> all;
    for (int i = 0; i < 6; ++i) all.push_back(&box(world, "ground", at(), {40, 0.2f, 40}));
    for (int i = 0; i < 60; ++i) {
        balls.push_back(&sphere(world, "reach", at(), world.random().range(0.5f, 5.f), i % 4 != 0));
        all.push_back(balls.back());
    }
    for (int i = 0; i < 40; ++i) all.push_back(&box(world, "tap", at(), {1, 2, 1}, i % 5 == 0));
    for (Collider* c : all) {
        auto& tally = c->object().add_component<Tally>();
        tally.told = &told;
        tally.twice = &twice;
    }

    for (int frame = 0; frame < 80; ++frame) {
        for (Collider* c : all) {
            if (world.random().range(0.f, 1.f) < 0.25f)
                c->transform().translate(
                    {world.random().range(-3.f, 3.f), 0, world.random().range(-3.f, 3.f)});
        }
        // Far off the grid for one frame, then back.
        Collider& jumper = *all[static_cast<std::size_t>(frame / 2 * 7) % all.size()];
        jumper.transform().translate({frame % 2 ? -20000.f : 20000.f, 0, 0});
        SphereCollider& ball = *balls[static_cast<std::size_t>(frame * 3) % balls.size()];
        ball.set_radius(frame % 3 ? ball.radius() * 1.7f : 0.4f);
        if (frame % 9 == 0) ball.set_is_trigger(!ball.is_trigger());
        world.step(1.0f / 60);

        std::set<Pair> expected;
        for (std::size_t i = 0; i < all.size(); ++i)
            for (std::size_t j = i + 1; j < all.size(); ++j)
                if ((all[i]->is_trigger() || all[j]->is_trigger()) &&
                    shapes_overlap(all[i]->world_shape(), all[j]->world_shape()))
                    expected.insert(ordered(all[i], all[j]));
        ASSERT_EQ(told, expected) << "frame " << frame;
    }
    EXPECT_EQ(twice, 0);
    EXPECT_GT(told.size(), 10u);
}

}  // namespace
