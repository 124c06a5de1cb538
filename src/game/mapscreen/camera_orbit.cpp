/*
 * Computes the map camera's place from a heading and a distance. start() chooses the object to
 * move and places it once; after that each late_update() reads the drag, turns the heading,
 * applies the zoom, places the camera and reports a settled change, in that order. prevAngle and
 * prevPinchDist carry the pointer's last readings between frames, so that input acts by its change
 * and not by its value.
 */
#include "game/mapscreen/camera_orbit.h"

#include <algorithm>
#include <cmath>

#include "engine/event_log.h"
#include "engine/render/camera.h"
#include "engine/world.h"
#include "game/location/location_devices.h"
#include "game/state/game_data_manager.h"

namespace game {
namespace {

bool boots_on(engine::World& world) {
    const GameDataManager* store = GameDataManager::Instance(world);
    return store && store->IsUseMagicBoots;
}

// Where the player points this frame: the first finger, else the mouse.
engine::Vec2 pointer_position(const engine::Input& input) {
    return input.touch_count() > 0 ? input.touch(0).position : input.mouse_position();
}

}  // namespace

void CameraOrbit::Reset() {
    currentAngle = 0;
}

float CameraOrbit::EvaluateCurrentHeight() const {
    const float span = distanceMax - distanceMin;
    // Equal limits would divide by zero, so they count as nearest. With the defaults and no curve,
    // distance 5 gives t = 4.5 / 14.5 = 0.31 and a tilt of about 32.4 degrees.
    const float t = span > 0 ? std::clamp((distance - distanceMin) / span, 0.0f, 1.0f) : 0.0f;
    const float curved = zoomCurve ? zoomCurve(t) : t;
    return yMinLimit + curved * (yMaxLimit - yMinLimit);
}

void CameraOrbit::awake() {
    bind("Reset", [this] { Reset(); });
}

void CameraOrbit::start() {
    // An object without a parent is moved itself, even when orbitParent is set.
    engine::SceneObject* parent = orbitParent ? object().parent() : nullptr;
    objToRotate = parent ? parent : &object();
    updateOrbit(true);
}

void CameraOrbit::late_update() {
    if (target) updateOrbit(false);
}

// Fills `pointer` only when it returns true. One finger counts while it moves, the mouse only
// while no finger is down, and two fingers are left to ZoomStep().
bool CameraOrbit::Dragging(engine::Vec2& pointer) {
    const engine::Input& input = world().input();
    engine::Vec2 at;
    if (input.touch_count() == 1 && input.touch(0).phase == engine::TouchPhase::Moved)
        at = input.touch(0).position;
    else if (input.touch_count() == 0 && input.mouse_button(0))
        at = input.mouse_position();
    else
        return false;
    // The camera follows its target whatever the pointer does; only input over a control of
    // the interface is not the camera's. Asked last: the hit test walks the whole interface.
    if (input.pointer_over_ui(at)) return false;
    pointer = at;
    return true;
}

void CameraOrbit::Turn(bool firstLaunch, bool dragging, engine::Vec2 pointer) {
    if (!((dragging && !boots_on(world())) || firstLaunch || autoOrbit || rotateWithHeading)) {
        prevAngle = kNoAngle;  // the next drag starts where the finger is, without a jump
        return;
    }
    float a = 0;
    if (!firstLaunch) {
        engine::Camera* camera = engine::Camera::main(world());
        const engine::Vec3 s = camera->world_to_screen_point(target->transform().position());
        // The result lies in 0..360, so kNoAngle at 361 can't be mistaken for a real angle.
        a = std::atan2(pointer.y - s.y, pointer.x - s.x) * engine::kRad2Deg + 180;
    }
    // The first frame of a drag only records its angle; turning begins with the next change.
    if (prevAngle == kNoAngle) prevAngle = a;
    if (autoOrbit) {
        currentAngle += orbitSpeed;
        prevAngle = a;
    } else if (rotateWithHeading) {
        if (platform::Compass* c = world().service<LocationDevices>().compass.get()) {
            c->set_enabled(true);
            currentAngle = c->true_heading();
        }
    } else if (a != prevAngle) {
        // Takes the short way over the seam: from 350 to 10 the difference is -340, which becomes
        // 20.
        float d = a - prevAngle;
        if (d > 180)
            d -= 360;
        else if (d < -180)
            d += 360;
        currentAngle += d * orbitSpeed;
        prevAngle = a;
    }
}

float CameraOrbit::ZoomStep() {
    const engine::Input& input = world().input();
    const float span = distanceMax - distanceMin;
    if (input.touch_count() >= 2) {
        const float d = glm::distance(input.touch(0).position, input.touch(1).position);
        // The clamp limits a frame's zoom to 1/25 of the range, 0.58 units by default. It also
        // bounds the first frame of a pinch, when prevPinchDist is still that of an earlier one.
        const float change = std::clamp(prevPinchDist - d, -1.0f, 1.0f);
        prevPinchDist = d;
        // Tested after prevPinchDist is stored, so a pinch that leaves the interface goes on from
        // its latest spread.
        if (input.pointer_over_ui(pointer_position(input))) return 0;
        const float step = span * change / 25;
        distance = std::clamp(distance + step, distanceMin, distanceMax);
        return step;
    }
    if (input.touch_count() > 0) return 0;
    if (input.scroll() == 0) {
        // Runs without any input too, and so brings a distance set beyond the limits back between
        // them.
        distance = std::clamp(distance, distanceMin, distanceMax);
        return 0;
    }
    if (input.pointer_over_ui(input.mouse_position())) return 0;
    const float step = input.scroll() * span / 25;
    distance = std::clamp(distance - step, distanceMin, distanceMax);
    return step;
}

void CameraOrbit::updateOrbit(bool firstLaunch) {
    engine::Camera* camera = engine::Camera::main(world());
    engine::SceneObject* moved = objToRotate.get();
    if (!camera || !moved || !target) return;

    // Kept from before the turn and the zoom, so that the comparison at the end covers every
    // change made in this update.
    const float angle_before = currentAngle, distance_before = distance;
    engine::Vec2 pointer{0, 0};
    const bool dragging = !firstLaunch && Dragging(pointer);
    Turn(firstLaunch, dragging, pointer);
    const float step = firstLaunch ? 0 : ZoomStep();
    Place(*moved);
    // Tested where the camera is going, so the first placement is judged too.
    if (clipPlane.AboutToClip(*camera)) {
        distance += step + 2;
        // Position and tilt both depend on the distance, so a new distance needs a new placement.
        Place(*moved);
    }
    if (!firstLaunch)
        ReportWhenSettled(currentAngle != angle_before || distance != distance_before);
}

void CameraOrbit::Place(engine::SceneObject& moved) {
    const engine::Quat r = engine::quat_from_euler({EvaluateCurrentHeight(), currentAngle, 0});
    if (engine::SceneObject* c = compass.get())
        c->transform().set_local_euler_angles({0, 0, currentAngle});
    moved.transform().set_rotation(r * engine::quat_angle_axis(-offset, engine::kRight));
    // Steps back from the target along the view direction, which keeps the target in the centre
    // while offset is 0. The offset tilts the object only and does not shift its position.
    moved.transform().set_position(target->transform().position() +
                                   r * engine::Vec3(0, 0, -distance));
}

// Changing frames only raise the flag; the first still frame sends one event and lowers it, so a
// long drag gives one event and a resting camera none.
void CameraOrbit::ReportWhenSettled(bool changed) {
    if (changed) {
        reported_change_ = true;
        return;
    }
    if (!reported_change_) return;
    reported_change_ = false;
    engine::EventLog::emit_to(
        world(), "camera",
        {{"heading", currentAngle}, {"distance", distance}, {"tilt", EvaluateCurrentHeight()}});
}

}  // namespace game
