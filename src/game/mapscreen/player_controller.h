// PlayerController: the avatar's hand on the map, on the child "PlayerController" of the
// avatar's root (one per map scene).
//
// Taps: each frame it looks for a new tap and handles it within that frame, in this order,
// stopping silently at the first check that fails: the finger is not on an on-screen control;
// there is a main camera; the first touch (or the left mouse button) went down this frame; no
// interface widget lies under it; the map screen is in OnMap; a ray from the main camera
// through the point hits a collider (the nearest is used; range volumes on "Ignore Raycast"
// let it pass). Then by the hit object's tag:
//   "Markers1"  a supply point: out of reach the distance prompt; ready, its reward and then
//               its cooldown; cooling, the "later" prompt
//   "Dino"      a dinosaur: out of reach the distance prompt; with 2 or more catch balls its
//               tile's memory turns NONE, its record goes to the store and the catch screen
//               opens; with fewer the shop opens
//   "Land"      the tap marker moves to the hit's X and Z (keeping its height) and plays
// The TouchRange is looked up on the hit object and then its ancestors. Every handled tap is
// reported as a "map_tap" event (tag, name, x, z).
//
// Magic boots: while they are on it keeps the second avatar ("PlayerMove") standing where the
// boots were put on, so the avatar can be sent back there when they end.
// Main thread: tick phase, and the map screen controller's boots operations.
#pragma once

#include "engine/component.h"
#include "engine/math.h"
#include "engine/ref.h"
#include "engine/render/particle_effect.h"
#include "engine/scene_object.h"

namespace game {

class TouchRange;
class UIMapController;

class PlayerController : public engine::Component {
  public:
    static constexpr int kBallsToCatch = 2;  // one ball is not enough for a catch

    engine::Ref<engine::ParticleEffect> clickParticle;  // the tap marker
    engine::Ref<UIMapController> uiMapController;       // found in the scene at start
    engine::Ref<engine::SceneObject> ClonePlayer;       // the second avatar while boots are on

    engine::Vec3 GetStartPos() const;   // the avatar root's world position
    engine::Vec3 GetPlayerPos() const;  // the second avatar's, else the avatar root's

    // Makes the second avatar at the avatar root's place, at scale 1.
    void StartMagicBoots();
    // Removes the second avatar, if there is one.
    void StopMagicBoots();

    void start() override;
    void update() override;

  private:
    void tap_supply_point(TouchRange& range);
    void tap_dinosaur(TouchRange& range);
    void tap_ground(engine::Vec3 point);
};

}  // namespace game
