// World: the running game. It owns the scene objects, the clocks, the random source, the
// input state, the routines and timers, and the engine services (physics, tweens, scenes, UI,
// audio, ...), and runs the frame loop. One World per run (tests make their own).
//
// One frame (`step`), in this order:
//   1. input        Input::begin_frame applies the events fed since the last frame
//   2. ticks        start() of components not yet started, then update() of every component
//   3. routines     waiting routines whose wait is over resume
//   4. timers       delayed calls and repeating timers that are due run
//   5. tweens       tweens advance (and other services hooked on this phase)
//   6. late ticks   late_update() of every component
//   7. physics      fixed physics steps for the elapsed time, then trigger enter/exit events
//   8. end of frame routines waiting for the end of the frame resume; visibility is updated
//   9. destroys     objects and components destroyed during the frame go (on_disable,
//                   on_destroy) and from then on read as missing
//  10. after frame  the frame is over: hooks that hand on what the frame left (native location
//                   updates are dispatched, permission answers delivered, the event log reports
//                   a failed write, the preferences store commits the writes it had to keep)
// Services hook themselves on a phase with `add_phase_hook` (input, tweens, physics, end of
// frame, after frame); the hooks of one phase run in the order they were added, and a service
// adds its hook when it is first made. On the input phase these are the event log (stamps the
// frame's time), the scene manager (advances scene loads), the audio system (advances its
// backend), the UI (dispatches pointers), the web requests (deliver finished transfers) and the
// location pump (polls the location service), in the order the run first makes them; none of them
// reads what another writes in that phase, so no order among them is relied on. Main thread only;
// frame_order_test.cpp holds a frame to this order.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/clock.h"
#include "engine/input.h"
#include "engine/random.h"
#include "engine/routines.h"
#include "engine/scene_object.h"
#include "engine/scheduler.h"
#include "engine/screen.h"
#include "engine/time.h"

namespace engine {

class Preferences;

enum class FramePhase { Input, Tweens, Physics, EndOfFrame, AfterFrame };

class World {
  public:
    World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;
    ~World();

    // --- the frame loop ---
    void step(float dt);                                 // one frame of `dt` unscaled seconds
    void run_for(double seconds, float dt = 1.0f / 60);  // fixed-step frames (tests, headless)
    int add_phase_hook(FramePhase phase, std::function<void()> hook);
    void remove_phase_hook(int id);

    // --- objects ---
    SceneObject& create_object(std::string name, SceneObject* parent = nullptr);
    void destroy(SceneObject& object, double delay = 0);  // takes effect at the end of the frame
    void destroy(Component& component);
    void destroy_immediate(SceneObject& object);
    const std::vector<std::shared_ptr<SceneObject>>& objects() const { return objects_; }
    SceneObject* find(const std::string& name) const;          // active objects only
    SceneObject* find_with_tag(const std::string& tag) const;  // active objects only
    std::vector<SceneObject*> find_objects_with_tag(const std::string& tag) const;
    template <typename T>
    T* find_object_of_type(bool include_inactive = false) const {
        for (const auto& o : objects_) {
            if (o->destroyed_ || (!include_inactive && !o->active_in_hierarchy())) continue;
            if (auto* t = o->get_component<T>()) return t;
        }
        return nullptr;
    }
    template <typename T>
    std::vector<T*> find_objects_of_type(bool include_inactive = false) const {
        std::vector<T*> out;
        for (const auto& o : objects_) {
            if (o->destroyed_ || (!include_inactive && !o->active_in_hierarchy())) continue;
            for (auto* t : o->get_components<T>()) out.push_back(t);
        }
        return out;
    }
    // Calls "TypeName.Operation" on the first active component of that type that binds it.
    bool call_operation(const std::string& full_name);

    // Scene bookkeeping: new objects join the active scene; `unload_scene_objects` destroys
    // every object of the old scenes that was not marked persistent (immediately).
    const std::string& active_scene() const { return active_scene_; }
    void set_active_scene(std::string name) { active_scene_ = std::move(name); }
    void unload_scene_objects();
    // Between frames: names the first destroyed object or component the World still lists (an
    // object, a parent or child link, a component of a live object, a tick entry), or nothing.
    // A consistency check for long runs; linear in the objects and components.
    std::optional<std::string> stale_reference() const;

    // --- services ---
    Time& time() { return time_; }
    const Time& time() const { return time_; }
    WallClock& clock() { return *clock_; }
    void set_clock(std::unique_ptr<WallClock> clock) { clock_ = std::move(clock); }
    Random& random() { return *random_; }
    void set_random(std::unique_ptr<Random> random) { random_ = std::move(random); }
    Input& input() { return input_; }
    Screen& screen() { return screen_; }
    Routines& routines() { return routines_; }
    Scheduler& scheduler() { return scheduler_; }
    Preferences& preferences();  // asserts that one was set
    bool has_preferences() const { return preferences_ != nullptr; }
    void set_preferences(std::shared_ptr<Preferences> prefs) { preferences_ = std::move(prefs); }

