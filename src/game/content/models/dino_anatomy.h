// DinoAnatomy: where a dinosaur's parts sit, worked out from its recipe in torso lengths: the
// torso, the legs down to the ground, the arms, the neck's path and the head's frame, the tail's
// path and the line along the back that plates and sails stand on. The dinosaur builder makes
// the meshes and the touch zones from it. Pure data, any thread.
#pragma once

#include <vector>

#include "engine/math.h"
#include "game/content/models/dino_recipe.h"

namespace game::models {

struct Limb {
    std::vector<engine::Vec3> joints;  // body, knee or elbow, ankle or wrist[, into the foot]
    float top_radius = 0;
    float bottom_radius = 0;
    engine::Vec3 foot_center{0, 0, 0};  // the foot or hand at the end of it
    engine::Vec3 foot_radii{0, 0, 0};   // along side, up, forward
    float side = 1;                     // -1 the figure's left, +1 its right
};

// A point on the top of the back, with the group it moves with.
struct BackPoint {
    engine::Vec3 position{0, 0, 0};
    const char* group = "";
};

struct DinoAnatomy {
    engine::Vec3 torso_center{0, 0, 0};
    engine::Vec3 torso_radii{0, 0, 0};
    engine::Quat torso_rotation{1, 0, 0, 0};
    float torso_taper = 0;
    // A point on the torso's surface: `z` along it (-0.5 hips end .. 0.5 chest end), `around` in
    // degrees from its right side (90 the top, -90 the belly). `outward` gets the surface's
    // direction there.
    engine::Vec3 torso_surface(float z, float around, engine::Vec3* outward = nullptr) const;

    std::vector<Limb> legs;  // standing on the ground
    std::vector<Limb> arms;  // bipeds' arms, ending in hands

    engine::Vec3 neck_root{0, 0, 0};
    std::vector<engine::Vec3> neck_path;
    float neck_root_radius = 0, neck_tip_radius = 0;

    engine::Vec3 head_center{0, 0, 0};
    engine::Vec3 head_forward{0, 0, 1}, head_up{0, 1, 0}, head_side{1, 0, 0};
    float head_length = 0, head_height = 0, head_width = 0;
    engine::Vec3 snout_base{0, 0, 0}, snout_tip{0, 0, 0};

    engine::Vec3 tail_root{0, 0, 0};
    std::vector<engine::Vec3> tail_path;
    std::vector<float> tail_radii;  // one per tail_path point, across
    float tail_up_stretch = 1.2f;

    std::vector<BackPoint> back_line;  // from the neck over the torso to the tail's tip
};

DinoAnatomy lay_out(const DinoRecipe& recipe);

}  // namespace game::models
