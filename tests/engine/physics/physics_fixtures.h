// Small builders shared by the physics tests: objects carrying one collider, and a component
// that records the trigger events its object receives.
#pragma once

#include <string>
#include <vector>

#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/sphere_collider.h"
#include "engine/world.h"

namespace physics_test {

using engine::Vec3;

// Each builder makes a fresh object, places it, adds one collider and then sets its shape,
// returning a reference so a test can go on changing it. The shared template handles what the
// shapes have in common, and the typed wrappers add only their dimensions. The trigger recorder is
// attached separately, to the object of a collider already built.
template <typename T>
T& with_collider(engine::World& w, const std::string& name, Vec3 at, bool trigger) {
    auto& o = w.create_object(name);
    o.transform().set_position(at);
    auto& c = o.add_component<T>();
    c.set_is_trigger(trigger);
    return c;
}

inline engine::SphereCollider& sphere(engine::World& w, const std::string& name, Vec3 at,
                                      float radius, bool trigger = false) {
    auto& c = with_collider<engine::SphereCollider>(w, name, at, trigger);
    c.set_radius(radius);
    return c;
}

// The size is the full edge length: a box of size 2 centred at z = 6 has its near face at z = 5.
inline engine::BoxCollider& box(engine::World& w, const std::string& name, Vec3 at, Vec3 size,
                                bool trigger = false) {
    auto& c = with_collider<engine::BoxCollider>(w, name, at, trigger);
    c.set_size(size);
    return c;
}

inline engine::CapsuleCollider& capsule(engine::World& w, const std::string& name, Vec3 at,
                                        float radius, float height, bool trigger = false) {
    auto& c = with_collider<engine::CapsuleCollider>(w, name, at, trigger);
    c.set_radius(radius);
    c.set_height(height);
    return c;
}

// Writes "<own object>:enter:<other object>" and "...:exit:..." into a shared log.
struct TriggerLog : engine::Component {
    // Events are dropped while this is null.
    std::vector<std::string>* lines = nullptr;
    void on_trigger_enter(engine::Collider& other) override { note("enter", other); }
    void on_trigger_exit(engine::Collider& other) override { note("exit", other); }
    void note(const char* what, engine::Collider& other) {
        if (lines) lines->push_back(object().name + ":" + what + ":" + other.object().name);
    }
};

// Only the pointer to the list is kept, so the list must stay alive as long as events can arrive.
// Events are told from this collider's side; logging the other side takes a second call.
inline TriggerLog& log_triggers(engine::Collider& c, std::vector<std::string>& lines) {
    auto& l = c.object().add_component<TriggerLog>();
    l.lines = &lines;
    return l;
}

}  // namespace physics_test
