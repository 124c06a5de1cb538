/*
 * Holds one value slot per controller parameter and evaluates transition conditions against the
 * slots. `reset` must come first, as it binds the controller and fills the slots; setters and
 * getters then go through `find`, which matches both name and type. For a transition, `holds` is
 * asked first, and `consume_triggers` clears its triggers once it is taken.
 */
#include "engine/anim/animator_parameters.h"

namespace engine {

void AnimatorParameters::reset(const AnimatorController* controller) {
    // A plain pointer: the caller must keep the controller alive until the next `reset`.
    controller_ = controller;
    // Slot i belongs to parameter i. With a null controller the list stays empty and `find`
    // returns null, so setters return false and getters return nothing.
    values_.clear();
    if (!controller_) return;
    for (const auto& p : controller_->parameters)
        values_.push_back({p.default_float, p.default_int, p.default_bool});
}

const AnimatorParameters::Value* AnimatorParameters::find(std::string_view name,
                                                          AnimatorParameterType type) const {
    if (!controller_) return nullptr;
    int i = controller_->parameter_index(name);
    if (i < 0 || controller_->parameters[i].type != type) return nullptr;
    return &values_[i];
}

AnimatorParameters::Value* AnimatorParameters::find(std::string_view name,
                                                    AnimatorParameterType type) {
    return const_cast<Value*>(std::as_const(*this).find(name, type));
}

bool AnimatorParameters::set_float(std::string_view name, float value) {
    return assign(name, AnimatorParameterType::Float, &Value::f, value);
}

bool AnimatorParameters::set_int(std::string_view name, int value) {
    return assign(name, AnimatorParameterType::Int, &Value::i, value);
}

bool AnimatorParameters::set_bool(std::string_view name, bool value) {
    return assign(name, AnimatorParameterType::Bool, &Value::b, value);
}

bool AnimatorParameters::set_trigger(std::string_view name, bool set) {
    return assign(name, AnimatorParameterType::Trigger, &Value::b, set);
}

std::optional<float> AnimatorParameters::get_float(std::string_view name) const {
    const Value* v = find(name, AnimatorParameterType::Float);
    return v ? std::optional<float>(v->f) : std::nullopt;
}

std::optional<int> AnimatorParameters::get_int(std::string_view name) const {
    const Value* v = find(name, AnimatorParameterType::Int);
    return v ? std::optional<int>(v->i) : std::nullopt;
}

std::optional<bool> AnimatorParameters::get_bool(std::string_view name) const {
    const Value* v = find(name, AnimatorParameterType::Bool);
    // Bools and triggers share the field `b` but differ in type, so a second lookup is needed.
    if (!v) v = find(name, AnimatorParameterType::Trigger);
    return v ? std::optional<bool>(v->b) : std::nullopt;
}

bool AnimatorParameters::holds(const AnimatorCondition& c) const {
    // The controller was validated, so the parameter exists and suits the mode.
    int index = controller_->parameter_index(c.parameter);
    const Value& v = values_[index];
    bool is_int = controller_->parameters[index].type == AnimatorParameterType::Int;
    // An int of 3 is compared as 3.0, so it passes Greater with a threshold of 2.5.
    float number = is_int ? static_cast<float>(v.i) : v.f;
    switch (c.mode) {
        case ConditionMode::If:
            return v.b;
        case ConditionMode::IfNot:
            return !v.b;
        case ConditionMode::Equals:
            return v.i == static_cast<int>(c.threshold);
        case ConditionMode::NotEqual:
            return v.i != static_cast<int>(c.threshold);
        case ConditionMode::Greater:
            return number > c.threshold;
        case ConditionMode::Less:
            return number < c.threshold;
    }
    return false;
}

bool AnimatorParameters::holds(const AnimatorTransition& transition) const {
    for (const auto& c : transition.conditions)
        if (!holds(c)) return false;
    // Reached at once for an empty list, which suits a transition with only an exit time.
    return true;
}

void AnimatorParameters::consume_triggers(const AnimatorTransition& transition) {
    // `set_trigger` refuses a name of another type, so bools, ints and floats tested by the
    // transition keep their values.
    for (const auto& c : transition.conditions) set_trigger(c.parameter, false);
}

}  // namespace engine
