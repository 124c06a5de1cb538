// FigureModel: everything a template needs to make one figure (a dinosaur kind or the player):
// its meshes, one per group that moves on its own (body, neck with head, tail), each around its
// pivot; the four touch zones; how strongly it moves; and its size. Built once per kind and
// shared, read-only, by every object made from it. Main thread once built.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/physics/bounds.h"
#include "engine/render/color.h"
#include "engine/render/mesh.h"

namespace game::models {

// Names of the mesh groups, which are also the names of their objects under the figure.
inline constexpr const char* kBodyGroup = "Body";
inline constexpr const char* kNeckGroup = "Neck";  // the neck and the head, turning at the neck
inline constexpr const char* kTailGroup = "Tail";

// Names of the touch zones the touch reactions look for.
inline constexpr const char* kHeadZone = "Head";
inline constexpr const char* kBellyZone = "Belly";
inline constexpr const char* kLeftFeetZone = "LeftFeet";
inline constexpr const char* kRightFeetZone = "RightFeet";

struct MeshGroup {
    std::string name;
    engine::Vec3 pivot{0, 0, 0};  // in the figure's space; the mesh is around it
    std::shared_ptr<engine::Mesh> mesh;
};

enum class ZoneShape { Sphere, Box, Capsule };

// One touch zone, placed in its group's space (relative to the group's pivot). Capsules lie
// along their own z axis.
struct TouchZone {
    std::string name;
    std::string group;
    ZoneShape shape = ZoneShape::Sphere;
    engine::Vec3 center{0, 0, 0};
    engine::Quat rotation{1, 0, 0, 0};
    engine::Vec3 size{0, 0, 0};  // boxes
    float radius = 0;            // spheres and capsules
    float height = 0;            // capsules, ends included
};

// How far the procedural motion moves the figure, in metres and degrees.
struct MotionStyle {
    float hop_height = 0.3f;  // the belly reaction's jump
    float breath = 0.02f;     // share the body swells by when breathing in
    float nod_degrees = 15;   // the head reaction's shake and nod
    float wag_degrees = 6;    // the idle tail swing
};

struct FigureModel {
    std::vector<MeshGroup> groups;
    std::vector<TouchZone> zones;
    MotionStyle motion;
    engine::Bounds bounds;  // around every group, at rest, in the figure's space (metres)
    engine::Rgba8 accent;   // the colour of its ground ring on the map

    const MeshGroup* group(const std::string& name) const;
};

}  // namespace game::models
