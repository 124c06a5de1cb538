/*
 * Puts the avatar at the feed's origin at once and answers later locations and jolts with routines
 * that write the root's position frame by frame. The flag isMoving keeps these apart from the
 * per-frame steps: move() sets it, a delayed stopPlayerAnimator() clears it, and the compass turn
 * and the jolts wait while it is set. currentLocation holds the last accepted place, and a jolt
 * does nothing until there is one.
 */
#include "game/location/move_avatar_simple.h"

#include <cmath>
#include <limits>

#include "engine/world.h"
#include "game/location/location_devices.h"
#include "game/location/location_manager.h"
#include "game/state/game_data_manager.h"

namespace game {
namespace {

constexpr float kSensorInterval = 0.1f;  // seconds between motion-sensor samples
constexpr const char* kStopOperation = "stopPlayerAnimator";

bool same_place(engine::Vec3 a, engine::Vec3 b) {
    const engine::Vec3 d = a - b;
    // Compares the squared length, so points closer than 0.00001 units count as the same place.
    return glm::dot(d, d) < 1e-10f;
}

}  // namespace

void MoveAvatarSimple::awake() {
    // The glides schedule and cancel this stop by its name, so the name must be bound before the
    // first of them runs.
    bind(kStopOperation, [this] { stopPlayerAnimator(); });
}

void MoveAvatarSimple::start() {
    LocationDevices& devices = world().service<LocationDevices>();
    if (devices.motion) {
        devices.motion->set_update_interval(kSensorInterval);
        devices.motion->set_enabled(true);
    }
    if (devices.compass) devices.compass->set_enabled(true);
    started_ = true;
    // on_enable() does nothing until started_ is set, so the first subscription is made here and
    // later ones on each enable.
    Subscribe();
}

void MoveAvatarSimple::on_enable() {
    if (started_) Subscribe();
}

void MoveAvatarSimple::on_disable() {
    Unsubscribe();
}

void MoveAvatarSimple::Subscribe() {
    // A second call must not subscribe again: it would overwrite the tokens, and the first pair of
    // handlers could no longer be removed.
    if (subscribed_to_) return;
    if (!locationManager) locationManager = world().find_object_of_type<LocationManager>();
    LocationManager* feed = locationManager.get();
    // Without a feed subscribed_to_ stays empty, so the next enable looks again.
    if (!feed) return;
    subscribed_to_ = feed;
    origin_token_ =
        feed->onOriginSet.subscribe([this](const map::LocationRecord& l) { OnOriginSet(l); });
    location_token_ = feed->onLocationChanged.subscribe(
        [this](const map::LocationRecord& l) { OnLocationChanged(l); });
}

void MoveAvatarSimple::Unsubscribe() {
    // The tokens belong to the feed they came from, so they are returned to that one even if
    // locationManager has since been pointed elsewhere.
    if (LocationManager* feed = subscribed_to_.get()) {
        feed->onOriginSet.unsubscribe(origin_token_);
        feed->onLocationChanged.unsubscribe(location_token_);
    }
    subscribed_to_.reset();
}

void MoveAvatarSimple::OnOriginSet(const map::LocationRecord& location) {
    LocationManager* feed = locationManager.get();
    if (!feed || !location) return;
    currentLocation = location;
    const engine::Vec3 v(feed->to_world(*location));
    const engine::Vec3 at = transform().position();
    // Only x and z come from the location; the avatar keeps its own height.
    transform().set_position({v.x, at.y, v.z});
}

void MoveAvatarSimple::OnLocationChanged(const map::LocationRecord& location) {
    LocationManager* feed = locationManager.get();
    if (!feed || !location) return;
    currentLocation = location;
    const engine::Vec3 v(feed->to_world(*location));
    const engine::Vec3 at = transform().position();
    const engine::Vec3 target{v.x, at.y, v.z};
    // Still at the world's centre: the avatar has not been placed yet, so it appears there.
    const engine::Vec3 from = same_place(at, engine::Vec3(0)) ? target : at;
    start_routine(move(from, target, kGlideSeconds));
}

// Glides between two points the caller gives; currentLocation stays as it was.
void MoveAvatarSimple::moveAvatar(engine::Vec3 lastPosition, engine::Vec3 currentPosition) {
    start_routine(move(lastPosition, currentPosition, kGlideSeconds));
}

engine::Routine MoveAvatarSimple::move(engine::Vec3 last, engine::Vec3 current, float time) {
    // A stop still pending from an earlier glide would clear isMoving in the middle of this one.
    cancel_invoke(kStopOperation);
    isMoving = true;
    float elapsed = 0;
    const engine::Vec3 direction = current - last;
    // No direction to look along: the figure keeps facing where it faced.
    const bool turn = glm::dot(direction, direction) > 1e-10f;
    const engine::Quat facing = engine::quat_look_rotation(direction);
    while (elapsed < time) {
        // The fraction of the time gone by: with frames of 0.125 s and a glide of 0.5 s it runs 0,
        // 0.25, 0.5, 0.75, and then the loop ends.
        const float f = engine::clamp01(elapsed / time);
        transform().set_position(last + direction * f);
        // The blend starts from the figure's rotation of the moment, so each frame closes the
        // fraction f of the angle still left.
        if (engine::SceneObject* figure = avatarFigure.get(); figure && turn)
            figure->transform().set_rotation(glm::slerp(figure->transform().rotation(), facing, f));
        elapsed += world().time().delta_time;
        co_await engine::EndOfFrame{};
    }
    transform().set_position(current);  // the blend stops a frame short; end on the target
    // isMoving stays set until this delayed stop runs, which holds back the compass and the jolts
    // for a while after arrival.
    invoke(kStopOperation, 1);
}

// The glide of a jolt. Unlike move() it neither sets isMoving nor turns the figure, so the compass
// goes on steering the figure meanwhile.
engine::Routine MoveAvatarSimple::virtualMove(engine::Vec3 last, engine::Vec3 current, float time) {
    cancel_invoke(kStopOperation);
    float elapsed = 0;
    while (elapsed < time) {
        transform().set_position(last + (current - last) * engine::clamp01(elapsed / time));
        elapsed += world().time().delta_time;
        co_await engine::EndOfFrame{};
    }
    transform().set_position(current);
    invoke(kStopOperation, 1);
}

void MoveAvatarSimple::update() {
    const float dt = world().time().delta_time;
    if (!isMoving) CompassTurn(dt);
    JoltStep();
}

void MoveAvatarSimple::CompassTurn(float dt) {
    engine::SceneObject* figure = avatarFigure.get();
    platform::Compass* compass = world().service<LocationDevices>().compass.get();
    if (!figure || !compass) return;
    const float a = figure->transform().euler_angles().y;
    float d = compass->magnetic_heading() - a;
    // Wraps the difference into 0..360. With the figure at 350 and the heading at 10, d is -340
    // and becomes 20, so the target is 370 and the figure turns 20 degrees onward.
    d = std::clamp(d - std::floor(d / 360.0f) * 360.0f, 0.0f, 360.0f);
    if (d > 180.0f) d -= 360.0f;  // the short way round
    // yVelocity carries the smoothing's speed from one frame to the next, so nothing else should
    // write it.
    yAngle = engine::smooth_damp_angle(a, a + d, yVelocity, smooth,
                                       std::numeric_limits<float>::infinity(), dt);
    figure->transform().set_euler_angles({0, yAngle, 0});
}

void MoveAvatarSimple::JoltStep() {
    GameDataManager* store = GameDataManager::Instance(world());
    if (!currentLocation || !store || store->isCharacterStop || isMoving || store->IsUseMagicBoots)
        return;
    platform::MotionSensor* motion = world().service<LocationDevices>().motion.get();
    LocationManager* feed = locationManager.get();
    engine::SceneObject* figure = avatarFigure.get();
    if (!motion || !feed || !figure) return;
    const engine::Vec3 acceleration = motion->user_acceleration();
    accelerationX = acceleration.x;
    accelerationY = acceleration.y;
    // Both ends of the dead zone count as rest: a reading of exactly 0.2 does not step.
    if (accelerationY >= -kJoltDeadZone && accelerationY <= kJoltDeadZone) return;
    const engine::Vec3 next =
        transform().local_position() + figure->transform().forward() * accelerationY * speed;
    // The step is acceleration times speed along the figure's facing: 0.5 g at speed 10 moves 5
    // units, and -0.5 g moves 5 units back. A step that would end on the current location is
    // dropped.
    if (same_place(next, engine::Vec3(feed->to_world(*currentLocation)))) return;
    // The record moves to the destination before the glide begins, and in a new object, so holders
    // of the old record keep their values.
    currentLocation = std::make_shared<map::GeoCoordinate>(feed->to_geo(glm::dvec3(next)));
    start_routine(virtualMove(transform().position(), next, kGlideSeconds));
}

}  // namespace game
