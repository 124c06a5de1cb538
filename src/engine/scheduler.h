// Scheduler: delayed calls and repeating timers. A call belongs to an owner component and is
// dropped when that component is destroyed. Due calls run in the frame's timer phase, in order
// of their due time (main thread). Times are game (scaled) seconds.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Component;

class Scheduler {
  public:
    using TimerId = int;

    // Calls `fn` once after `delay` seconds (`interval` < 0), or first after `delay` and then
    // every `interval` seconds until cancelled.
    TimerId schedule(const Component* owner, std::string label, double now, double delay,
                     double interval, std::function<void()> fn);
    void cancel(TimerId id);
    void cancel(const Component* owner, const std::string& label);
    void cancel_all(const Component* owner);
    bool pending(const Component* owner, const std::string& label) const;
    std::size_t size() const;  // calls still pending

    void run_due(double now);  // the timer phase

  private:
    struct Timer {
        TimerId id;
        const Component* owner;
        std::string label;
        double due;
        double interval;
        std::function<void()> fn;
        bool cancelled = false;
    };
    std::vector<std::shared_ptr<Timer>> timers_;
    TimerId next_id_ = 1;
};

}  // namespace engine
