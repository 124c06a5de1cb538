/*
 * Plays a state machine described by a shared, read-only controller; the current state, its time
 * and the parameter values belong to this object. Setting a parameter changes no state by itself:
 * late_update() advances the time and then takes at most one transition whose conditions hold.
 * restart(), play() and transitions all go through enter(). A negative state index means that
 * nothing plays.
 */
#include "engine/anim/animator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/animator_controllers.h"
#include "engine/log.h"
#include "engine/scene_object.h"
#include "engine/world.h"

namespace engine {

void Animator::warn(const std::string& what) const {
    Log::warning("Animator on \"" + object().name + "\": " + what);
}

// An invalid controller is logged and treated as none, so the animator falls idle rather than
// going on with its previous one.
void Animator::set_controller(std::shared_ptr<const AnimatorController> controller) {
    if (controller) {
        if (auto valid = controller->validate(); !valid) {
            Log::error("Animator on \"" + object().name + "\": " + valid.error());
            controller = nullptr;
        }
    }
    controller_ = std::move(controller);
    restart();
}

void Animator::restart() {
    parameters_.reset(controller_.get());
    // Leaves the animator idle when there is no controller to enter a state of.
    state_ = -1;
    if (controller_) enter(controller_->default_state_index(), 0);
}

bool Animator::set_controller(const std::string& name) {
    auto& registry = world().service<AnimatorControllers>();
    auto controller = registry.find(name);
    if (!controller) {
        std::string known;
        for (const auto& n : registry.names()) known += (known.empty() ? "" : ", ") + n;
        // The current controller plays on when the name is unknown; the message lists the
        // registered names to help spot a misspelling.
        Log::error("Animator on \"" + object().name + "\": no controller named \"" + name +
                   "\" (registered: " + (known.empty() ? "none" : known) + ")");
        return false;
    }
    set_controller(std::move(controller));
    return true;
}

// A wrong name or type is only warned about, so the caller carries on.
void Animator::check(bool found, const char* type, const std::string& name) const {
    if (!found) warn(std::string("no ") + type + " parameter \"" + name + "\"");
}

void Animator::set_trigger(const std::string& name) {
    check(parameters_.set_trigger(name, true), "trigger", name);
}

void Animator::reset_trigger(const std::string& name) {
    check(parameters_.set_trigger(name, false), "trigger", name);
}

void Animator::set_bool(const std::string& name, bool value) {
    check(parameters_.set_bool(name, value), "bool", name);
}

bool Animator::get_bool(const std::string& name) const {
    return reported(parameters_.get_bool(name), "bool", name);
}

void Animator::set_integer(const std::string& name, int value) {
    check(parameters_.set_int(name, value), "int", name);
}

int Animator::get_integer(const std::string& name) const {
    return reported(parameters_.get_int(name), "int", name);
}

void Animator::set_float(const std::string& name, float value) {
    check(parameters_.set_float(name, value), "float", name);
}

float Animator::get_float(const std::string& name) const {
    return reported(parameters_.get_float(name), "float", name);
}

void Animator::play(const std::string& state, float normalized_time) {
    // A missing controller gives -1 as well, so both cases end in the same warning and leave the
    // current state alone.
    int index = controller_ ? controller_->state_index(state) : -1;
    if (index < 0) return warn("no state \"" + state + "\" to play");
    // Takes effect at once, whatever the transitions say. Negative, infinite and NaN times start
    // at 0; times above 1 are kept, so 2.5 is halfway through the third loop.
    enter(index, std::isfinite(normalized_time) ? std::max(normalized_time, 0.0f) : 0.0);
}

void Animator::set_speed(float speed) {
    // Time may stand still but not run backwards: the exit-time test looks for points crossed
    // going forwards.
    if (!std::isfinite(speed) || speed < 0) {
        warn("speed " + std::to_string(speed) + " is not allowed; using 0");
        speed = 0;
    }
    speed_ = speed;
}

AnimatorStateInfo Animator::current_state() const {
    if (!controller_ || state_ < 0) return {};
    const AnimatorState& s = controller_->states[state_];
    return {s.name, s.tag, s.length, s.loop, normalized_time_};
}

void Animator::on_enable() {
    if (!restart_on_enable_) return;
    restart_on_enable_ = false;
    restart();
}

void Animator::on_disable() {
    // The restart itself waits for on_enable(), so until then current_state() still tells where
    // the animator stopped.
    restart_on_enable_ = !keep_state_on_disable;
}

void Animator::enter(int state, double normalized_time) {
    state_ = state;
    normalized_time_ = normalized_time;
}

void Animator::late_update() {
    if (!controller_ || state_ < 0) return;
    const AnimatorState& s = controller_->states[state_];
    double before = normalized_time_;
    // Time is counted in state lengths and is not wrapped: 0.05 s in a state of 0.5 s at normal
    // speed adds 0.1, and 2.3 lies in the third loop.
    normalized_time_ +=
        static_cast<double>(world().time().delta_time) * s.speed * speed_ / s.length;
    try_transitions(before);
}

bool Animator::exit_time_reached(const AnimatorTransition& t, double before) const {
    if (!t.has_exit_time) return true;
    double now = normalized_time_;
    const AnimatorState& s = controller_->states[state_];
    if (!s.loop) return now >= t.exit_time;  // a finished state waits at its end
    // Met only in the frame that crosses the point. An exit time of 2.5 is met going from 2.4 to
    // 2.6 but not from 2.6 to 2.7, even if the other conditions hold only then.
    if (t.exit_time >= 1) return before < t.exit_time && now >= t.exit_time;
    // Below 1 the exit point comes round again on every loop.
    return std::floor(now - t.exit_time) > std::floor(before - t.exit_time);
}

void Animator::try_transitions(double before) {
    const std::string& current = controller_->states[state_].name;
    // Transitions without a `from` state apply in any state and are tried before the current
    // state's own; within each group the controller's order decides.
    for (bool any_state : {true, false}) {
        for (const auto& t : controller_->transitions) {
            if (t.from.empty() != any_state) continue;
            if (any_state ? (!t.can_transition_to_self && t.to == current) : t.from != current)
                continue;
            // Triggers are consumed only when a transition is taken, so one set early waits for
            // the exit time.
            if (!exit_time_reached(t, before) || !parameters_.holds(t)) continue;
            parameters_.consume_triggers(t);
            enter(controller_->state_index(t.to), 0);
            // `before` and `current` describe the state just left, so the new state's transitions
            // wait for the next frame.
            return;
        }
    }
}

}  // namespace engine
