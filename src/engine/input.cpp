/*
 * Queues raw touch, mouse, scroll and key events as they are fed, then replays them in one pass
 * when begin_frame runs. Touches are replayed first because they can append mouse positions and
 * button changes to the same queues the mouse uses, and those must be applied in the same frame.
 * Joystick axes bypass the queues and take effect at once.
 */
#include "engine/input.h"

#include <algorithm>

namespace engine {

void Input::touch_down(int finger, Vec2 p) {
    pending_touches_.push_back({finger, p, PendingTouch::Down});
}
void Input::touch_move(int finger, Vec2 p) {
    pending_touches_.push_back({finger, p, PendingTouch::Move});
}
void Input::touch_up(int finger, Vec2 p) {
    pending_touches_.push_back({finger, p, PendingTouch::Up});
}
void Input::touch_cancel(int finger) {
    pending_touches_.push_back({finger, {}, PendingTouch::Cancel});
}
void Input::mouse_move(Vec2 p) {
    pending_mouse_ = p;
    mouse_moved_ = true;
}
void Input::mouse_press(int button) {
    pending_buttons_.emplace_back(button, true);
}
void Input::mouse_release(int button) {
    pending_buttons_.emplace_back(button, false);
}
void Input::add_scroll(float amount) {
    pending_scroll_ += amount;
}
void Input::key_press(const std::string& key) {
    pending_keys_.emplace_back(key, true);
}
void Input::key_release(const std::string& key) {
    pending_keys_.emplace_back(key, false);
}
// Clamped per axis, so a full diagonal (1, 1) is kept and has a length of about 1.41.
void Input::set_joystick(Vec2 axes) {
    joystick_ = {std::clamp(axes.x, -1.0f, 1.0f), std::clamp(axes.y, -1.0f, 1.0f)};
}

bool Input::mouse_button(int b) const {
    // The range test comes first, so an unknown button number reads as not pressed instead of
    // indexing past the three-element array.
    return b >= 0 && b < 3 && buttons_[b];
}
bool Input::mouse_button_down(int b) const {
    return b >= 0 && b < 3 && buttons_down_[b];
}
bool Input::mouse_button_up(int b) const {
    return b >= 0 && b < 3 && buttons_up_[b];
}

void Input::begin_frame() {
    // Touches that ended last frame leave; the rest are stationary until they move.
    std::erase_if(touches_, [](const Touch& t) {
        // Ended and canceled touches stay readable for one whole frame and are dropped here,
        // before new events are applied.
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (auto& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.delta_position = {0, 0};
    }
    for (const auto& ev : pending_touches_) {
        auto it = std::find_if(touches_.begin(), touches_.end(),
                               [&](const Touch& t) { return t.finger_id == ev.finger; });
        switch (ev.what) {
            case PendingTouch::Down:
                // A Down for a finger still in the list adds no second entry, so finger ids stay
                // unique in touches_.
                if (it == touches_.end())
                    touches_.push_back({ev.finger, ev.position, {0, 0}, TouchPhase::Began});
                break;
            case PendingTouch::Move:
                if (it != touches_.end()) {
                    // Several moves in one frame add up: from x 10 to 14 and then 20 gives a delta
                    // of 4 + 6 = 10.
                    it->delta_position += ev.position - it->position;
                    it->position = ev.position;
                    // A touch that began in this frame keeps Began even if it also moved, so the
                    // game does not miss the start.
                    if (it->phase != TouchPhase::Began) it->phase = TouchPhase::Moved;
                }
                break;
            case PendingTouch::Up:
                if (it != touches_.end()) {
                    it->delta_position += ev.position - it->position;
                    it->position = ev.position;
                    it->phase = TouchPhase::Ended;
                }
                break;
            case PendingTouch::Cancel:
                // The position stays at its last known value, because a cancel is queued with an
                // empty one.
                if (it != touches_.end()) it->phase = TouchPhase::Canceled;
                break;
        }
        // Only finger id 0 drives the mouse. The changes are queued behind real mouse buttons
        // already waiting and applied further down.
        if (touch_mouse_ && ev.finger == 0) {
            if (ev.what == PendingTouch::Down) pending_buttons_.emplace_back(0, true);
            if (ev.what == PendingTouch::Up || ev.what == PendingTouch::Cancel)
                pending_buttons_.emplace_back(0, false);
            if (ev.what != PendingTouch::Cancel) {
                pending_mouse_ = ev.position;
                mouse_moved_ = true;
            }
        }
    }
    pending_touches_.clear();

    if (mouse_moved_) mouse_ = pending_mouse_;
    mouse_moved_ = false;
    for (int b = 0; b < 3; ++b) buttons_down_[b] = buttons_up_[b] = false;
    for (auto [button, pressed] : pending_buttons_) {
        if (button < 0 || button >= 3) continue;
        // Edges are set only on a real change, so a repeated press gives no second down. A press
        // and release within one frame sets both flags and leaves the button up.
        if (pressed && !buttons_[button]) buttons_down_[button] = true;
        if (!pressed && buttons_[button]) buttons_up_[button] = true;
        buttons_[button] = pressed;
    }
    pending_buttons_.clear();

    scroll_ = pending_scroll_;
    pending_scroll_ = 0;

    keys_down_.clear();
    keys_up_.clear();
    for (const auto& [key, pressed] : pending_keys_) {
        // The same edge rule as for buttons: key repeats are ignored while the key is held.
        if (pressed && !keys_.count(key)) {
            keys_.insert(key);
            keys_down_.insert(key);
        } else if (!pressed && keys_.count(key)) {
            keys_.erase(key);
            keys_up_.insert(key);
        }
    }
    pending_keys_.clear();
}

}  // namespace engine
