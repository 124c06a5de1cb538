// PlayerPrefsKey: the interface code's shared flags for one run, in memory only (despite the
// name nothing here goes to the preferences store): the screen's safe area, the top banner's
// height in layout units of a 480-unit-wide screen, whether the promotion windows have shown,
// and the tests of whether a tap is over the interface. One set of flags per World, reached
// through `PlayerPrefsKey::of(world)`; main thread.
#pragma once

#include "engine/screen.h"

namespace engine {
class World;
}

namespace game {

class PlayerPrefsKey {
  public:
    static constexpr float kLayoutWidth = 480;  // the screen width `BannerHeight` counts in

    bool IsShowNetMore = false;             // the cross-promotion window opened this run
    engine::Rect SafeArea{0, 0, 480, 800};  // pixels
    float BannerHeight = 50;                // layout units of a 480-unit-wide screen
    bool AlreadySetBanner = false;          // a loaded banner's real height was applied
    float MoreCloseTime = 0;                // run time a promotion window last closed

    // The flags of `world`'s run (fresh-run values on first use).
    static PlayerPrefsKey& of(engine::World& world);

    // Takes a loaded top banner's height in pixels (0 changes nothing) and re-applies every
    // screen-position adapter of the loaded scenes.
    static void UpdateBannerHeight(engine::World& world, float heightInPixel);

    // Whether a tap must not reach the map: within half a second of a promotion window
    // closing, or when the first touch is over an interface widget. The mouse alone never
    // counts: only touches do.
    static bool IsMouseOverUGUI(engine::World& world);

    // Whether an interface widget lies under the mouse. The phone's toolkit cast a ray from its
    // camera against widget colliders; here the widgets are the engine's interface model, whose
    // hit test answers the same question.
    static bool IsMouseOverUI(engine::World& world);
};

}  // namespace game