    // A service of type T, made with T(World&) (or T() when it takes no World) on first use and
    // kept for the World's life.
    template <typename T>
    T& service() {
        auto key = std::type_index(typeid(T));
        auto it = services_.find(key);
        if (it != services_.end()) return *static_cast<T*>(it->second.get());
        std::shared_ptr<T> made;
        if constexpr (std::is_constructible_v<T, World&>)
            made = std::make_shared<T>(*this);
        else
            made = std::make_shared<T>();
        T& ref = *made;
        services_[key] = made;
        service_order_.push_back(made);
        return ref;
    }
    // State of one run that several objects share (flags, the registered single instances): held
    // by the World, so two Worlds in one process never share it. Made with T() on first use.
    template <typename T>
    T& run_state() {
        return service<T>();
    }
    template <typename T>
    T* find_service() const {
        auto it = services_.find(std::type_index(typeid(T)));
        return it == services_.end() ? nullptr : static_cast<T*>(it->second.get());
    }

    // --- moves ---
    // Every object has a slot here whose stamp changes whenever its transform's world values go
    // out of date. Something kept from those values (a renderer's bounds, a collider's shape)
    // that took the stamp while reading them is current while the stamp stands; the stamps lie
    // side by side, so a pass over thousands of kept things reads them without visiting each
    // object. A slot freed by a destroyed object is given to a later one.
    std::uint64_t move_stamp(std::uint32_t slot) const { return move_stamps_[slot]; }
    // The moves as a list: a reader (a service that keeps something from the world values)
    // takes the slots stamped since it last read, so it revisits what moved and nothing else.
    // A slot is listed once each time its object's world values go out of date (a parent's
    // move lists its children too); a slot may be listed again, or belong to another object
    // by the time it is read, so a reader compares the stamp it kept. Only kept while some
    // reader is registered; the slots every reader has taken are dropped after each frame.
    int add_move_reader();
    void remove_move_reader(int reader);
    // Calls visit(slot) for each slot listed since the reader's last call, including those
    // listed while it runs.
    template <typename Visit>
    void take_moves(int reader, Visit&& visit) {
        std::uint64_t& at = move_readers_[static_cast<std::size_t>(reader)];
        while (at < moves_begin_ + moves_.size())
            visit(moves_[static_cast<std::size_t>(at++ - moves_begin_)]);
    }

  private:
    friend class SceneObject;
    friend class Component;
    friend class Transform;

    std::uint32_t take_move_slot();
    void note_moved(std::uint32_t slot) {
        move_stamps_[slot] = ++move_clock_;
        if (move_reader_count_ > 0) moves_.push_back(slot);
    }
    void drop_taken_moves();

    void run_ticks();
    void run_late_ticks();
    void run_hooks(FramePhase phase);
    void process_destroys();
    void destroy_now(SceneObject& object);
    void destroy_component_now(Component& component);

    // The tick passes walk the components that have a start, update or late_update of their
    // own, in place, by index, in the order of their objects' creation and then of their
    // adding (the order of the objects and of each object's components). Components added
    // during a pass join the next one (their joined_pass_ is this pass); objects and
    // components destroyed during it stay in the lists, marked, until the pass is over.
    struct Ticking {
        std::uint64_t object_serial;
        std::uint64_t component_serial;
        Component* component;  // null once removed while a pass ran
        bool operator<(const Ticking& o) const {
            return object_serial != o.object_serial ? object_serial < o.object_serial
                                                    : component_serial < o.component_serial;
        }
    };
    template <typename Visit>
    void for_each_ticking(std::uint64_t pass, Visit&& visit);
    void add_ticking(Component& component);
    void remove_ticking(Component& component);
    void begin_deferred_removals() { ++deferring_removals_; }
    void end_deferred_removals();
    void remove_destroyed();

    std::vector<std::uint64_t> move_stamps_;
    std::vector<std::uint32_t> free_move_slots_;
    std::uint64_t move_clock_ = 0;
    std::vector<std::uint32_t> moves_;         // slots listed and not yet taken by every reader
    std::uint64_t moves_begin_ = 0;            // the place of moves_[0] in the whole list
    std::vector<std::uint64_t> move_readers_;  // each reader's next place; kNoReader when removed
    int move_reader_count_ = 0;
    std::vector<std::shared_ptr<SceneObject>> objects_;
    std::vector<std::weak_ptr<SceneObject>> pending_object_destroys_;
    std::vector<std::weak_ptr<Component>> pending_component_destroys_;
    std::string active_scene_ = "Main";
    std::uint64_t tick_passes_ = 0;
    std::uint64_t next_serial_ = 1;
    std::vector<Ticking> ticking_;          // sorted
    std::vector<Ticking> ticking_joining_;  // added while removals were deferred
    bool ticking_holes_ = false;
    int deferring_removals_ = 0;
    bool removals_pending_ = false;

    Time time_;
    std::unique_ptr<WallClock> clock_;
    std::unique_ptr<Random> random_;
    Input input_;
    Screen screen_;
    Routines routines_;
    Scheduler scheduler_;
    std::shared_ptr<Preferences> preferences_;

    struct Hook {
        int id;
        FramePhase phase;
        std::function<void()> fn;
    };
    std::vector<Hook> hooks_;
    int next_hook_ = 1;

    std::map<std::type_index, std::shared_ptr<void>> services_;
    std::vector<std::shared_ptr<void>> service_order_;  // destroyed in reverse order of creation
};

}  // namespace engine
