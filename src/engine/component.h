// Component: a behaviour attached to a scene object. The World calls its handlers in this order:
//
//   awake()         once, when the component is added to an active object (or when its object
//                   first becomes active)
//   on_enable()     after awake, and whenever the component or its object becomes enabled/active
//   start()         once, in the tick phase of the first frame it is enabled, before its first tick
//   update()        every frame while enabled and active (tick phase)
//   late_update()   every frame after all ticks, routines, delayed calls and tweens
//   on_disable()    when disabled, deactivated or destroyed; its waiting routines stop here
//   on_destroy()    at the end of the frame in which it (or its object) was destroyed
//
// Physics and rendering notify on_trigger_enter/exit and on_became_visible/invisible. All on the
// main thread. Public operations that buttons, delayed calls and scripts invoke by name are bound
// with `bind("Name", ...)`; their full name is "<TypeName>.<Name>".
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/routine.h"

namespace engine {

class SceneObject;
class Transform;
class World;
class Collider;

using RoutineId = int;

class Component : public std::enable_shared_from_this<Component> {
  public:
    virtual ~Component() = default;

    virtual void awake() {}
    virtual void on_enable() {}
    virtual void start() {}
    virtual void update() {}
    virtual void late_update() {}
    virtual void on_disable() {}
    virtual void on_destroy() {}
    virtual void on_trigger_enter(Collider& other) {}
    virtual void on_trigger_exit(Collider& other) {}
    virtual void on_became_visible() {}
    virtual void on_became_invisible() {}

    SceneObject& object() const { return *object_; }
    Transform& transform() const;
    World& world() const;
    const std::string& type_name() const { return type_name_; }

    bool enabled() const { return enabled_; }
    void set_enabled(bool enabled);
    bool active_and_enabled() const;  // enabled and its object active in the hierarchy
    bool destroyed() const { return destroy_pending_ || destroyed_; }

    // Waiting routines owned by this component (see routine.h). Starting one on an inactive
    // component logs a warning and returns 0.
    RoutineId start_routine(Routine routine);
    void stop_routine(RoutineId id);
    void stop_all_routines();

    // Delayed and repeating calls of a bound operation, by name.
    void invoke(const std::string& operation, double delay_seconds);
    void invoke_repeating(const std::string& operation, double first_delay, double interval);
    void cancel_invoke(const std::string& operation);  // all pending calls of that operation
    void cancel_invoke();                              // every pending call of this component
    bool is_invoking(const std::string& operation) const;

    // Operations callable by name (buttons, invoke, the headless `press` command).
    void bind(const std::string& operation, std::function<void()> fn) {
        operations_[operation] = std::move(fn);
    }
    bool has_operation(const std::string& operation) const {
        return operations_.count(operation) > 0;
    }
    bool call(const std::string& operation);  // false (and an error log) when unbound
    const std::map<std::string, std::function<void()>>& operations() const { return operations_; }

  private:
    friend class SceneObject;
    friend class World;

    SceneObject* object_ = nullptr;
    std::string type_name_;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool live_enabled_ = false;      // on_enable delivered and not yet matched by on_disable
    std::uint64_t joined_pass_ = 0;  // the World's tick pass running (or last run) when added
    std::uint64_t serial_ = 0;       // order of adding, among every object and component
    bool ticks_ = false;             // has its own start, update or late_update
    bool destroy_pending_ = false;
    bool destroyed_ = false;
    std::map<std::string, std::function<void()>> operations_;
};

std::string demangled_type_name(
    const char* mangled);  // "game::UIMapController" -> "UIMapController"

}  // namespace engine
