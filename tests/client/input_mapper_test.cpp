// SDL events into the engine's Input: mouse as touch 0, real multi-touch, wheel and the
// Ctrl+wheel pinch, keys and the arrow joystick, focus loss.
#include <gtest/gtest.h>

#include "client/input_mapper.h"
#include "client/key_names.h"

namespace {

using engine::TouchPhase;
using engine::Vec2;

// Each helper builds one SDL event and gives it straight to the mapper, without SDL's queue.
// Nothing is checked in Input until frame() has run, so several events can fall into the same
// frame.
class InputMapperTest : public ::testing::Test {
  protected:
    // A 480 x 800 window drawn at twice its size in pixels (a high-density screen).
    InputMapperTest() { mapper.set_sizes(480, 800, 960, 1600); }

    void button(Uint8 which, bool down, int x, int y, Uint32 id = 0) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = which;
        e.button.x = x;
        e.button.y = y;
        // Zero stands for an ordinary mouse here; SDL_TOUCH_MOUSEID marks the mouse events that
        // SDL makes from touches.
        e.button.which = id;
        mapper.handle(e);
    }
    void motion(int x, int y, Uint32 id = 0) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = x;
        e.motion.y = y;
        e.motion.which = id;
        mapper.handle(e);
    }
    // Finger positions are fractions of the window from its top left, unlike the mouse's window
    // coordinates. So (0.25, 0.25) becomes x = 0.25 * 960 = 240 and y = 1600 - 0.25 * 1600 = 1200.
    void finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        mapper.handle(e);
    }
    void wheel(float y, bool flipped = false) {
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.preciseY = y;
        // The whole-number field is filled as SDL does beside the precise one; int() cuts off any
        // fraction.
        e.wheel.y = int(y);
        e.wheel.direction = flipped ? SDL_MOUSEWHEEL_FLIPPED : SDL_MOUSEWHEEL_NORMAL;
        mapper.handle(e);
    }
    void key(SDL_Keycode code, bool down, bool repeat = false) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        // The modifier state in the event stays empty, so Ctrl has to be pressed as a key of its
        // own before a wheel event counts as a pinch.
        e.key.keysym.sym = code;
        e.key.repeat = repeat;
        mapper.handle(e);
    }
    void frame() {
        // The mapper hands over what it gathered before Input opens the frame; the other way
        // round, the events would show one frame later.
        mapper.update();
        input.begin_frame();
    }

    // Must be declared before mapper, whose initializer takes it: members are built in this order.
    engine::Input input;
    client::InputMapper mapper{input};
};

