// InputMapper: turns SDL events into the engine's Input, the same state the headless runner's
// script commands produce.
//
// - The left mouse button is a touch (finger 0 when nothing else is down): press, drag and
//   release give tap, drag and flick; the engine mirrors that touch as mouse button 0. The
//   right and middle buttons are mouse buttons 1 and 2. Positions are screen pixels with the
//   origin at the bottom left.
// - Real touch events are real multi-touch, one engine finger per SDL finger. The mouse events
//   SDL synthesizes from touches are ignored, so a finger is not counted twice.
// - The wheel is the engine's scroll (the map camera's zoom); Ctrl + wheel is a synthesized
//   two-finger pinch (PinchGesture), for the views that zoom only by pinch.
// - Keys go by the engine's names (key_names.h); the arrow keys also drive the joystick axes.
// - When the window loses focus every held key, button and finger is let go.
// Main thread: `handle` for each polled event, `update` once per frame before the World steps.
#pragma once

#include <SDL_events.h>

#include <map>
#include <set>
#include <string>

#include "client/finger_ids.h"
#include "client/pinch_gesture.h"
#include "engine/input.h"

namespace client {

class InputMapper {
  public:
    explicit InputMapper(engine::Input& input) : input_(input), pinch_(input, fingers_) {}

    // The window's size in SDL window units and its drawable size in pixels (the engine's
    // screen); they differ on high-density displays.
    void set_sizes(int window_width, int window_height, int pixel_width, int pixel_height);
    void handle(const SDL_Event& event);
    void update() { pinch_.update(); }
    void release_all();

  private:
    engine::Vec2 window_to_screen(float x, float y) const;
    engine::Vec2 touch_to_screen(float nx, float ny) const;
    void handle_key(const SDL_KeyboardEvent& key, bool down);
    void handle_button(const SDL_MouseButtonEvent& button, bool down);
    void handle_finger(const SDL_TouchFingerEvent& finger);
    void update_joystick();

    engine::Input& input_;
    FingerIds fingers_;
    PinchGesture pinch_;
    int window_w_ = 1, window_h_ = 1, pixel_w_ = 1, pixel_h_ = 1;
    engine::Vec2 mouse_{0, 0};
    int mouse_finger_ = -1;  // the touch the left button holds down, -1 when up
    bool right_down_ = false, middle_down_ = false;
    std::map<SDL_FingerID, int> touch_fingers_;
    std::set<std::string> held_keys_;
};

}  // namespace client
