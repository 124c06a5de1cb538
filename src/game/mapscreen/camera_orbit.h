// CameraOrbit: the map camera. It keeps the camera on a circle around its target (the avatar),
// turns it around the target while one finger (or the left mouse button) drags around the
// target's screen position, and zooms with a two-finger pinch or the mouse wheel; the camera's
// tilt follows the zoom through `zoomCurve`, so it looks down more the farther it is. While
// magic boots are on, drags do not turn it (the finger walks the joystick) but zoom still works.
//
// Each settled change of heading or distance (the first frame without one) is written to the
// run's events as "camera" with "heading", "distance" and "tilt".
//
// Main thread: start() places the camera once; late_update() runs after the avatar has moved
// for the frame, so the camera sees the avatar's position of the same frame.
#pragma once

#include <functional>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/ref.h"
#include "engine/scene_object.h"
#include "map/near_plane_clip_test.h"

namespace game {

class CameraOrbit : public engine::Component {
  public:
    static constexpr float kNoAngle = 361;  // `prevAngle` between drags

    engine::Ref<engine::SceneObject> target;  // what the camera orbits
    float distance = 5;                       // from the target, world units
    float orbitSpeed = 1;                     // factor on the swept angle; step of autoOrbit
    float yMinLimit = 20;                     // tilt in degrees at distanceMin
    float yMaxLimit = 60;                     // tilt in degrees at distanceMax
    float distanceMin = 0.5f;
    float distanceMax = 15;
    float offset = 0;          // degrees of extra tilt of the moved object
    bool orbitParent = false;  // move this object's parent instead of the object
    // Relative zoom (0 nearest .. 1 farthest) to relative tilt; empty is a straight line.
    std::function<float(float)> zoomCurve;
    bool autoOrbit = false;                    // turn by orbitSpeed every update without input
    bool rotateWithHeading = false;            // take the heading from the device's compass
    engine::Ref<engine::SceneObject> compass;  // a compass picture turned with the heading

    float prevPinchDist = 0;  // pixels between the fingers at the last pinch update
    float prevAngle = 0;      // pointer angle around the target at the last update
    float currentAngle = 0;   // heading of the orbit around the target, degrees
    map::NearPlaneClipTest clipPlane;

    // Heading back to 0; the next update places the camera there.
    void Reset();
    // Places and turns the camera; the first launch places it without reading a drag.
    void updateOrbit(bool firstLaunch);
    // Tilt in degrees for the current distance.
    float EvaluateCurrentHeight() const;

    void awake() override;
    void start() override;
    void late_update() override;

  private:
    bool Dragging(engine::Vec2& pointer);
    void Turn(bool firstLaunch, bool dragging, engine::Vec2 pointer);
    float ZoomStep();
    void Place(engine::SceneObject& moved);  // at the heading, tilt and distance of now
    void ReportWhenSettled(bool changed);

    engine::Ref<engine::SceneObject> objToRotate;
    bool reported_change_ = false;  // a change since the last "camera" event
};

}  // namespace game