TEST_F(InputMapperTest, LeftButtonIsTouchZeroInScreenPixelsFromBottomLeft) {
    button(SDL_BUTTON_LEFT, true, 100, 50);
    frame();
    ASSERT_EQ(input.touch_count(), 1);
    EXPECT_EQ(input.touch(0).finger_id, 0);
    EXPECT_EQ(input.touch(0).phase, TouchPhase::Began);
    // Twice the window position is (200, 100) from the top, and 1600 - 100 = 1500 from the bottom.
    EXPECT_EQ(input.touch(0).position, Vec2(200, 1500));
    EXPECT_TRUE(input.mouse_button_down(0));  // the engine mirrors touch 0 as the mouse

    motion(110, 60);
    frame();
    EXPECT_EQ(input.touch(0).phase, TouchPhase::Moved);
    // The mouse moved by (10, 10) in the window, which is 20 pixels right and 20 down; down is
    // negative here.
    EXPECT_EQ(input.touch(0).delta_position, Vec2(20, -20));

    button(SDL_BUTTON_LEFT, false, 110, 60);
    frame();
    EXPECT_EQ(input.touch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(input.mouse_button_up(0));
}

TEST_F(InputMapperTest, OtherButtonsAreMouseButtonsAndHoverMovesThePointer) {
    motion(240, 400);
    button(SDL_BUTTON_RIGHT, true, 240, 400);
    button(SDL_BUTTON_MIDDLE, true, 240, 400);
    frame();
    EXPECT_EQ(input.touch_count(), 0);
    EXPECT_TRUE(input.mouse_button_down(1));
    EXPECT_TRUE(input.mouse_button_down(2));
    // (240, 400) doubles to (480, 800), and 1600 - 800 is 800 again. The pointer follows the mouse
    // although no touch exists.
    EXPECT_EQ(input.mouse_position(), Vec2(480, 800));
}

TEST_F(InputMapperTest, MouseEventsSdlMadeFromTouchesAreNotCountedAgain) {
    button(SDL_BUTTON_LEFT, true, 100, 100, SDL_TOUCH_MOUSEID);
    motion(120, 100, SDL_TOUCH_MOUSEID);
    wheel(1);  // a real wheel, for contrast
    frame();
    // The finger events already carry this touch, so taking the mouse copies as well would count
    // it twice.
    EXPECT_EQ(input.touch_count(), 0);
    EXPECT_FALSE(input.mouse_button(0));
    EXPECT_EQ(input.scroll(), 1);
}

TEST_F(InputMapperTest, RealFingersAreSeparateTouchesAndFreedIdsAreReused) {
    finger(SDL_FINGERDOWN, 77, 0.25f, 0.25f);
    finger(SDL_FINGERDOWN, 88, 0.75f, 0.5f);
    frame();
    ASSERT_EQ(input.touch_count(), 2);
    EXPECT_EQ(input.touch(0).finger_id, 0);
    EXPECT_EQ(input.touch(0).position, Vec2(240, 1200));
    EXPECT_EQ(input.touch(1).finger_id, 1);
    EXPECT_EQ(input.touch(1).position, Vec2(720, 800));

    finger(SDL_FINGERUP, 77, 0.25f, 0.25f);
    finger(SDL_FINGERMOTION, 99, 0.5f, 0.5f);  // never went down here: ignored
    // The first frame reports the lifted finger as Ended and the second one drops it, so a single
    // touch is left.
    frame();
    frame();
    ASSERT_EQ(input.touch_count(), 1);
    finger(SDL_FINGERDOWN, 99, 0.5f, 0.5f);
    frame();
    ASSERT_EQ(input.touch_count(), 2);
    // SDL's 99 takes the id 0 that 77 gave back. It still comes second in the list, behind the
    // finger that kept id 1.
    EXPECT_EQ(input.touch(1).finger_id, 0);  // the lowest free id, as on a phone
}

TEST_F(InputMapperTest, WheelScrollsAwayFromTheUserAsPositive) {
    wheel(2);
    frame();
    EXPECT_EQ(input.scroll(), 2);
    wheel(1, /*flipped=*/true);
    frame();
    // A flipped wheel has its sign turned back. The result is -1 and not 1, so the earlier 2 did
    // not carry over into this frame.
    EXPECT_EQ(input.scroll(), -1);
}

TEST_F(InputMapperTest, CtrlWheelPinchesTwoFingersApartThenLiftsThem) {
    motion(240, 400);
    key(SDLK_LCTRL, true);
    wheel(1);
    frame();
    ASSERT_EQ(input.touch_count(), 2);
    EXPECT_EQ(input.touch(0).phase, TouchPhase::Began);
    EXPECT_FLOAT_EQ(glm::distance(input.touch(0).position, input.touch(1).position),
                    client::PinchGesture::kStartSpread);
    // With Ctrl held the notch goes to the pinch alone and must not scroll as well.
    EXPECT_EQ(input.scroll(), 0);

    wheel(1);
    frame();  // the notch that came with the downs, and this one, move the fingers together
    ASSERT_EQ(input.touch_count(), 2);
    EXPECT_EQ(input.touch(0).phase, TouchPhase::Moved);
    // Position minus delta is where the finger was a frame ago. That spread must be the starting
    // one, and the new spread is wider by two notches: the one held back while the fingers went
    // down and the one just sent.
    Vec2 previous0 = input.touch(0).position - input.touch(0).delta_position;
    Vec2 previous1 = input.touch(1).position - input.touch(1).delta_position;
    EXPECT_FLOAT_EQ(glm::distance(previous0, previous1), client::PinchGesture::kStartSpread);
    EXPECT_FLOAT_EQ(glm::distance(input.touch(0).position, input.touch(1).position),
                    client::PinchGesture::kStartSpread + 2 * client::PinchGesture::kPixelsPerNotch);

    bool lifted = false;
    // Without more notches the fingers lift after a number of quiet frames. The loop allows one
    // frame beyond that number and stops at the first Ended, which lasts for a single frame.
    for (int i = 0; i < client::PinchGesture::kQuietFramesToLift + 1 && !lifted; ++i) {
        frame();
        lifted = input.touch_count() == 2 && input.touch(0).phase == TouchPhase::Ended;
    }
    EXPECT_TRUE(lifted);
    frame();
    EXPECT_EQ(input.touch_count(), 0);
}

TEST(KeyNames, EngineNamesForTheKeysTheGameReads) {
    const std::pair<SDL_Keycode, const char*> table[] = {
        {SDLK_w, "w"},         {SDLK_a, "a"},        {SDLK_s, "s"},         {SDLK_d, "d"},
        {SDLK_q, "q"},         {SDLK_e, "e"},        {SDLK_SPACE, "space"}, {SDLK_LEFT, "left"},
        {SDLK_RIGHT, "right"}, {SDLK_UP, "up"},      {SDLK_DOWN, "down"},   {SDLK_F12, "f12"},
        {SDLK_7, "7"},         {SDLK_RCTRL, "ctrl"},
    };
    // Right Ctrl maps to plain "ctrl", so the name does not tell which side was pressed. A key
    // without a name gives nullopt, as the Caps Lock check shows.
    for (auto [code, name] : table) EXPECT_EQ(client::engine_key_name(code), name) << name;
    EXPECT_EQ(client::engine_key_name(SDLK_CAPSLOCK), std::nullopt);
}

TEST_F(InputMapperTest, KeysByNameArrowsAsJoystickRepeatsIgnored) {
    key(SDLK_w, true);
    key(SDLK_RIGHT, true);
    key(SDLK_UP, true);
    frame();
    EXPECT_TRUE(input.key_down("w"));
    EXPECT_EQ(input.joystick(), Vec2(1, 1));

    key(SDLK_w, true, /*repeat=*/true);
    key(SDLK_LEFT, true);
    frame();
    // A repeat is no new press: key_down is true just in the frame of the first one, while key
    // stays true as long as it is held.
    EXPECT_FALSE(input.key_down("w"));
    EXPECT_TRUE(input.key("w"));
    EXPECT_EQ(input.joystick(), Vec2(0, 1));  // left and right cancel

    key(SDLK_UP, false);
    frame();
    EXPECT_TRUE(input.key_up("up"));
    // Left and right are both still held, so they cancel to 0, and letting go of up clears the
    // other axis.
    EXPECT_EQ(input.joystick(), Vec2(0, 0));
}

TEST_F(InputMapperTest, LosingFocusLetsGoOfEverythingWithoutATap) {
    key(SDLK_d, true);
    key(SDLK_DOWN, true);
    button(SDL_BUTTON_LEFT, true, 100, 100);
    finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f);
    frame();
    // The held mouse button is one touch and the finger is the other.
    ASSERT_EQ(input.touch_count(), 2);

    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    mapper.handle(focus);
    frame();
    EXPECT_FALSE(input.key("d"));
    EXPECT_EQ(input.joystick(), Vec2(0, 0));
    // Canceled and not Ended, because an ended touch could be taken for a tap on whatever lies
    // under it.
    for (const auto& t : input.touches()) EXPECT_EQ(t.phase, TouchPhase::Canceled);

    // The button's release after focus came back belongs to no touch any more.
    button(SDL_BUTTON_LEFT, false, 100, 100);
    frame();
    EXPECT_EQ(input.touch_count(), 0);
}

}  // namespace
