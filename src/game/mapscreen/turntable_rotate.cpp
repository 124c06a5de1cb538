/*
 * Turns pointer movement into a model rotation. BeginDrag stores the model's rotation and the
 * pointer's angle around it, and each ContinueDrag applies the whole sweep since then to that
 * stored rotation, so steps do not add up errors. Two touches go to Pinch instead, which moves
 * only the camera.
 */
#include "game/mapscreen/turntable_rotate.h"

#include <algorithm>
#include <cmath>

#include "engine/render/camera.h"
#include "engine/world.h"

namespace game {

void TurntableRotate::start() {
    originalRotation = transform().rotation();
}

void TurntableRotate::update() {
    const engine::Input& input = world().input();
    if (input.mouse_button_down(0))
        BeginDrag(input.mouse_position());
    else if (input.mouse_button(0))
        ContinueDrag(input.mouse_position());
    if (input.touch_count() == 1) {
        const engine::Touch& touch = input.touch(0);
        if (touch.phase == engine::TouchPhase::Began)
            BeginDrag(touch.position);
        else if (touch.phase == engine::TouchPhase::Moved)
            ContinueDrag(touch.position);
    } else if (input.touch_count() == 2) {
        Pinch();
    }
    // Read after the input has been handled, so the compass shows this frame's heading.
    compassEulerAngles.z = transform().euler_angles().y;
    if (engine::SceneObject* c = compass.get())
        c->transform().set_local_euler_angles(compassEulerAngles);
}

float TurntableRotate::PointerAngle(engine::Vec2 pointer) {
    engine::Camera* camera = engine::Camera::main(world());
    if (!camera) return 0;
    const engine::Vec3 s = camera->world_to_screen_point(transform().position());
    return std::atan2(pointer.y - s.y, pointer.x - s.x) * engine::kRad2Deg;
}

void TurntableRotate::BeginDrag(engine::Vec2 pointer) {
    originalRotation = transform().rotation();
    startAngle = PointerAngle(pointer);
}

void TurntableRotate::ContinueDrag(engine::Vec2 pointer) {
    // From 30 to 75 degrees the turn is 45. Crossing the left side, from 179 to -179, gives -358,
    // which is the same rotation as 2, so the model does not jump.
    const float turn = PointerAngle(pointer) - startAngle;
    const float y = engine::euler_from_quat(engine::quat_angle_axis(turn, transform().up())).y;
    transform().set_rotation(originalRotation * engine::quat_from_euler({0, y, 0}));
}

void TurntableRotate::Pinch() {
    engine::SceneObject* camera = thisCameraTran.get();
    if (!camera) return;
    pinch_.Measure(world().input());
    // With the default speed of 0.5 a difference of 10 gives k = 5: a tilt of 50 becomes 55, and a
    // height of 68 stops at the limit of 69.
    const float k = pinch_.deltaMagnitudediff * perspectiveZoomSpeed;
    engine::Transform& t = camera->transform();
    const engine::Vec3 angles = t.local_euler_angles();
    // std::clamp needs its low bound first and not above the high one, so changed limits must keep
    // that order.
    t.set_local_euler_angles({std::clamp(angles.x + k, maxRotateX, minRotateX),
                              std::clamp((angles.y - k) / 6, minRotateY, maxRotateY), angles.z});
    const engine::Vec3 p = t.local_position();
    t.set_local_position({p.x, std::clamp(p.y + k, maxpositionY, minpositionY),
                          std::clamp((p.z + k) * 0.125f, maxpositionZ, minpositionZ)});
}

}  // namespace game
