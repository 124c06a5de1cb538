// Handler order, activation, destroy at the end of the frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/world.h"

namespace {

using engine::World;

// Writes each handler call as tag:handler. With a null log it stays silent, which matters because
// add_component can run awake and on_enable before a test has set the pointer.
struct Recorder : engine::Component {
    std::vector<std::string>* log = nullptr;
    std::string tag;
    void note(const std::string& what) {
        if (log) log->push_back(tag + ":" + what);
    }
    void awake() override { note("awake"); }
    void on_enable() override { note("enable"); }
    void start() override { note("start"); }
    void update() override { note("update"); }
    void late_update() override { note("late"); }
    void on_disable() override { note("disable"); }
    void on_destroy() override { note("destroy"); }
};

// On an active object awake and enable have already run when the log is attached, so they aren't
// recorded. On an inactive one they come later and are.
Recorder& add_recorder(engine::SceneObject& o, std::vector<std::string>& log, std::string tag) {
    auto& r = o.add_component<Recorder>();
    r.log = &log;
    r.tag = std::move(tag);
    return r;
}

TEST(Lifecycle, HandlersRunInDocumentedOrder) {
    std::vector<std::string> log;  // outlives the world, whose shutdown still logs
    World world;
    auto& o = world.create_object("a");
    // Added before the log is attached: awake/enable happen inside add_component.
    auto& r = o.add_component<Recorder>();
    r.log = &log;
    r.tag = "a";
    world.step(0.016f);
    world.step(0.016f);
    world.destroy(o);
    EXPECT_FALSE(log.empty());
    // The marker splits what was logged before the destroy request took effect from what came
    // after. Nothing from the destroy may stand before it.
    log.push_back("--");
    world.step(0.016f);
    // Start appears once although three frames run. After the marker the doomed object still gets
    // a full update and late pass, then disable ahead of destroy.
    std::vector<std::string> expected = {"a:start", "a:update", "a:late", "a:update",  "a:late",
                                         "--",      "a:update", "a:late", "a:disable", "a:destroy"};
    EXPECT_EQ(log, expected);
}

TEST(Lifecycle, AwakeAndEnableOnAddAndStartBeforeFirstTick) {
    std::vector<std::string> log;  // outlives the world, whose shutdown still logs
    World world;
    auto& o = world.create_object("a");
    // Switching the object off before adding the component holds back awake and enable, so the log
    // is attached in time to record them.
    o.set_active(false);
    auto& r = o.add_component<Recorder>();
    r.log = &log;
    r.tag = "a";
    world.step(0.016f);
    EXPECT_TRUE(log.empty()) << "inactive objects get no handlers";
    // Activation brings the delayed awake and enable, and the following step runs start ahead of
    // the first update.
    o.set_active(true);
    world.step(0.016f);
    EXPECT_EQ(log,
              (std::vector<std::string>{"a:awake", "a:enable", "a:start", "a:update", "a:late"}));
}

TEST(Lifecycle, DeactivatingParentDisablesChildren) {
    std::vector<std::string> log;  // outlives the world, whose shutdown still logs
    World world;
    auto& parent = world.create_object("p");
    auto& child = world.create_object("c", &parent);
    add_recorder(child, log, "c");
    // Empties the log so the next check can only see what the parent's deactivation causes.
    log.clear();
    parent.set_active(false);
    // No step runs in between, so the disable reaches the child inside set_active itself. The
    // child's own flag stays true and only its activity in the hierarchy changes.
    EXPECT_EQ(log, (std::vector<std::string>{"c:disable"}));
    EXPECT_FALSE(child.active_in_hierarchy());
    EXPECT_TRUE(child.active_self());
    parent.set_active(true);
    EXPECT_EQ(log.back(), "c:enable");
}

// The activity each object keeps for its hierarchy agrees, after every change, with a walk up
// its parent chain.
TEST(Lifecycle, KeptHierarchyActivityFollowsEveryChange) {
    // The world is declared first because the references below are initialised from it in
    // declaration order. The object named off starts inactive and outside the chain, ready to be
    // used as a parent.
    struct Tree {
        World world;
        engine::SceneObject& top = world.create_object("top");
        engine::SceneObject& mid = world.create_object("mid", &top);
        engine::SceneObject& leaf = world.create_object("leaf", &mid);
        engine::SceneObject& off = world.create_object("off");
        Tree() { off.set_active(false); }
    };
    // The slow answer the kept one is compared with: an object is active only if its own flag and
    // those of all its ancestors are set.
    auto walked = [](const engine::SceneObject& o) {
        for (const engine::SceneObject* at = &o; at; at = at->parent())
            if (!at->active_self()) return false;
        return true;
    };
    struct Case {
        const char* name;
        // A plain function pointer is enough because the changes capture nothing and work on the
        // tree they are given.
        void (*change)(Tree&);
    };
    const Case cases[] = {
        {"top deactivated", [](Tree& t) { t.top.set_active(false); }},
        {"mid off, then top off and on",
         [](Tree& t) {
             // Switching top back on must leave mid and leaf inactive, since mid's own flag is
             // still off. Blindly passing top's new state down would fail here.
             t.mid.set_active(false);
             t.top.set_active(false);
             t.top.set_active(true);
         }},
        {"leaf moved under an inactive parent", [](Tree& t) { t.leaf.set_parent(&t.off); }},
        {"mid moved under an inactive parent and back",
         [](Tree& t) {
             // The way back matters as much as the way in: mid and leaf must become active again
             // under top although no flag was changed.
             t.mid.set_parent(&t.off, false);
             t.mid.set_parent(&t.top, false);
         }},
        {"inactive parent moved under mid, then switched on",
         [](Tree& t) {
             // Three levels of nesting: off hangs below leaf, so once mid is inactive, switching
             // off's own flag on must not make it active in the hierarchy.
             t.off.set_parent(&t.leaf);
             t.mid.set_active(false);
             t.off.set_active(true);
         }},
        {"leaf off under an inactive parent, then the parent on",
         [](Tree& t) {
             // The leaf's own flag goes off while it is already inactive through its parent.
             // Activating the parent must then leave the leaf inactive.
             t.leaf.set_parent(&t.off);
             t.leaf.set_active(false);
             t.off.set_active(true);
         }},
    };
    for (const Case& c : cases) {
        // A new tree for each case keeps one change from affecting the next.
        Tree t;
        c.change(t);
        // Checks the objects a change shouldn't touch as well, so activity spread too far is
        // caught along with activity spread too little.
        for (engine::SceneObject* o : {&t.top, &t.mid, &t.leaf, &t.off})
            EXPECT_EQ(o->active_in_hierarchy(), walked(*o)) << c.name << ": " << o->name;
    }
}

TEST(Lifecycle, DestroyTakesEffectAtEndOfFrame) {
    World world;
    auto& victim = world.create_object("victim");
    // Taken while the victim is alive. It has to keep resolving for the rest of the frame that
    // destroys it and read empty afterwards.
    engine::Ref<engine::SceneObject> ref(&victim);

    struct Killer : engine::Component {
        engine::Ref<engine::SceneObject> target;
        bool seen_after_destroy = false;
        // Destroys the target from inside an update, then looks it up at once in two ways, through
        // the reference and by name. Both must still find it.
        void update() override {
            // Once the target is gone the reference gives null and the body is skipped, so the
            // result of the one destroying frame stays in place.
            if (auto* t = target.get()) {
                world().destroy(*t);
                seen_after_destroy = target.get() != nullptr && world().find("victim") != nullptr;
            }
        }
    };
    auto& killer = world.create_object("killer").add_component<Killer>();
    killer.target = ref;
    world.step(0.016f);
    EXPECT_TRUE(killer.seen_after_destroy) << "still there for the rest of the frame";
    EXPECT_FALSE(ref) << "gone after the frame";
    EXPECT_EQ(world.find("victim"), nullptr);
}

TEST(Lifecycle, DestroyingParentDestroysChildrenAndComponentsReadMissing) {
    std::vector<std::string> log;  // outlives the world, whose shutdown still logs
    World world;
    auto& parent = world.create_object("p");
    auto& child = world.create_object("c", &parent);
    // The recorder sits on the child while only the parent is destroyed, so its destroy entry
    // proves that the destruction went down the hierarchy.
    auto& rec = add_recorder(child, log, "c");
    engine::Ref<Recorder> rec_ref(&rec);
    world.destroy(parent);
    world.step(0.016f);
    // References to components read empty as well as those to objects. The reference is tested
    // rather than rec, which dangles if the component has been freed.
    EXPECT_FALSE(rec_ref);
    EXPECT_TRUE(world.objects().empty());
    EXPECT_EQ(log.back(), "c:destroy");
}

TEST(Lifecycle, PersistentObjectsSurviveSceneUnload) {
    World world;
    auto& keep = world.create_object("keep");
    keep.dont_destroy_on_load();
    world.create_object("scene-only");
    // No step follows, so the scene's objects have to be out of the list when this call returns,
    // unlike with a plain destroy.
    world.unload_scene_objects();
    // Stops the test here on a wrong count, because the next line indexes the first element.
    ASSERT_EQ(world.objects().size(), 1u);
    EXPECT_EQ(world.objects()[0]->name, "keep");
}

TEST(Lifecycle, OperationsCallableByFullName) {
    World world;
    // The type name is the first half of the operation's full name, and it must come out as plain
    // Shop even for a struct local to a test.
    struct Shop : engine::Component {
        int opened = 0;
        void awake() override {
            // The object is active, so awake runs inside add_component and the operation can be
            // called without any step.
            bind("ShowShop", [this] { ++opened; });
        }
    };
    auto& shop = world.create_object("shop").add_component<Shop>();
    EXPECT_EQ(shop.type_name(), "Shop");
    EXPECT_TRUE(world.call_operation("Shop.ShowShop"));
    // An unknown operation on a known component is reported by the return value, and the count
    // below shows that nothing else ran in its place.
    EXPECT_FALSE(world.call_operation("Shop.Missing"));
    EXPECT_EQ(shop.opened, 1);
}

TEST(Transform, WorldAndLocalConversionsThroughParents) {
    World world;
    auto& parent = world.create_object("p");
    parent.transform().set_position({10, 0, 0});
    parent.transform().set_euler_angles({0, 90, 0});
    parent.transform().set_local_scale({2, 2, 2});
    auto& child = world.create_object("c", &parent);
    child.transform().set_local_position({0, 0, 1});
    // Yaw 90 turns forward (+z) to +x; scale 2 doubles the offset.
    engine::Vec3 p = child.transform().position();
    // The parent stands at x = 10, and the child's offset of 1 forward is scaled to 2 and turned
    // to +x, giving 10 + 2 = 12.
    EXPECT_NEAR(p.x, 12, 1e-4);
    EXPECT_NEAR(p.z, 0, 1e-4);
    child.transform().set_position({10, 0, 4});
    // The world offset from the parent is (0, 0, 4). Undoing the yaw of 90 turns +z into -x, and
    // dividing by the scale of 2 gives -2.
    EXPECT_NEAR(child.transform().local_position().x, -2, 1e-4);
    engine::Vec3 e = child.transform().euler_angles();
    // The child has no rotation of its own, so its world yaw is the parent's 90.
    EXPECT_NEAR(e.y, 90, 1e-3);
    // Re-parenting keeps the world position.
    child.set_parent(nullptr);
    EXPECT_NEAR(child.transform().position().z, 4, 1e-4);
}

// Compares rotations and not angle triples, because different triples can stand for the same
// rotation and the way back may choose another one.
TEST(Transform, EulerRoundTrip) {
    const engine::Vec3 cases[] = {
        {0, 0, 0}, {30, 45, 60}, {10, 200, 350}, {80, 10, 5}, {0, 270, 0}};
    for (auto c : cases) {
        engine::Quat q = engine::quat_from_euler(c);
        engine::Quat back = engine::quat_from_euler(engine::euler_from_quat(q));
        EXPECT_LT(engine::angle_between(q, back), 0.01f) << c.x << "," << c.y << "," << c.z;
    }
}

}  // namespace

