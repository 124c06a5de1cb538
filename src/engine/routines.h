// Routines: runs the waiting routines of every component (see routine.h). Owned by the World,
// resumed in its routine phase and its end-of-frame phase. Main thread only.
#pragma once

#include <memory>
#include <vector>

#include "engine/routine.h"

namespace engine {

class Component;
struct Time;

class Routines {
  public:
    Routines() = default;
    Routines(const Routines&) = delete;
    Routines& operator=(const Routines&) = delete;
    ~Routines();

    // Runs `routine` until its first wait; returns its id (0 when it finished at once).
    int start(Component& owner, Routine routine, const Time& time);
    void stop(int id);
    void stop_all(const Component& owner);
    std::size_t running(const Component& owner) const;
    std::size_t size() const;

    void resume_frame(const Time& time);         // the frame's routine phase
    void resume_end_of_frame(const Time& time);  // the end-of-frame phase

  private:
    struct Entry {
        int id;
        const Component* owner;
        Routine::Handle handle;
        int parent = 0;  // a parent routine waiting for this one
        bool stopped = false;
        bool running = false;
    };
    void step(Entry& entry, const Time& time);
    void arm(Entry& entry, const Time& time);
    bool ready(const Entry& entry, const Time& time, bool end_of_frame) const;
    void resume_pass(const Time& time, bool end_of_frame);
    void sweep();
    Entry* find(int id);

    std::vector<std::unique_ptr<Entry>> entries_;
    int next_id_ = 1;
};

}  // namespace engine
