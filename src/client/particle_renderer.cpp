/*
 * Computes particles afresh from an effect's time instead of storing them from frame to frame.
 * collect notes where each living effect is, its time and when its emission ended; draw then works
 * out which particle numbers are still alive, places each by a hash of its number and streams the
 * squares to one vertex buffer. collect must run before the frame's draws, and the effects must
 * live until those are done, since live_ holds plain pointers to them.
 */
#include "client/particle_renderer.h"

#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/render/particle_effect.h"
#include "engine/scene_object.h"
#include "engine/world.h"

namespace client {
namespace {

constexpr double kRate = 30;  // particles a second while emitting
constexpr float kDefaultLifetime = 0.6f;
constexpr float kSpreadSizesPerSecond = 4;  // outward, in particle sizes
constexpr float kRise = 0.6f;               // world units a second

const char* kVertexSource = R"(#version 330 core
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec4 a_color;
layout(location = 2) in vec2 a_corner;
uniform mat4 u_view_projection;
out vec4 v_color;
out vec2 v_corner;
void main() {
    v_color = a_color;
    v_corner = a_corner;
    gl_Position = u_view_projection * vec4(a_position, 1.0);
}
)";

// The corner runs from -1 to 1 across the square, so d is the distance from its middle. What lies
// beyond 1 is cut away to leave a disc, and halfway out 1 - 0.25 keeps 75% of the alpha.
const char* kFragmentSource = R"(#version 330 core
in vec4 v_color;
in vec2 v_corner;
out vec4 frag_color;
void main() {
    float d = length(v_corner);
    if (d > 1.0) discard;
    frag_color = vec4(v_color.rgb, v_color.a * (1.0 - d * d));
}
)";

// The same pseudo-random unit numbers for a particle number on every run.
float hash01(std::uint32_t n, std::uint32_t salt) {
    // The salt gives one particle several unrelated numbers: draw uses 1 for the direction and 2
    // for the lift. Unsigned arithmetic wraps, which the mixing relies on.
    std::uint32_t h = n * 2654435761u ^ salt * 2246822519u;
    h ^= h >> 15;
    h *= 2246822519u;
    h ^= h >> 13;
    // 24 bits fit a float exactly, so the result runs from 0 to 1 with both ends included.
    return float(h & 0xFFFFFF) / float(0xFFFFFF);
}

}  // namespace

engine::Result<std::unique_ptr<ParticleRenderer>> ParticleRenderer::create() {
    // The program is built before any object exists, so a shader that fails gives an error and no
    // half-made renderer.
    auto program = GlProgram::build(kVertexSource, kFragmentSource);
    if (!program) return engine::make_error(program.error());
    return std::unique_ptr<ParticleRenderer>(new ParticleRenderer(std::move(program).value()));
}

ParticleRenderer::ParticleRenderer(GlProgram program) : program_(std::move(program)) {
    view_projection_ = program_.uniform("u_view_projection");
    glGenVertexArrays(1, &vertex_array_);
    glGenBuffers(1, &vertex_buffer_);
    glBindVertexArray(vertex_array_);
    glBindBuffer(GL_ARRAY_BUFFER, vertex_buffer_);
    // A vertex is 36 bytes: position at 0, colour at 12, corner at 28. draw must push its nine
    // floats in this order.
    const GLsizei stride = 9 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(7 * sizeof(float)));
    glBindVertexArray(0);
}

ParticleRenderer::~ParticleRenderer() {
    glDeleteBuffers(1, &vertex_buffer_);
    glDeleteVertexArrays(1, &vertex_array_);
}