namespace {

// Services go in reverse order of creation, so a later service may still use an earlier one
// while it shuts down.
std::vector<std::string> g_service_shutdowns;

// Its destructor writes to a global list, since the world that owned the service is going away
// while the order is being recorded.
struct FirstService {
    explicit FirstService(engine::World&) {}
    ~FirstService() { g_service_shutdowns.push_back("first"); }
};
// Asks for the other service while it is itself being constructed, so the order of the requests
// differs from the order in which construction finishes.
struct SecondService {
    engine::World& world;
    explicit SecondService(engine::World& w) : world(w) { world.service<FirstService>(); }
    ~SecondService() { g_service_shutdowns.push_back("second"); }
};

TEST(Lifecycle, ServicesShutDownNewestFirst) {
    // The list is global, so a repeated run in the same process would otherwise start with the old
    // entries.
    g_service_shutdowns.clear();
    {
        // The inner scope ends the world before the check, as the entries are written while the
        // services are destroyed.
        engine::World world;
        world.service<SecondService>();  // makes FirstService inside its constructor
        // Must return the service that already exists. A second instance would add a second first
        // entry to the list.
        world.service<FirstService>();
    }
    // FirstService finished constructing first, so it is the older one.
    EXPECT_EQ(g_service_shutdowns, (std::vector<std::string>{"second", "first"}));
}

}  // namespace
