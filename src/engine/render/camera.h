// Camera: a perspective camera component. It looks along its object's forward (+z) with its up
// (+y), over the whole screen of the World (aspect from Screen), and turns between world points,
// screen pixels (origin bottom left) and rays through a tap point. The client draws what the
// enabled cameras see in ascending `depth`; the same cameras decide renderer visibility.
// Main thread: read in ticks and by the client between frames.
#pragma once

#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/physics/layers.h"
#include "engine/physics/ray.h"
#include "engine/render/color.h"
#include "engine/render/frustum.h"

namespace engine {

class MeshRenderer;

enum class CameraClear {
    Skybox,      // the scene's sky (RenderSettings), or the background colour without one
    SolidColor,  // the background colour
    DepthOnly,   // keep the picture of the cameras drawn before, clear depth
    Nothing,
};

class Camera : public Component {
  public:
    float field_of_view = 60;  // vertical, degrees
    float near_clip = 0.3f;
    float far_clip = 1000;
    float depth = 0;  // drawing order: lower first
    LayerMask culling_mask = LayerMask::everything();
    CameraClear clear = CameraClear::Skybox;
    Color background{0.19f, 0.30f, 0.47f, 1};

    // The enabled camera tagged "MainCamera", else the first enabled camera; null when none.
    static Camera* main(World& world);
    // Every enabled camera on an active object, in ascending depth (ties in enabling order).
    static std::vector<Camera*> all(World& world);

    float aspect() const;            // screen width / height
    Mat4 view_matrix() const;        // world to eye space (OpenGL style: the eye looks down -z)
    Mat4 projection_matrix() const;  // eye to clip space, depth -1..1
    Frustum frustum() const { return Frustum(projection_matrix() * view_matrix()); }

    // Pixels with the origin at the bottom left; z is the distance in front of the camera
    // along its forward axis (negative behind it).
    Vec3 world_to_screen_point(Vec3 point) const;
    // The world point at `depth` in front of the camera under screen pixel (x, y).
    Vec3 screen_to_world_point(float x, float y, float depth) const;
    // From the near plane through screen pixel `point`.
    Ray screen_point_to_ray(Vec2 point) const;

    // Whether this camera draws the renderer: its layer is in the mask and its world bounds
    // touch the view volume.
    bool sees(const MeshRenderer& renderer) const { return sees(renderer, frustum()); }
    // The same with this camera's frustum worked out once for many renderers.
    bool sees(const MeshRenderer& renderer, const Frustum& view) const;

    void on_enable() override;
    void on_disable() override;
};

}  // namespace engine
