// AnimatorController: the data of one animation state machine, shared by every Animator that
// uses it: its states (name, tag, length, loop, speed), its parameters with their defaults, and
// the transitions between states. Built once by content code and registered by name in the
// AnimatorControllers registry; `validate` says what is wrong with a broken one. Immutable
// once registered; read on the main thread.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/result.h"

namespace engine {

struct AnimatorState {
    AnimatorState(std::string name, std::string tag = "", float length = 1, bool loop = false,
                  float speed = 1)
        : name(std::move(name)), tag(std::move(tag)), length(length), loop(loop), speed(speed) {}

    std::string name;
    std::string tag;
    float length = 1;   // seconds of one play at speed 1
    bool loop = false;  // a non-looping state rests on its last frame
    float speed = 1;
};

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float default_float = 0;
    int default_int = 0;
    bool default_bool = false;

    static AnimatorParameter floating(std::string name, float value = 0);
    static AnimatorParameter integer(std::string name, int value = 0);
    static AnimatorParameter boolean(std::string name, bool value = false);
    static AnimatorParameter trigger(std::string name);
};

enum class ConditionMode {
    If,        // trigger set, or bool true
    IfNot,     // bool false
    Equals,    // int ==
    NotEqual,  // int !=
    Greater,   // int or float >
    Less,      // int or float <
};

struct AnimatorCondition {
    ConditionMode mode = ConditionMode::If;
    std::string parameter;
    float threshold = 0;

    static AnimatorCondition trigger(std::string parameter);
    static AnimatorCondition is_true(std::string parameter);
    static AnimatorCondition is_false(std::string parameter);
    static AnimatorCondition equals(std::string parameter, int value);
    static AnimatorCondition not_equal(std::string parameter, int value);
    static AnimatorCondition greater(std::string parameter, float value);
    static AnimatorCondition less(std::string parameter, float value);
};

struct AnimatorTransition {
    AnimatorTransition(std::string from, std::string to, std::vector<AnimatorCondition> conditions,
                       bool has_exit_time = false, float exit_time = 1)
        : from(std::move(from)),
          to(std::move(to)),
          conditions(std::move(conditions)),
          has_exit_time(has_exit_time),
          exit_time(exit_time) {}

    std::string from;  // a state name; empty: from any state
    std::string to;
    std::vector<AnimatorCondition> conditions;  // all must hold
    bool has_exit_time = false;
    float exit_time = 1;  // normalised time of the source state at which it may leave
    // Any-state transitions only: may re-enter the state already playing.
    bool can_transition_to_self = false;
};

struct AnimatorController {
    std::string name;
    std::vector<AnimatorState> states;
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorTransition> transitions;
    std::string default_state;  // empty: the first state

    int state_index(std::string_view state) const;          // -1 when missing
    int parameter_index(std::string_view parameter) const;  // -1 when missing
    int default_state_index() const;

    // Every state, parameter and condition is well formed and every name used is defined.
    Status validate() const;
};

}  // namespace engine
