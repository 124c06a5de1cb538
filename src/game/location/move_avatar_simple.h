// MoveAvatarSimple: moves the player's avatar on the map. It sits on the avatar's root, jumps
// to the origin when the feed sets one and glides to every new location in half a second,
// turning the figure along the way. Between glides it turns the figure to the compass heading
// and lets a jolt of the phone (the motion sensor's forward acceleration) nudge the avatar
// forward or back; jolts pause during magic boots and while the store's isCharacterStop is set.
//
// Main thread: the compass turn and the jolt step run in the tick; glides are waiting routines
// that write the position at the end of each frame.
#pragma once

#include "engine/component.h"
#include "engine/event.h"
#include "engine/ref.h"
#include "engine/routine.h"
#include "map/location_base.h"

namespace game {

class LocationManager;

class MoveAvatarSimple : public engine::Component {
  public:
    engine::Ref<LocationManager> locationManager;   // the feed followed; the first one found
    engine::Ref<engine::SceneObject> avatarFigure;  // the visible figure, a child of the root
    float smooth = 0.3f;                            // seconds of the compass smoothing
    float speed = 10;                               // world units per g of jolt

    static constexpr float kGlideSeconds = 0.5f;
    static constexpr float kJoltDeadZone = 0.2f;  // g; readings within it do not step

    void OnOriginSet(const map::LocationRecord& location);
    void OnLocationChanged(const map::LocationRecord& location);
    void moveAvatar(engine::Vec3 lastPosition, engine::Vec3 currentPosition);
    void stopPlayerAnimator() { isMoving = false; }

    bool IsMoving() const { return isMoving; }
    const map::LocationRecord& CurrentLocation() const { return currentLocation; }
    float YAngle() const { return yAngle; }

    void awake() override;
    void on_enable() override;
    void start() override;
    void update() override;
    void on_disable() override;

  private:
    engine::Routine move(engine::Vec3 last, engine::Vec3 current, float time);
    engine::Routine virtualMove(engine::Vec3 last, engine::Vec3 current, float time);
    void CompassTurn(float dt);
    void JoltStep();
    void Subscribe();
    void Unsubscribe();

    bool isMoving = false;
    map::LocationRecord currentLocation;
    float accelerationX = 0;
    float accelerationY = 0;
    float yAngle = 0;
    float yVelocity = 0;
    bool started_ = false;
    engine::Ref<LocationManager> subscribed_to_;
    int origin_token_ = 0;
    int location_token_ = 0;
};

}  // namespace game
