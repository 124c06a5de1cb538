/*
 * Owns the scene's objects and services and drives them frame by frame. step() advances time, then
 * runs hooks, ticks, routines, timers and late ticks in a fixed order, and carries out queued
 * destroys near the end. Handlers may create or destroy objects while a list is being walked, so a
 * count of running passes postpones removals, and joins to the ticking list, until the outermost
 * pass ends. Moves stay in a log until the slowest registered reader has passed them.
 */
#include "engine/world.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/log.h"

namespace engine {

World::World() : clock_(std::make_unique<SystemClock>()), random_(std::make_unique<Random>()) {}

World::~World() {
    // Components see on_disable/on_destroy as on a normal shutdown, children before parents.
    auto objects = objects_;
    begin_deferred_removals();  // everything goes: no need to take each out of the lists
    // Newest roots go first; destroy_now takes each root's children with it, and a root already
    // destroyed by a handler is skipped.
    for (auto it = objects.rbegin(); it != objects.rend(); ++it)
        if (!(*it)->destroyed_ && !(*it)->parent_) destroy_now(**it);
    for (const auto& o : objects_) o->components_.clear();
    objects_.clear();
    hooks_.clear();
    services_.clear();  // the order list holds the last references: newest service goes first
    while (!service_order_.empty()) service_order_.pop_back();
}

Preferences& World::preferences() {
    assert(preferences_ && "No preferences store: call World::set_preferences first");
    return *preferences_;
}

int World::add_phase_hook(FramePhase phase, std::function<void()> hook) {
    int id = next_hook_++;
    hooks_.push_back({id, phase, std::move(hook)});
    return id;
}

void World::remove_phase_hook(int id) {
    // Emptied rather than erased because a hook may remove itself or another while run_hooks is
    // going through the list; run_hooks sweeps the empty ones when done.
    for (auto& h : hooks_)
        if (h.id == id) h.fn = nullptr;
}

void World::run_hooks(FramePhase phase) {
    // Indexed because a hook may add hooks and move the list's storage; one added for this phase
    // still runs in this pass.
    for (std::size_t i = 0; i < hooks_.size(); ++i) {
        if (hooks_[i].phase != phase || !hooks_[i].fn) continue;
        // Run from a copy, as the stored function may be emptied or moved during the call.
        auto fn = hooks_[i].fn;
        fn();
    }
    std::erase_if(hooks_, [](const Hook& h) { return !h.fn; });
}

void World::step(float dt) {
    if (dt < 0) dt = 0;
    time_.unscaled_delta_time = dt;
    // With dt 0.02 and time_scale 0.5, time moves on by 0.01 and unscaled_time by 0.02.
    time_.delta_time = dt * time_.time_scale;
    time_.time += time_.delta_time;
    time_.unscaled_time += dt;
    time_.realtime_since_startup += dt;
    time_.frame_count += 1;
    clock_->advance(dt);

    input_.begin_frame();
    run_hooks(FramePhase::Input);
    run_ticks();
    routines_.resume_frame(time_);
    scheduler_.run_due(time_.time);
    run_hooks(FramePhase::Tweens);
    run_late_ticks();
    run_hooks(FramePhase::Physics);
    routines_.resume_end_of_frame(time_);
    // End-of-frame hooks run before the queued destroys and so still find those objects;
    // AfterFrame hooks run once they are gone.
    run_hooks(FramePhase::EndOfFrame);
    process_destroys();
    run_hooks(FramePhase::AfterFrame);
    drop_taken_moves();
}

void World::run_for(double seconds, float dt) {
    // Rounded, so a quotient of 49.999 from float error still gives 50 frames.
    const int frames = static_cast<int>(std::lround(seconds / dt));
    for (int i = 0; i < frames; ++i) step(dt);
}

template <typename Visit>
void World::for_each_ticking(std::uint64_t pass, Visit&& visit) {
    // Keeps ticking_ in place while visit runs: removals leave null entries and joins wait, so
    // index i neither skips nor repeats a component.
    begin_deferred_removals();
    for (std::size_t i = 0; i < ticking_.size(); ++i) {
        Component* c = ticking_[i].component;
        // Read at the moment of the visit, so a component disabled or destroyed earlier in the
        // pass is passed over, as is one whose joined_pass_ is not below this pass.
        if (!c || c->joined_pass_ >= pass || !c->enabled_ || c->destroyed_) continue;
        if (!c->object_->active_in_hierarchy()) continue;
        visit(*c);
    }
    end_deferred_removals();
}

void World::add_ticking(Component& c) {
    Ticking entry{c.object_->serial_, c.serial_, &c};
    if (deferring_removals_ > 0) {
        ticking_joining_.push_back(entry);  // the places of a running pass must stay put
        return;
    }
    ticking_.insert(std::upper_bound(ticking_.begin(), ticking_.end(), entry), entry);
}

void World::remove_ticking(Component& c) {
    if (!c.ticks_) return;
    const Ticking key{c.object_->serial_, c.serial_, &c};
    // A component that joined during the running pass is still in the waiting list and has no
    // place in ticking_ yet.
    if (auto it = std::find_if(ticking_joining_.begin(), ticking_joining_.end(),
                               [&](const Ticking& t) { return t.component == &c; });
        it != ticking_joining_.end()) {
        ticking_joining_.erase(it);
        return;
    }
    auto it = std::lower_bound(ticking_.begin(), ticking_.end(), key);
    if (it == ticking_.end() || it->component != &c) return;
    if (deferring_removals_ > 0) {
        it->component = nullptr;
        ticking_holes_ = true;
    } else {
        ticking_.erase(it);
    }
}

void World::run_ticks() {
    const std::uint64_t pass = ++tick_passes_;
    // The starts due in this pass run before its first update.
    for_each_ticking(pass, [](Component& c) {
        if (c.started_) return;
        c.started_ = true;
        c.start();
    });
    for_each_ticking(pass, [](Component& c) {
        // A component that became active after the start walk had passed it has not started, and
        // waits for a later frame.
        if (c.started_) c.update();
    });
}

void World::run_late_ticks() {
    const std::uint64_t pass = ++tick_passes_;
    for_each_ticking(pass, [](Component& c) {
        if (c.started_) c.late_update();
    });
}

void World::end_deferred_removals() {
    // Passes nest; the inner ones leave the sweeping to the outermost.
    if (--deferring_removals_ > 0) return;
    if (removals_pending_) remove_destroyed();
    if (ticking_holes_) {
        std::erase_if(ticking_, [](const Ticking& t) { return !t.component; });
        ticking_holes_ = false;
    }
    auto joining = std::move(ticking_joining_);
    ticking_joining_.clear();
    for (const Ticking& t : joining)
        ticking_.insert(std::upper_bound(ticking_.begin(), ticking_.end(), t), t);
}

void World::remove_destroyed() {
    removals_pending_ = false;
    for (const auto& o : objects_) {
        if (o->destroyed_)
            o->components_.clear();
        else
            std::erase_if(o->components_, [](const auto& c) { return c->destroyed_; });
    }
    std::erase_if(objects_, [](const auto& o) { return o->destroyed_; });
}

std::uint32_t World::take_move_slot() {
    std::uint32_t slot;
    if (free_move_slots_.empty()) {
        slot = static_cast<std::uint32_t>(move_stamps_.size());
        move_stamps_.push_back(0);
    } else {
        slot = free_move_slots_.back();
        free_move_slots_.pop_back();
    }
    note_moved(slot);  // a stamp no earlier holder of the slot left behind
    return slot;
}

namespace {
constexpr std::uint64_t kNoReader = ~std::uint64_t{0};
}

int World::add_move_reader() {
    // Positions keep counting up as old moves are dropped, so they are not indices into moves_. A
    // new reader starts at the end and gets only later moves.
    const std::uint64_t end = moves_begin_ + moves_.size();
    ++move_reader_count_;
    for (std::size_t r = 0; r < move_readers_.size(); ++r) {
        if (move_readers_[r] != kNoReader) continue;
        move_readers_[r] = end;
        return static_cast<int>(r);
    }
    move_readers_.push_back(end);
    return static_cast<int>(move_readers_.size() - 1);
}

void World::remove_move_reader(int reader) {
    move_readers_[static_cast<std::size_t>(reader)] = kNoReader;
    // With no reader left the log is dropped at once; moves_begin_ moves past it so positions do
    // not go backwards.
    if (--move_reader_count_ == 0) {
        moves_begin_ += moves_.size();
        moves_.clear();
    }
}

void World::drop_taken_moves() {
    // Starts from the end and falls to the slowest reader: with the log at 100 to 110 and readers
    // at 104 and 110, taken is 104 and 4 moves go.
    std::uint64_t taken = moves_begin_ + moves_.size();
    for (std::uint64_t at : move_readers_)
        if (at != kNoReader) taken = std::min(taken, at);
    const auto count = static_cast<std::size_t>(taken - moves_begin_);
    if (count == 0) return;
    moves_.erase(moves_.begin(), moves_.begin() + static_cast<std::ptrdiff_t>(count));
    moves_begin_ = taken;
}

SceneObject& World::create_object(std::string name, SceneObject* parent) {
    auto object = std::make_shared<SceneObject>(*this, std::move(name));
    objects_.push_back(object);
    if (parent) object->set_parent(parent, false);
    return *object;
}

void World::destroy(SceneObject& object, double delay) {
    if (object.destroyed()) return;
    if (delay > 0) {
        // Held weakly so the timer does not keep the object alive; if it is gone by then, nothing
        // happens.
        std::weak_ptr<SceneObject> weak = object.weak_from_this();
        scheduler_.schedule(nullptr, "destroy", time_.time, delay, -1, [this, weak] {
            if (auto o = weak.lock()) destroy(*o);
        });
        return;
    }
    object.destroy_pending_ = true;
    // Queued for process_destroys; until then the object stays listed and this call has run none
    // of its handlers.
    pending_object_destroys_.push_back(object.weak_from_this());
}

void World::destroy(Component& component) {
    if (component.destroyed()) return;
    component.destroy_pending_ = true;
    pending_component_destroys_.push_back(component.weak_from_this());
}

void World::destroy_immediate(SceneObject& object) {
    destroy_now(object);
}

void World::process_destroys() {
    // Destroy handlers may destroy more; loop until nothing is pending. The lists are swept
    // once at the end rather than once per object.
    if (pending_object_destroys_.empty() && pending_component_destroys_.empty()) return;
    begin_deferred_removals();
    while (!pending_object_destroys_.empty() || !pending_component_destroys_.empty()) {
        // The batch is moved out first because handlers may queue more while it is walked; the
        // loop picks those up in its next round.
        auto components = std::move(pending_component_destroys_);
        pending_component_destroys_.clear();
        for (auto& weak : components)
            if (auto c = weak.lock()) destroy_component_now(*c);
        auto objects = std::move(pending_object_destroys_);
        pending_object_destroys_.clear();
        for (auto& weak : objects)
            if (auto o = weak.lock()) destroy_now(*o);
    }
    end_deferred_removals();
}

void World::destroy_component_now(Component& c) {
    if (c.destroyed_) return;
    // Holds the component to the end of the function, since the erase below may drop the last
    // other reference.
    auto keep = c.shared_from_this();
    if (c.live_enabled_) {
        c.live_enabled_ = false;
        routines_.stop_all(c);
        c.on_disable();
    }
    // Done a second time for routines that on_disable may have started.
    routines_.stop_all(c);
    scheduler_.cancel_all(&c);
    if (c.awoken_) c.on_destroy();
    c.destroyed_ = true;
    remove_ticking(c);
    if (deferring_removals_ > 0) {
        removals_pending_ = true;
        return;
    }
    std::erase_if(c.object_->components_, [&](const auto& p) { return p.get() == &c; });
}

void World::destroy_now(SceneObject& object) {
    if (object.destroyed_) return;
    auto keep = object.shared_from_this();
    // Copied because each child takes itself out of children_ as it goes.
    auto children = object.children_;
    for (auto* child : children) destroy_now(*child);
    auto components = object.components_;
    // The live components are disabled before the first on_destroy below, so on_destroy finds its
    // neighbours already stopped.
    for (auto& c : components) {
        if (c->live_enabled_) {
            c->live_enabled_ = false;
            routines_.stop_all(*c);
            c->on_disable();
        }
    }
    for (auto& c : components) {
        routines_.stop_all(*c);
        scheduler_.cancel_all(c.get());
        // A component destroyed on its own earlier may still be listed while removals are
        // deferred; its on_destroy is not repeated.
        if (c->awoken_ && !c->destroyed_) c->on_destroy();
        c->destroyed_ = true;
        remove_ticking(*c);
    }
    object.destroyed_ = true;
    if (object.parent_) std::erase(object.parent_->children_, &object);
    object.parent_ = nullptr;
    object.transform_.changed();
    free_move_slots_.push_back(object.move_slot_);  // a later change here only stamps it again
    if (deferring_removals_ > 0) {
        removals_pending_ = true;
        return;
    }
    object.components_.clear();
    std::erase_if(objects_, [&](const auto& p) { return p.get() == &object; });
}

SceneObject* World::find(const std::string& name) const {
    // Inactive objects are passed over; among equal names the first in objects_ wins.
    for (const auto& o : objects_)
        if (!o->destroyed_ && o->name == name && o->active_in_hierarchy()) return o.get();
    return nullptr;
}

SceneObject* World::find_with_tag(const std::string& tag) const {
    for (const auto& o : objects_)
        if (!o->destroyed_ && o->tag == tag && o->active_in_hierarchy()) return o.get();
    return nullptr;
}

std::vector<SceneObject*> World::find_objects_with_tag(const std::string& tag) const {
    std::vector<SceneObject*> out;
    for (const auto& o : objects_)
        if (!o->destroyed_ && o->tag == tag && o->active_in_hierarchy()) out.push_back(o.get());
    return out;
}

bool World::call_operation(const std::string& full_name) {
    // Split at the last dot, so A.B.Run means operation Run on type A.B.
    auto dot = full_name.rfind('.');
    if (dot == std::string::npos) return false;
    std::string type = full_name.substr(0, dot);
    std::string op = full_name.substr(dot + 1);
    for (const auto& o : objects_) {
        if (o->destroyed_ || !o->active_in_hierarchy()) continue;
        // The copy keeps the component alive should its operation destroy it.
        auto components = o->components_;
        for (auto& c : components) {
            if (c->type_name_ == type && c->enabled_ && c->has_operation(op)) return c->call(op);
        }
    }
    return false;
}

void World::unload_scene_objects() {
    // Walks a copy, so objects created by destroy handlers are left in the World.
    auto objects = objects_;
    begin_deferred_removals();
    for (auto& o : objects) {
        // Children follow their root, whatever their own persistent_ says.
        if (o->destroyed_ || o->parent_) continue;
        if (!o->persistent_) destroy_now(*o);
    }
    end_deferred_removals();
}

std::optional<std::string> World::stale_reference() const {
    if (deferring_removals_ > 0) return std::nullopt;  // mid-pass: the lists are swept after it
    for (const auto& o : objects_) {
        if (o->destroyed_) return "the destroyed object \"" + o->name + "\" is still listed";
        if (o->parent_ && o->parent_->destroyed_)
            return "\"" + o->name + "\" has the destroyed parent \"" + o->parent_->name + "\"";
        for (const SceneObject* child : o->children_)
            if (child->destroyed_)
                return "\"" + o->name + "\" has the destroyed child \"" + child->name + "\"";
        for (const auto& c : o->components_)
            if (c->destroyed_)
                return "\"" + o->name + "\" holds its destroyed " + c->type_name_ + " component";
    }
    // Outside a pass a null place counts as a leftover too, because end_deferred_removals should
    // have swept it.
    for (const Ticking& t : ticking_)
        if (!t.component || t.component->destroyed_) return "a destroyed component is still ticked";
    return std::nullopt;
}

}  // namespace engine
