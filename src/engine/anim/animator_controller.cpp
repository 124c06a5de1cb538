/*
 * Builds the parts of an animation state machine, looks them up by name and checks that a
 * controller is consistent. The factory functions fill parameter and condition records; the
 * lookups turn names into positions in the controller's vectors, with -1 for a miss. Validation
 * rests on those lookups, and AnimatorParameters relies on a controller having passed it, because
 * it evaluates conditions without checking them again.
 */
#include "engine/anim/animator_controller.h"

#include <cmath>
#include <set>

namespace engine {

// The initialiser is positional: name, type, then the float, int and bool defaults, so it must
// follow the field order of AnimatorParameter.
AnimatorParameter AnimatorParameter::floating(std::string name, float value) {
    return {std::move(name), AnimatorParameterType::Float, value, 0, false};
}
AnimatorParameter AnimatorParameter::integer(std::string name, int value) {
    return {std::move(name), AnimatorParameterType::Int, 0, value, false};
}
AnimatorParameter AnimatorParameter::boolean(std::string name, bool value) {
    return {std::move(name), AnimatorParameterType::Bool, 0, 0, value};
}
AnimatorParameter AnimatorParameter::trigger(std::string name) {
    return {std::move(name), AnimatorParameterType::Trigger, 0, 0, false};
}

// Gives the same record as `is_true`; the type of the named parameter decides whether a trigger or
// a bool is read.
AnimatorCondition AnimatorCondition::trigger(std::string p) {
    return {ConditionMode::If, std::move(p), 0};
}
AnimatorCondition AnimatorCondition::is_true(std::string p) {
    return {ConditionMode::If, std::move(p), 0};
}
AnimatorCondition AnimatorCondition::is_false(std::string p) {
    return {ConditionMode::IfNot, std::move(p), 0};
}
// The int travels as a float threshold, and AnimatorParameters casts it back to int before
// comparing.
AnimatorCondition AnimatorCondition::equals(std::string p, int value) {
    return {ConditionMode::Equals, std::move(p), static_cast<float>(value)};
}
AnimatorCondition AnimatorCondition::not_equal(std::string p, int value) {
    return {ConditionMode::NotEqual, std::move(p), static_cast<float>(value)};
}
AnimatorCondition AnimatorCondition::greater(std::string p, float value) {
    return {ConditionMode::Greater, std::move(p), value};
}
AnimatorCondition AnimatorCondition::less(std::string p, float value) {
    return {ConditionMode::Less, std::move(p), value};
}

int AnimatorController::state_index(std::string_view state) const {
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].name == state) return static_cast<int>(i);
    return -1;
}

// The index also addresses the live value in AnimatorParameters, which keeps its values in the
// same order.
int AnimatorController::parameter_index(std::string_view parameter) const {
    for (std::size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == parameter) return static_cast<int>(i);
    return -1;
}

int AnimatorController::default_state_index() const {
    if (states.empty()) return -1;
    // A named default that matches no state gives -1 here, which `validate` reports as missing.
    return default_state.empty() ? 0 : state_index(default_state);
}

namespace {

// A trigger can only be tested for being set, and a float has no equality modes.
// AnimatorParameters::holds depends on this when it picks the value field by mode.
bool mode_fits(ConditionMode mode, AnimatorParameterType type) {
    switch (type) {
        case AnimatorParameterType::Trigger:
            return mode == ConditionMode::If;
        case AnimatorParameterType::Bool:
            return mode == ConditionMode::If || mode == ConditionMode::IfNot;
        case AnimatorParameterType::Int:
            return mode == ConditionMode::Equals || mode == ConditionMode::NotEqual ||
                   mode == ConditionMode::Greater || mode == ConditionMode::Less;
        case AnimatorParameterType::Float:
            return mode == ConditionMode::Greater || mode == ConditionMode::Less;
    }
    return false;
}

}  // namespace

Status AnimatorController::validate() const {
    auto fail = [this](const std::string& what) {
        return make_error("animator controller \"" + name + "\": " + what);
    };
    if (name.empty()) return fail("has no name");
    if (states.empty()) return fail("has no states");
    std::set<std::string> seen;
    for (const auto& s : states) {
        if (s.name.empty()) return fail("a state has no name");
        if (!seen.insert(s.name).second) return fail("state \"" + s.name + "\" is defined twice");
        // The finite test is needed because NaN <= 0 is false and would slip through the second
        // test.
        if (!std::isfinite(s.length) || s.length <= 0)
            return fail("state \"" + s.name + "\" needs a length above 0 seconds");
        if (!std::isfinite(s.speed) || s.speed < 0)
            return fail("state \"" + s.name + "\" needs a speed of 0 or more");
    }
    if (default_state_index() < 0)
        return fail("default state \"" + default_state + "\" is missing");
    // Names are unique per kind only: a state and a parameter may share one.
    seen.clear();
    for (const auto& p : parameters) {
        if (p.name.empty()) return fail("a parameter has no name");
        if (!seen.insert(p.name).second)
            return fail("parameter \"" + p.name + "\" is defined twice");
    }
    for (const auto& t : transitions) {
        std::string label =
            "transition " + (t.from.empty() ? std::string("(any state)") : t.from) + " -> " + t.to;
        if (!t.from.empty() && state_index(t.from) < 0) return fail(label + ": no state " + t.from);
        if (state_index(t.to) < 0) return fail(label + ": no state " + t.to);
        // An empty condition list counts as met, so without an exit time nothing would hold such a
        // transition back.
        if (!t.has_exit_time && t.conditions.empty())
            return fail(label + ": needs a condition or an exit time");
        if (t.has_exit_time && (!std::isfinite(t.exit_time) || t.exit_time < 0))
            return fail(label + ": exit time must be 0 or more");
        for (const auto& c : t.conditions) {
            int p = parameter_index(c.parameter);
            if (p < 0) return fail(label + ": no parameter " + c.parameter);
            if (!mode_fits(c.mode, parameters[p].type))
                return fail(label + ": the condition does not suit parameter " + c.parameter);
        }
    }
    return {};
}

}  // namespace engine
