/*
 * Runs the coroutines that components own, with an entry for each. start and the two frame passes
 * resume a routine through step, which reads the wait left in its promise, gives an awaited child
 * an entry of its own, and has arm record the frame and deadline that ready tests later. Stopping
 * marks an entry; sweep destroys its frame once it is not running and then drops the entry. A
 * resumed routine may start or stop others, so entries are found again by id after each resume.
 */
#include "engine/routines.h"

#include <algorithm>

#include "engine/component.h"
#include "engine/log.h"
#include "engine/time.h"

namespace engine {

// The exception ends here: the coroutine goes on to its final suspend, which sets done, so a
// waiting parent continues as if the child had ended normally.
void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::error(std::string("routine stopped by an exception: ") + e.what());
    } catch (...) {
        Log::error("routine stopped by an unknown exception");
    }
}

Routines::~Routines() {
    for (auto& e : entries_)
        if (e->handle) e->handle.destroy();
}

Routines::Entry* Routines::find(int id) {
    for (auto& e : entries_)
        if (e->id == id) return e.get();
    return nullptr;
}

int Routines::start(Component& owner, Routine routine, const Time& time) {
    Routine::Handle handle = routine.release();
    if (!handle) return 0;
    auto entry = std::make_unique<Entry>();
    entry->id = next_id_++;
    entry->owner = &owner;
    entry->handle = handle;
    Entry& ref = *entry;
    entries_.push_back(std::move(entry));
    int id = ref.id;
    step(ref, time);
    Entry* after = find(id);
    // The result is 0 when the routine ended or was stopped before it came to wait.
    int result = after && !after->stopped ? id : 0;
    sweep();
    return result;
}

// Resumes one routine and looks at what it waits for next. `entries_` may grow meanwhile, so the
// entry is re-found by id afterwards.
void Routines::step(Entry& entry, const Time& time) {
    int id = entry.id;
    // The flag keeps sweep from destroying a frame that is executing, as when a routine stops
    // itself.
    entry.running = true;
    entry.handle.resume();
    Entry* e = find(id);
    if (!e) return;
    e->running = false;
    if (e->stopped) return;  // stopped while running: swept later
    if (e->handle.done()) {
        e->stopped = true;
        return;
    }
    auto& promise = e->handle.promise();
    if (promise.wait.kind == RoutineWait::Kind::Child && promise.pending_child) {
        // Releasing the handle makes the new entry the frame's one owner; otherwise the awaited
        // Routine's destructor would destroy it as well.
        Routine::Handle child = promise.pending_child->release();
        promise.pending_child = nullptr;
        // The flag is shared because the child's promise goes with its frame, while the parent may
        // still have to ask whether it finished.
        promise.wait.child_done = child.promise().done;
        auto child_entry = std::make_unique<Entry>();
        child_entry->id = next_id_++;
        child_entry->owner = e->owner;
        child_entry->handle = child;
        child_entry->parent = id;
        Entry& c = *child_entry;
        entries_.push_back(std::move(child_entry));
        step(c, time);
        e = find(id);
        if (!e || e->stopped) return;
        if (*e->handle.promise().wait.child_done) {  // the child finished at once
            step(*e, time);
            return;
        }
    }
    arm(*e, time);
}

void Routines::arm(Entry& entry, const Time& time) {
    auto& wait = entry.handle.promise().wait;
    wait.frame = time.frame_count;
    // A wait of 1.5 seconds armed at time 10 is due at 11.5.
    if (wait.kind == RoutineWait::Kind::Seconds) wait.until = time.time + wait.seconds;
    if (wait.kind == RoutineWait::Kind::RealSeconds) wait.until = time.unscaled_time + wait.seconds;
    wait.armed = true;
}

bool Routines::ready(const Entry& entry, const Time& time, bool end_of_frame) const {
    const auto& wait = entry.handle.promise().wait;
    // The tolerance keeps a deadline missed only by rounding from costing another frame.
    constexpr double kEps = 1e-9;
    using K = RoutineWait::Kind;
    if (end_of_frame) return wait.kind == K::EndOfFrame;
    switch (wait.kind) {
        case K::Seconds:
            return time.time + kEps >= wait.until;
        case K::RealSeconds:
            return time.unscaled_time + kEps >= wait.until;
        case K::NextFrame:
            return time.frame_count > wait.frame;
        case K::Until:
            return wait.predicate && wait.predicate();
        case K::Child:
            return wait.child_done && *wait.child_done;
        case K::None:
            return true;
        case K::EndOfFrame:
            return false;
    }
    return false;
}

void Routines::resume_pass(const Time& time, bool end_of_frame) {
    std::vector<int> ids;
    ids.reserve(entries_.size());
    for (auto& e : entries_)
        if (!e->stopped) ids.push_back(e->id);
    // The pass walks a copy of the ids, since a step can add or sweep entries; routines started
    // meanwhile are left to a later pass.
    for (int id : ids) {
        Entry* e = find(id);
        if (!e || e->stopped || e->running) continue;
        // The end-of-frame pass skips this check, so an EndOfFrame wait begun earlier in frame 7
        // still ends in frame 7.
        if (!end_of_frame && e->handle.promise().wait.frame == time.frame_count &&
            e->handle.promise().wait.kind != RoutineWait::Kind::Child) {
            continue;  // began waiting in this very frame: next frame at the earliest
        }
        if (ready(*e, time, end_of_frame)) step(*e, time);
    }
    sweep();
}

void Routines::resume_frame(const Time& time) {
    resume_pass(time, false);
}
void Routines::resume_end_of_frame(const Time& time) {
    resume_pass(time, true);
}

void Routines::stop(int id) {
    Entry* e = find(id);
    if (!e) return;
    e->stopped = true;
    // A child of a stopped routine stops too.
    for (auto& other : entries_)
        if (other->parent == id && !other->stopped) stop(other->id);
    sweep();
}

void Routines::stop_all(const Component& owner) {
    // Children carry their parent's owner, so this catches them without following parent ids.
    for (auto& e : entries_)
        if (e->owner == &owner) e->stopped = true;
    sweep();
}

std::size_t Routines::running(const Component& owner) const {
    return std::count_if(entries_.begin(), entries_.end(),
                         [&](const auto& e) { return e->owner == &owner && !e->stopped; });
}

std::size_t Routines::size() const {
    return std::count_if(entries_.begin(), entries_.end(),
                         [](const auto& e) { return !e->stopped; });
}

void Routines::sweep() {
    // A frame that is executing right now cannot be destroyed; it goes on the next sweep.
    for (auto& e : entries_) {
        if (e->stopped && !e->running && e->handle) {
            e->handle.destroy();
            // Clearing the handle prevents a second destroy and marks the entry for the erase
            // below; a running entry keeps its handle and stays.
            e->handle = {};
        }
    }
    std::erase_if(entries_, [](const auto& e) { return e->stopped && !e->handle; });
}

}  // namespace engine
