/*
 * Holds timers in one list and runs those that are due. Cancelling only marks a timer, and run_due
 * erases the marked ones at its end, so callbacks can schedule and cancel freely while it works
 * through its own list of due timers.
 */
#include "engine/scheduler.h"

#include <algorithm>

namespace engine {

Scheduler::TimerId Scheduler::schedule(const Component* owner, std::string label, double now,
                                       double delay, double interval, std::function<void()> fn) {
    auto t = std::make_shared<Timer>();
    t->id = next_id_++;
    t->owner = owner;
    t->label = std::move(label);
    t->due = now + std::max(0.0, delay);
    t->interval = interval;
    t->fn = std::move(fn);
    timers_.push_back(t);
    return t->id;
}

void Scheduler::cancel(TimerId id) {
    for (auto& t : timers_)
        if (t->id == id) t->cancelled = true;
}

void Scheduler::cancel(const Component* owner, const std::string& label) {
    for (auto& t : timers_)
        if (t->owner == owner && t->label == label) t->cancelled = true;
}

void Scheduler::cancel_all(const Component* owner) {
    for (auto& t : timers_)
        if (t->owner == owner) t->cancelled = true;
}

bool Scheduler::pending(const Component* owner, const std::string& label) const {
    return std::any_of(timers_.begin(), timers_.end(), [&](const auto& t) {
        return !t->cancelled && t->owner == owner && t->label == label;
    });
}

std::size_t Scheduler::size() const {
    return std::count_if(timers_.begin(), timers_.end(),
                         [](const auto& t) { return !t->cancelled; });
}

void Scheduler::run_due(double now) {
    // Absorbs rounding in the sums: a delay of 0.2 set at 0.1 is due at 0.30000000000000004, and
    // still runs at 0.3.
    constexpr double kEps = 1e-9;
    // Calls scheduled while running wait for the next frame's phase.
    std::vector<std::shared_ptr<Timer>> due;
    for (auto& t : timers_)
        if (!t->cancelled && t->due <= now + kEps) due.push_back(t);
    // Stable, so timers with equal due times run in the order they were scheduled.
    std::stable_sort(due.begin(), due.end(),
                     [](const auto& a, const auto& b) { return a->due < b->due; });
    for (auto& t : due) {
        // An earlier callback in this pass may have cancelled it.
        if (t->cancelled) continue;
        if (t->interval < 0) {
            // Marked before the call, so inside its own callback a one-shot no longer counts as
            // pending.
            t->cancelled = true;
        } else {
            // A repeating timer fires at most once per frame; a long frame does not make it burst.
            t->due += std::max(t->interval, 1e-6);
            // With interval 1, due 5 and now 8.2, the next due time would be 6, already past, so
            // it becomes 9.2. The 1e-6 floor makes an interval of 0 fire once per pass.
            if (t->due <= now) t->due = now + std::max(t->interval, 1e-6);
        }
        auto fn = t->fn;  // the timer may be cancelled from inside
        fn();
    }
    std::erase_if(timers_, [](const auto& t) { return t->cancelled; });
}

}  // namespace engine
