/*
 * Turns SDL events into calls on input_, with positions in pixels and y pointing up. The left
 * button and real fingers become touches that draw their ids from the same FingerIds; keys and the
 * other two buttons become presses. The mapper remembers what it has reported as down, so repeated
 * or unmatched events are dropped and release_all() can end everything when the window loses
 * focus. Positions are right only while set_sizes() is kept up to date.
 */
#include "client/input_mapper.h"

#include <SDL_mouse.h>
#include <SDL_touch.h>
#include <algorithm>

#include "client/key_names.h"

namespace client {

void InputMapper::set_sizes(int window_width, int window_height, int pixel_width,
                            int pixel_height) {
    // At least 1, so that window_to_screen() never divides by zero when a size of 0 is passed in.
    window_w_ = std::max(window_width, 1);
    window_h_ = std::max(window_height, 1);
    pixel_w_ = std::max(pixel_width, 1);
    pixel_h_ = std::max(pixel_height, 1);
}

engine::Vec2 InputMapper::window_to_screen(float x, float y) const {
    // Window units and pixels differ on high-density screens. With a window of 800 x 600 and 1600
    // x 1200 pixels, (100, 50) becomes (200, 1200 - 100) = (200, 1100).
    float sx = float(pixel_w_) / float(window_w_);
    float sy = float(pixel_h_) / float(window_h_);
    return {x * sx, float(pixel_h_) - y * sy};
}

engine::Vec2 InputMapper::touch_to_screen(float nx, float ny) const {
    // SDL gives finger positions as shares of the window from its top left, so the window size is
    // not needed: ny = 0.25 on 1200 pixels is 900.
    return {nx * float(pixel_w_), (1.0f - ny) * float(pixel_h_)};
}

void InputMapper::handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            handle_key(event.key, event.type == SDL_KEYDOWN);
            break;
        case SDL_MOUSEMOTION:
            // SDL can repeat a touch as mouse events under this id. The finger events already
            // cover it, and it would count twice.
            if (event.motion.which == SDL_TOUCH_MOUSEID) break;
            mouse_ = window_to_screen(float(event.motion.x), float(event.motion.y));
            // While the left button is down, its motion is a drag of that touch, not a hover.
            if (mouse_finger_ >= 0)
                input_.touch_move(mouse_finger_, mouse_);
            else
                input_.mouse_move(mouse_);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (event.button.which == SDL_TOUCH_MOUSEID) break;
            handle_button(event.button, event.type == SDL_MOUSEBUTTONDOWN);
            break;
        case SDL_MOUSEWHEEL: {
            if (event.wheel.which == SDL_TOUCH_MOUSEID) break;
            float notches = event.wheel.preciseY;
            // SDL negates the amounts of a flipped wheel, so this gives both settings the same
            // sign.
            if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
            if (notches == 0) break;
            if (held_keys_.count("ctrl"))
                pinch_.wheel(notches, mouse_);
            else
                input_.add_scroll(notches);
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            handle_finger(event.tfinger);
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) release_all();
            break;
        default:
            break;
    }
}

void InputMapper::handle_key(const SDL_KeyboardEvent& key, bool down) {
    if (key.repeat) return;
    auto name = engine_key_name(key.keysym.sym);
    if (!name) return;
    if (down) {
        // Input hears of a key only when the held set changes, so a second press or an unmatched
        // release goes no further.
        if (!held_keys_.insert(*name).second) return;
        input_.key_press(*name);
    } else {
        if (!held_keys_.erase(*name)) return;
        input_.key_release(*name);
    }
    update_joystick();
}

void InputMapper::handle_button(const SDL_MouseButtonEvent& button, bool down) {
    // Taken from the button event itself, so the touch starts in the right place even if no motion
    // came before it.
    mouse_ = window_to_screen(float(button.x), float(button.y));
    if (button.button == SDL_BUTTON_LEFT) {
        if (down && mouse_finger_ < 0) {
            mouse_finger_ = fingers_.claim();
            input_.touch_down(mouse_finger_, mouse_);
        } else if (!down && mouse_finger_ >= 0) {
            input_.touch_up(mouse_finger_, mouse_);
            fingers_.release(mouse_finger_);
            mouse_finger_ = -1;
        }
        return;
    }
    int engine_button = button.button == SDL_BUTTON_RIGHT    ? 1
                        : button.button == SDL_BUTTON_MIDDLE ? 2
                                                             : -1;
    if (engine_button < 0) return;
    bool& held = engine_button == 1 ? right_down_ : middle_down_;
    // Drops a second press, and also the late release of a button that release_all() has already
    // let go.
    if (held == down) return;
    held = down;
    input_.mouse_move(mouse_);
    if (down)
        input_.mouse_press(engine_button);
    else
        input_.mouse_release(engine_button);
}

void InputMapper::handle_finger(const SDL_TouchFingerEvent& finger) {
    if (finger.touchId == SDL_MOUSE_TOUCHID) return;  // the mouse already counts as a touch
    engine::Vec2 p = touch_to_screen(finger.x, finger.y);
    auto it = touch_fingers_.find(finger.fingerId);
    if (finger.type == SDL_FINGERDOWN) {
        if (it != touch_fingers_.end()) return;  // a repeated down changes nothing
        int id = fingers_.claim();
        touch_fingers_[finger.fingerId] = id;
        input_.touch_down(id, p);
        return;
    }
    if (it == touch_fingers_.end()) return;  // a finger that went down before the window saw it
    if (finger.type == SDL_FINGERMOTION) {
        input_.touch_move(it->second, p);
        return;
    }
    input_.touch_up(it->second, p);
    fingers_.release(it->second);
    touch_fingers_.erase(it);
}

void InputMapper::update_joystick() {
    auto held = [&](const char* key) { return held_keys_.count(key) ? 1.0f : 0.0f; };
    // Opposite keys cancel out: left and right together give 0. Up and right give (1, 1), which is
    // not shortened to length 1 here.
    input_.set_joystick({held("right") - held("left"), held("up") - held("down")});
}

void InputMapper::release_all() {
    for (const auto& key : held_keys_) input_.key_release(key);
    held_keys_.clear();
    // Comes after the clear, so it finds no key held and centres the joystick.
    update_joystick();
    if (mouse_finger_ >= 0) {  // cancelled, not lifted: losing focus must not tap
        input_.touch_cancel(mouse_finger_);
        fingers_.release(mouse_finger_);
        mouse_finger_ = -1;
    }
    if (right_down_) input_.mouse_release(1);
    if (middle_down_) input_.mouse_release(2);
    right_down_ = middle_down_ = false;
    // With their entries gone, later motion or up events of these fingers are ignored until they
    // go down again.
    for (const auto& [sdl_id, id] : touch_fingers_) {
        input_.touch_cancel(id);
        fingers_.release(id);
    }
    touch_fingers_.clear();
    pinch_.cancel();
}

}  // namespace client
