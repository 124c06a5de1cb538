/*
 * Builds the touch controller as plain data: the states and parameters first, then the transitions
 * that start a reaction, switch between reactions and end one. The reaction names, their durations
 * and the touch types share one order, so a new reaction must take the same place in both arrays.
 */
#include "game/content/models/touch_reactions.h"

namespace game::models {

using engine::AnimatorCondition;
using engine::AnimatorTransition;

namespace {

constexpr float kIdleSeconds = 3;     // one breath
constexpr float kWalkSeconds = 0.8f;  // two steps
// Seconds of each reaction, in touch-type order.
constexpr std::array<float, 6> kReactionSeconds = {1.2f, 1.0f, 0.9f, 0.9f, 1.4f, 1.4f};

}  // namespace

engine::AnimatorController touch_reaction_controller(std::string name, bool walks) {
    engine::AnimatorController c;
    c.name = std::move(name);
    c.default_state = kIdleState;
    c.states.emplace_back(kIdleState, "", kIdleSeconds, true);
    for (std::size_t i = 0; i < kReactionStates.size(); ++i)
        c.states.emplace_back(kReactionStates[i], kReactionTag, kReactionSeconds[i], false);
    c.parameters = {engine::AnimatorParameter::integer(kTouchTypeParameter),
                    engine::AnimatorParameter::trigger(kEnterTouchTrigger)};
    // The states a touch can start from by trigger; walking joins them only when the controller
    // has that state.
    std::vector<const char*> resting = {kIdleState};
    if (walks) {
        c.states.emplace_back(kWalkState, "", kWalkSeconds, true);
        c.parameters.push_back(engine::AnimatorParameter::boolean(kWalkParameter));
        c.transitions.emplace_back(kIdleState, kWalkState,
                                   std::vector{AnimatorCondition::is_true(kWalkParameter)});
        c.transitions.emplace_back(kWalkState, kIdleState,
                                   std::vector{AnimatorCondition::is_false(kWalkParameter)});
        resting.push_back(kWalkState);
    }

    for (const char* from : resting)
        for (std::size_t i = 0; i < kReactionStates.size(); ++i) {
            // Types count from 1 and the arrays from 0, so "turnLeft" at index 4 answers to type
            // 5.
            const int type = int(i) + 1;
            c.transitions.emplace_back(
                from, kReactionStates[i],
                std::vector{AnimatorCondition::trigger(kEnterTouchTrigger),
                            AnimatorCondition::equals(kTouchTypeParameter, type)});
        }
    // A reaction has no switch to itself: the type still holds its own number while it plays, so
    // such a transition would keep matching. With six reactions that leaves five switches from
    // each.
    for (std::size_t from = 0; from < kReactionStates.size(); ++from) {
        // A touch during a reaction only changes the type: switch to that reaction.
        for (std::size_t to = 0; to < kReactionStates.size(); ++to)
            if (to != from)
                c.transitions.emplace_back(
                    kReactionStates[from], kReactionStates[to],
                    std::vector{AnimatorCondition::equals(kTouchTypeParameter, int(to) + 1)});
        // With no condition, the exit time of 1.0 alone ends the reaction after one full play. A
        // walker returns through idle too, and goes on to walking from there if "Walk" is still
        // true.
        c.transitions.emplace_back(kReactionStates[from], kIdleState,
                                   std::vector<AnimatorCondition>{}, true, 1.0f);
    }
    return c;
}

}  // namespace game::models
