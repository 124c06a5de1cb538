/*
 * Tracks the enabled cameras of a World and does the perspective maths between world points, eye
 * space and screen pixels. Enabling and disabling a camera edits the registry that main and all
 * read. The view and projection matrices feed both the frustum used for culling and
 * world_to_screen_point, while screen_to_world_point goes the other way by trigonometry, without
 * inverting a matrix.
 */
#include "engine/render/camera.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/camera_registry.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene_object.h"
#include "engine/world.h"

namespace engine {

void CameraRegistry::add(Camera& camera) {
    // A camera already listed keeps its earlier position, which main relies on for its fallback.
    if (std::find(cameras_.begin(), cameras_.end(), &camera) == cameras_.end())
        cameras_.push_back(&camera);
}

void CameraRegistry::remove(Camera& camera) {
    std::erase(cameras_, &camera);
}

void Camera::on_enable() {
    world().service<CameraRegistry>().add(*this);
}

void Camera::on_disable() {
    if (auto* registry = world().find_service<CameraRegistry>()) registry->remove(*this);
}

Camera* Camera::main(World& world) {
    auto* registry = world.find_service<CameraRegistry>();
    if (!registry || registry->cameras().empty()) return nullptr;
    for (auto* camera : registry->cameras())
        if (camera->object().tag == "MainCamera") return camera;
    return registry->cameras().front();
}

std::vector<Camera*> Camera::all(World& world) {
    auto* registry = world.find_service<CameraRegistry>();
    if (!registry) return {};
    // Sorts a copy, so the registry itself stays in enabling order.
    std::vector<Camera*> out = registry->cameras();
    std::stable_sort(out.begin(), out.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return out;
}

float Camera::aspect() const {
    const Screen& screen = world().screen();
    // A screen without a size counts as square, which keeps a zero out of the projection's
    // divisions.
    return screen.height > 0 && screen.width > 0 ? float(screen.width) / float(screen.height) : 1;
}

Mat4 Camera::view_matrix() const {
    const Transform& t = transform();
    // Built from position and rotation alone, so a scale on the object does not stretch the view.
    Mat4 camera_to_world = glm::translate(Mat4(1), t.position()) * glm::mat4_cast(t.rotation());
    // The game's forward is +z; OpenGL's eye looks down -z.
    return glm::scale(Mat4(1), Vec3(1, 1, -1)) * glm::inverse(camera_to_world);
}

Mat4 Camera::projection_matrix() const {
    // The limits keep the projection finite: near stays above 0 and far beyond near, so near 10
    // with far 5 gives a far plane at 10.01.
    float near = std::max(near_clip, 1e-4f);
    float far = std::max(far_clip, near * 1.001f);
    float fov = std::clamp(field_of_view, 1e-3f, 179.0f);
    return glm::perspective(fov * kDeg2Rad, aspect(), near, far);
}

Vec3 Camera::world_to_screen_point(Vec3 point) const {
    const Screen& screen = world().screen();
    Vec4 eye = view_matrix() * Vec4(point, 1);
    Vec4 clip = projection_matrix() * eye;
    // w is the distance in front of the camera, so it is negative behind it and the pixel comes
    // out mirrored; callers have to check the sign of the returned z. Values close to 0 are
    // replaced to avoid dividing by zero.
    float w = std::abs(clip.w) > 1e-12f ? clip.w : 1e-12f;
    return {(clip.x / w + 1) * 0.5f * float(screen.width),
            (clip.y / w + 1) * 0.5f * float(screen.height), -eye.z};
}

Vec3 Camera::screen_to_world_point(float x, float y, float at_depth) const {
    const Screen& screen = world().screen();
    float ndc_x = screen.width > 0 ? 2 * x / float(screen.width) - 1 : 0;
    float ndc_y = screen.height > 0 ? 2 * y / float(screen.height) - 1 : 0;
    // Half the view's height one unit ahead: about 0.577 at 60 degrees, so at depth 10 the top
    // edge lies 5.77 above the axis. The clamp must match the one in projection_matrix, or the two
    // directions would disagree.
    float half_height = std::tan(std::clamp(field_of_view, 1e-3f, 179.0f) * kDeg2Rad * 0.5f);
    Vec3 local{ndc_x * half_height * aspect() * at_depth, ndc_y * half_height * at_depth, at_depth};
    const Transform& t = transform();
    return t.position() + t.rotation() * local;
}

Ray Camera::screen_point_to_ray(Vec2 point) const {
    // Both points lie under the same pixel at depths one apart, so their difference is the ray's
    // direction.
    Vec3 near_point = screen_to_world_point(point.x, point.y, near_clip);
    Vec3 unit_point = screen_to_world_point(point.x, point.y, near_clip + 1);
    return Ray(near_point, unit_point - near_point);
}

bool Camera::sees(const MeshRenderer& renderer, const Frustum& view) const {
    // The bounds first: most renderers are out of view, and they are kept on the renderer, while
    // the layer is read from its object.
    const auto& bounds = renderer.world_bounds();
    return bounds && view.intersects(*bounds) && culling_mask.contains(renderer.object().layer);
}

}  // namespace engine
