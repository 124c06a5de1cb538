// Input: the pointer, touch, keyboard and joystick state of one frame.
//
// The client (SDL events) or the headless runner (script commands) feeds raw events at any time
// during a frame; `begin_frame`, called by the World first thing each frame, applies them, so the
// game sees one consistent state for the whole frame: "down" and "up" flags last exactly one frame,
// and touch phases move from began to moved/stationary to ended. Main thread only.
#pragma once

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/math.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int finger_id = 0;
    Vec2 position{0, 0};        // screen pixels, origin bottom left
    Vec2 delta_position{0, 0};  // movement since the previous frame
    TouchPhase phase = TouchPhase::Began;
};

class Input {
  public:
    // --- feeding (client, runner) ---
    void touch_down(int finger, Vec2 position);
    void touch_move(int finger, Vec2 position);
    void touch_up(int finger, Vec2 position);
    void touch_cancel(int finger);
    void mouse_move(Vec2 position);
    void mouse_press(int button);
    void mouse_release(int button);
    void add_scroll(float amount);           // wheel notches, positive away from the user
    void key_press(const std::string& key);  // lower-case names: "w", "space", "left", "f12"
    void key_release(const std::string& key);
    void set_joystick(Vec2 axes);  // each axis -1..1
    // The first touch is mirrored as mouse button 0, as on a phone engine.
    void set_touch_simulates_mouse(bool on) { touch_mouse_ = on; }

    // Called by the World at the start of each frame.
    void begin_frame();

    // --- reading (game) ---
    int touch_count() const { return static_cast<int>(touches_.size()); }
    const Touch& touch(int index) const { return touches_.at(index); }
    const std::vector<Touch>& touches() const { return touches_; }
    bool mouse_button(int button) const;
    bool mouse_button_down(int button) const;
    bool mouse_button_up(int button) const;
    Vec2 mouse_position() const { return mouse_; }
    float scroll() const { return scroll_; }
    bool key(const std::string& name) const { return keys_.count(name) > 0; }
    bool key_down(const std::string& name) const { return keys_down_.count(name) > 0; }
    bool key_up(const std::string& name) const { return keys_up_.count(name) > 0; }
    Vec2 joystick() const { return joystick_; }
    bool any_key_down() const { return !keys_down_.empty(); }

    // Pointer-over-UI query: answered by the UI layer (its hit test of widgets).
    void set_pointer_over_ui_query(std::function<bool(Vec2)> query) { over_ui_ = std::move(query); }
    bool pointer_over_ui(Vec2 position) const { return over_ui_ ? over_ui_(position) : false; }
    bool pointer_over_ui() const { return pointer_over_ui(mouse_); }

  private:
    struct PendingTouch {
        int finger;
        Vec2 position;
        enum { Down, Move, Up, Cancel } what;
    };
    std::vector<PendingTouch> pending_touches_;
    std::vector<Touch> touches_;
    std::vector<std::pair<int, bool>> pending_buttons_;
    std::vector<std::pair<std::string, bool>> pending_keys_;
    Vec2 pending_mouse_{0, 0};
    bool mouse_moved_ = false;
    float pending_scroll_ = 0;

    bool buttons_[3] = {false, false, false};
    bool buttons_down_[3] = {false, false, false};
    bool buttons_up_[3] = {false, false, false};
    Vec2 mouse_{0, 0};
    float scroll_ = 0;
    std::set<std::string> keys_, keys_down_, keys_up_;
    Vec2 joystick_{0, 0};
    bool touch_mouse_ = true;
    std::function<bool(Vec2)> over_ui_;
};

}  // namespace engine
