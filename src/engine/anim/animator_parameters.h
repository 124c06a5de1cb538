// AnimatorParameters: the live values of an animator's parameters (float, int, bool, trigger),
// laid out as its controller defines them, and the test of transition conditions against them.
// Setters and getters refuse a missing name or a wrong type by returning false / nothing; the
// Animator logs that. Main thread.
#pragma once

#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/anim/animator_controller.h"

namespace engine {

class AnimatorParameters {
  public:
    void reset(const AnimatorController* controller);  // every parameter back to its default

    bool set_float(std::string_view name, float value);
    bool set_int(std::string_view name, int value);
    bool set_bool(std::string_view name, bool value);
    bool set_trigger(std::string_view name, bool set);
    std::optional<float> get_float(std::string_view name) const;
    std::optional<int> get_int(std::string_view name) const;
    std::optional<bool> get_bool(std::string_view name) const;  // bools and triggers

    bool holds(const AnimatorTransition& transition) const;       // all its conditions
    void consume_triggers(const AnimatorTransition& transition);  // after it fired

  private:
    struct Value {
        float f = 0;
        int i = 0;
        bool b = false;
    };
    Value* find(std::string_view name, AnimatorParameterType type);
    const Value* find(std::string_view name, AnimatorParameterType type) const;
    bool holds(const AnimatorCondition& condition) const;
    template <typename T>
    bool assign(std::string_view name, AnimatorParameterType type, T Value::*field, T value) {
        Value* v = find(name, type);
        if (v) v->*field = value;
        return v != nullptr;
    }

    const AnimatorController* controller_ = nullptr;
    std::vector<Value> values_;
};

}  // namespace engine
