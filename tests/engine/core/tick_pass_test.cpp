// The frame's tick passes walk the components in place: the order is that of the objects'
// creation and of each object's components, whatever order the components were added in, and
// components added, disabled or destroyed by a handler during a pass are handled at once
// without running anything twice or touching what is gone.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/world.h"

namespace {

using namespace engine;

struct Noting : Component {
    std::vector<std::string>* log = nullptr;
    std::string name;
    std::function<void()> on_update;
    void start() override { log->push_back(name + ".start"); }
    void update() override {
        log->push_back(name + ".update");
        if (on_update) {
            auto once = std::move(on_update);
            on_update = nullptr;
            once();
        }
    }
    void late_update() override { log->push_back(name + ".late"); }
};

// Holds nothing to do each frame: never walked.
struct Quiet : Component {};

Noting& noting(SceneObject& o, std::vector<std::string>& log, std::string name) {
    auto& n = o.add_component<Noting>();
    n.log = &log;
    n.name = std::move(name);
    return n;
}

TEST(TickPass, ObjectsInCreationOrderThenTheirComponentsInAddingOrder) {
    static_assert(SceneObject::ticks_each_frame<Noting>());
    static_assert(!SceneObject::ticks_each_frame<Quiet>());
    World world;
    std::vector<std::string> log;
    auto& first = world.create_object("first");
    auto& second = world.create_object("second");
    noting(second, log, "b1");
    first.add_component<Quiet>();
    noting(first, log, "a1");  // added after b1, runs before it: its object is older
    noting(second, log, "b2");
    world.step(0.01f);
    const std::vector<std::string> expected{"a1.start",  "b1.start",  "b2.start",
                                            "a1.update", "b1.update", "b2.update",
                                            "a1.late",   "b1.late",   "b2.late"};
    EXPECT_EQ(log, expected);
}

TEST(TickPass, HandlersThatAddDisableOrDestroyDuringThePass) {
    World world;
    std::vector<std::string> log;
    auto& a = world.create_object("a");
    auto& b = world.create_object("b");
    auto& c = world.create_object("c");
    auto& d = world.create_object("d");
    auto& runner = noting(a, log, "a");
    noting(b, log, "b");
    noting(c, log, "c");
    noting(d, log, "d");
    world.step(0.01f);
    log.clear();

    runner.on_update = [&] {
        world.destroy_immediate(b);                  // gone at once: never runs again
        d.set_active(false);                         // switched off before its turn
        noting(c, log, "c2");                        // joins the next frame's passes
        noting(world.create_object("e"), log, "e");  // so does a new object's
    };
    world.step(0.01f);
    const std::vector<std::string> frame{"a.update", "c.update", "a.late", "c.late"};
    EXPECT_EQ(log, frame) << "c2 and e join the next frame; b and d are out";
    log.clear();
    world.step(0.01f);
    const std::vector<std::string> next{"c2.start", "e.start", "a.update", "c.update", "c2.update",
                                        "e.update", "a.late",  "c.late",   "c2.late",  "e.late"};
    EXPECT_EQ(log, next);
    EXPECT_EQ(world.find("b"), nullptr);
    EXPECT_EQ(world.objects().size(), 4u) << "b went from the list once the pass was over";
}

}  // namespace
