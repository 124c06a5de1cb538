/*
 * Draws a figure model into a square RGBA picture on the CPU. paint_figure_icon has project turn
 * the mesh groups into one list of view-space vertices with a shared index list, fits their
 * bounding box to the picture, then fills triangle after triangle through a depth buffer. Visible
 * pixels take either the flat silhouette tone or the result of shade. Nothing is kept between
 * calls, and a figure without vertices or extent leaves the picture fully transparent.
 */
#include "game/collection/figure_icon.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace game {
namespace {

constexpr float kYawDegrees = 50;    // turned so the figure's left flank and face both show
constexpr float kPitchDegrees = 12;  // looked at from a little above
constexpr float kMargin = 0.08f;     // share of the picture left free on each side
const engine::Rgba8 kSilhouette{38, 44, 58, 255};

struct Projected {
    engine::Vec3 p;  // x right, y up, z towards the viewer
    engine::Vec3 normal;
    engine::Rgba8 color;
};

// The product applies yaw first, then pitch, so the tilt is about the viewer's horizontal axis and
// not the figure's own.
engine::Mat4 view_rotation() {
    const engine::Quat yaw = engine::quat_angle_axis(kYawDegrees, engine::kUp);
    const engine::Quat pitch = engine::quat_angle_axis(kPitchDegrees, engine::kRight);
    return glm::mat4_cast(pitch * yaw);
}

std::vector<Projected> project(const models::FigureModel& model, const engine::Mat4& view,
                               std::vector<std::uint32_t>& indices) {
    std::vector<Projected> out;
    for (const models::MeshGroup& group : model.groups) {
        if (!group.mesh) continue;
        const engine::Mesh& mesh = *group.mesh;
        // Mesh indices start at 0 in each group, so they are shifted by the vertices already
        // collected: if the first group has 24, index 3 of the second becomes 27.
        const auto base = static_cast<std::uint32_t>(out.size());
        for (std::size_t i = 0; i < mesh.vertex_count(); ++i) {
            Projected v;
            v.p = engine::Vec3(view * engine::Vec4(group.pivot + mesh.positions()[i], 1));
            // A mesh without normals gets straight up in view space, so its faces are lit alike
            // whichever way they point.
            v.normal = mesh.normals().empty()
                           ? engine::kUp
                           : engine::Vec3(view * engine::Vec4(mesh.normals()[i], 0));
            v.color = mesh.colors().empty() ? engine::Rgba8{200, 200, 200, 255} : mesh.colors()[i];
            out.push_back(v);
        }
        for (std::uint32_t index : mesh.indices()) indices.push_back(base + index);
    }
    return out;
}

engine::Vec3 rgb(engine::Rgba8 c) {
    return {float(c.r), float(c.g), float(c.b)};
}

// The vertex colours blended at the pixel, lit by one light from the upper front left.
engine::Rgba8 shade(const Projected& a, const Projected& b, const Projected& c, float wa, float wb,
                    float wc) {
    const engine::Vec3 light = glm::normalize(engine::Vec3(-0.4f, 0.8f, 0.6f));
    const engine::Vec3 n = a.normal * wa + b.normal * wb + c.normal * wc;
    const float length = glm::length(n);
    // A face turned from the light keeps 0.45 of its colour and one facing it squarely reaches 1.
    // Normals that cancel out have no direction to normalise, so they count as fully lit, which
    // avoids a division by zero.
    const float lit = length > 0 ? 0.45f + 0.55f * std::max(0.0f, glm::dot(n / length, light)) : 1;
    const engine::Vec3 colour =
        glm::clamp((rgb(a.color) * wa + rgb(b.color) * wb + rgb(c.color) * wc) * lit, 0.0f, 255.0f);
    return {std::uint8_t(colour.x), std::uint8_t(colour.y), std::uint8_t(colour.z), 255};
}

}  // namespace

engine::Picture paint_figure_icon(const models::FigureModel& model, int size, IconStyle style) {
    engine::Picture picture;
    picture.width = picture.height = std::max(size, 1);
    const int n = picture.width;
    picture.rgba.assign(std::size_t(n) * n * 4, 0);

    std::vector<std::uint32_t> indices;
    const std::vector<Projected> vertices = project(model, view_rotation(), indices);
    if (vertices.empty()) return picture;

    engine::Vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
    for (const Projected& v : vertices) {
        lo = glm::min(lo, v.p);
        hi = glm::max(hi, v.p);
    }
    const float span = std::max(hi.x - lo.x, hi.y - lo.y);
    if (span <= 0) return picture;
    // One scale for both axes keeps the proportions. With n = 100 and span = 2 this gives 42
    // pixels per unit, so the longer side covers 84 pixels and 8 stay free at each end.
    const float scale = float(n) * (1 - 2 * kMargin) / span;
    const engine::Vec2 centre((lo.x + hi.x) / 2, (lo.y + hi.y) / 2);
    auto to_pixels = [&](engine::Vec3 p) {
        // y is flipped because picture rows run downwards; z passes unscaled, as it is only
        // compared for depth.
        return engine::Vec3((p.x - centre.x) * scale + n / 2.0f,
                            (centre.y - p.y) * scale + n / 2.0f, p.z);
    };

    std::vector<float> depth(std::size_t(n) * n, -std::numeric_limits<float>::max());
    for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
        const Projected& a = vertices[indices[t]];
        const Projected& b = vertices[indices[t + 1]];
        const Projected& c = vertices[indices[t + 2]];
        const engine::Vec3 pa = to_pixels(a.p), pb = to_pixels(b.p), pc = to_pixels(c.p);
        // Twice the signed area. The weights below are divided by it, so its sign cancels and
        // triangles of either winding are drawn; near-zero ones are skipped before that division.
        const float area = (pb.x - pa.x) * (pc.y - pa.y) - (pb.y - pa.y) * (pc.x - pa.x);
        if (std::abs(area) < 1e-6f) continue;
        const int x0 = std::max(0, int(std::floor(std::min({pa.x, pb.x, pc.x}))));
        const int x1 = std::min(n - 1, int(std::ceil(std::max({pa.x, pb.x, pc.x}))));
        const int y0 = std::max(0, int(std::floor(std::min({pa.y, pb.y, pc.y}))));
        const int y1 = std::min(n - 1, int(std::ceil(std::max({pa.y, pb.y, pc.y}))));
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                const float px = x + 0.5f, py = y + 0.5f;
                const float wa = ((pb.x - px) * (pc.y - py) - (pb.y - py) * (pc.x - px)) / area;
                const float wb = ((pc.x - px) * (pa.y - py) - (pc.y - py) * (pa.x - px)) / area;
                const float wc = 1 - wa - wb;
                if (wa < 0 || wb < 0 || wc < 0) continue;
                const float z = pa.z * wa + pb.z * wb + pc.z * wc;
                float& nearest = depth[std::size_t(y) * n + x];
                // Larger z is nearer the viewer; on equal depth the triangle drawn first stays.
                if (z <= nearest) continue;
                nearest = z;
                const engine::Rgba8 colour =
                    style == IconStyle::Silhouette ? kSilhouette : shade(a, b, c, wa, wb, wc);
                std::uint8_t* pixel = &picture.rgba[(std::size_t(y) * n + x) * 4];
                pixel[0] = colour.r;
                pixel[1] = colour.g;
                pixel[2] = colour.b;
                pixel[3] = 255;
            }
        }
    }
    return picture;
}

}  // namespace game
