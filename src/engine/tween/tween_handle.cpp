/*
 * Forwards each call to the tween behind a weak pointer if it is still alive, and otherwise does
 * nothing, with the setters returning the handle either way so that a chain can go on.
 */
#include "engine/tween/tween_handle.h"

namespace engine {

// A finished tween can stay in memory for a while, so locking the pointer is not enough; alive()
// is asked too.
std::shared_ptr<Tween> TweenHandle::live() const {
    auto tween = tween_.lock();
    return tween && tween->alive() ? tween : nullptr;
}

TweenHandle& TweenHandle::ease(Ease ease) {
    if (auto t = live()) t->ease = ease;
    return *this;
}

TweenHandle& TweenHandle::loops(int count, Loop type) {
    if (auto t = live()) {
        // Zero cycles count as one; negative counts pass through and mean forever.
        t->loops = count == 0 ? 1 : count;
        t->loop_type = type;
    }
    return *this;
}

TweenHandle& TweenHandle::delay(float seconds) {
    if (auto t = live()) t->delay = seconds;
    return *this;
}

TweenHandle& TweenHandle::relative(bool on) {
    if (auto t = live()) t->relative = on;
    return *this;
}

TweenHandle& TweenHandle::unscaled(bool on) {
    if (auto t = live()) t->unscaled = on;
    return *this;
}

TweenHandle& TweenHandle::on_complete(std::function<void()> fn) {
    if (auto t = live()) t->on_complete = std::move(fn);
    return *this;
}

TweenHandle& TweenHandle::on_update(std::function<void()> fn) {
    if (auto t = live()) t->on_update = std::move(fn);
    return *this;
}

void TweenHandle::kill(bool complete) {
    // The shared pointer t keeps the tween in memory while its callbacks run.
    if (auto t = live()) t->kill(complete);
}

bool TweenHandle::active() const {
    return live() != nullptr;
}

}  // namespace engine
