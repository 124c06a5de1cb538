// Animator: plays an AnimatorController's state machine on its scene object. Game code sets
// parameters and triggers (in its ticks, delayed calls or routines) and asks which state plays;
// the animator moves time on and takes at most one transition per frame in its late tick, so
// everything set earlier in the same frame is seen at once, and the new state is visible to the
// next frame's ticks. Transitions switch at once (there are no poses to cross-fade).
//
// Transitions: any-state ones are tried first, then those of the playing state, each in the
// controller's order; the first whose conditions all hold (and whose exit time, if it has one,
// was reached this frame) is taken, and the triggers it tested are consumed. A trigger nobody
// consumes stays set until reset. Disabling the animator (or its object) freezes it; enabling it
// again starts over from the default state with default parameters, unless
// `keep_state_on_disable`. Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/anim/animator_controller.h"
#include "engine/anim/animator_parameters.h"
#include "engine/anim/animator_state_info.h"
#include "engine/component.h"

namespace engine {

class Animator : public Component {
  public:
    bool keep_state_on_disable = false;

    // Swaps the controller at any time: the default state starts, parameters take defaults. A
    // controller that fails `validate` is refused (logged) and leaves the animator empty.
    void set_controller(std::shared_ptr<const AnimatorController> controller);
    bool set_controller(const std::string& name);  // from the World's AnimatorControllers
    const AnimatorController* controller() const { return controller_.get(); }

    void set_trigger(const std::string& name);
    void reset_trigger(const std::string& name);
    void set_bool(const std::string& name, bool value);
    bool get_bool(const std::string& name) const;
    void set_integer(const std::string& name, int value);
    int get_integer(const std::string& name) const;
    void set_float(const std::string& name, float value);
    float get_float(const std::string& name) const;

    // Jumps to `state` now, at the given normalised time.
    void play(const std::string& state, float normalized_time = 0);
    float speed() const { return speed_; }  // multiplies every state's speed; 0 freezes
    void set_speed(float speed);

    AnimatorStateInfo current_state() const;

    void on_enable() override;
    void on_disable() override;
    void late_update() override;

  private:
    void restart();
    void enter(int state, double normalized_time);
    bool exit_time_reached(const AnimatorTransition& t, double before) const;
    void try_transitions(double before);
    void warn(const std::string& what) const;
    void check(bool found, const char* type, const std::string& name) const;
    template <typename T>
    T reported(std::optional<T> value, const char* type, const std::string& name) const {
        check(value.has_value(), type, name);
        return value.value_or(T{});
    }

    std::shared_ptr<const AnimatorController> controller_;
    AnimatorParameters parameters_;
    int state_ = -1;
    double normalized_time_ = 0;
    float speed_ = 1;
    bool restart_on_enable_ = false;
};

}  // namespace engine