void ParticleRenderer::collect(engine::World& world) {
    live_.clear();
    // Built anew each frame and swapped in at the end, so effects that are gone drop out of the
    // record.
    std::unordered_map<const engine::ParticleEffect*, double> still;
    for (const auto* effect : world.find_objects_of_type<engine::ParticleEffect>()) {
        if (!effect->active_and_enabled() || !effect->is_alive()) continue;
        double t = effect->time();
        double end = t;
        if (!effect->is_emitting()) {
            auto seen = last_emitting_.find(effect);
            // An effect that stopped keeps the end noted while it was last seen emitting. One
            // first seen after it stopped has no note, so its duration stands in, but no later
            // than its present time.
            end =
                seen != last_emitting_.end() ? seen->second : std::min<double>(t, effect->duration);
        }
        // Stored for stopped effects too, so the same end is found again in the next frame.
        still[effect] = end;
        live_.push_back({effect, effect->transform().position(), effect->object().layer, t, end});
    }
    last_emitting_ = std::move(still);
}

void ParticleRenderer::draw(const engine::Mat4& view, const engine::Mat4& projection,
                            engine::LayerMask mask) {
    drawn_ = 0;
    vertices_.clear();
    // The camera's right and up in the world, from the rows of its view matrix.
    const engine::Vec3 right{view[0][0], view[1][0], view[2][0]};
    const engine::Vec3 up{view[0][1], view[1][1], view[2][1]};
    for (const Live& live : live_) {
        if (!mask.contains(live.layer)) continue;
        const auto& effect = *live.effect;
        const float life =
            effect.particle_lifetime > 0 ? effect.particle_lifetime : kDefaultLifetime;
        const float half = effect.size * 0.5f;
        // Particle k is born at k / kRate seconds. At time 2.05 with a life of 0.6, first is 43
        // (1.45 * 30 = 43.5, cut down) and last is 61 while emitting; 43 is already 0.617 s old,
        // so the age check drops it and 44 to 61 are drawn.
        const std::int64_t first = std::int64_t(std::max(0.0, (live.time - life) * kRate));
        const std::int64_t last = std::int64_t(live.emission_end * kRate);
        for (std::int64_t k = first; k <= last; ++k) {
            double age = live.time - double(k) / kRate;
            if (age < 0 || age > life) continue;
            auto n = std::uint32_t(k);
            float yaw = hash01(n, 1) * 2 * engine::kPi;
            float lift = 0.2f + 0.8f * hash01(n, 2);
            // The more a particle lifts, the less it goes sideways: lift 0.2 leaves 0.8 outward,
            // and lift 1 goes straight up.
            engine::Vec3 dir{std::cos(yaw) * (1 - lift), lift, std::sin(yaw) * (1 - lift)};
            float a = float(age);
            engine::Vec3 centre = live.origin + dir * (kSpreadSizesPerSecond * effect.size * a) +
                                  engine::kUp * (kRise * a);
            float alpha = effect.color.a * (1 - a / life);
            // Two triangles make the square, so each particle adds 6 vertices, or 54 floats.
            const float corners[6][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, -1}, {1, 1}, {-1, 1}};
            for (const auto& c : corners) {
                engine::Vec3 p = centre + (right * c[0] + up * c[1]) * half;
                vertices_.insert(vertices_.end(), {p.x, p.y, p.z, effect.color.r, effect.color.g,
                                                   effect.color.b, alpha, c[0], c[1]});
            }
            ++drawn_;
        }
    }
    if (vertices_.empty()) return;
    glUseProgram(program_.id());
    const engine::Mat4 view_projection = projection * view;
    glUniformMatrix4fv(view_projection_, 1, GL_FALSE, glm::value_ptr(view_projection));
    glBindVertexArray(vertex_array_);
    glBindBuffer(GL_ARRAY_BUFFER, vertex_buffer_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices_.size() * sizeof(float)), vertices_.data(),
                 GL_STREAM_DRAW);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Particles are still tested against the scene's depth as the caller left it, but write none,
    // so one square's clear rim does not cut into another. The mask goes back on because the next
    // depth clear needs it.
    glDepthMask(GL_FALSE);
    glDrawArrays(GL_TRIANGLES, 0, GLsizei(vertices_.size() / 9));
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

}  // namespace client
