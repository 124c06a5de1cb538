#include "client/scene_shader.h"

#include <cmath>
#include <glm/gtc/type_ptr.hpp>

namespace client {
namespace {

// Light and fog are worked out per vertex: the map's faces are flat, so the picture is the
// same, and the software rasteriser of small machines spends its time per pixel.
const char* kVertexSource = R"(#version 330 core
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec2 a_uv;
uniform mat4 u_model;
uniform mat3 u_normal_matrix;
uniform mat4 u_view;
uniform mat4 u_projection;
uniform vec4 u_tint;
uniform vec3 u_camera;
uniform vec3 u_sun_dir;
uniform vec3 u_sun_color;
uniform vec3 u_fill_color;
uniform vec3 u_ambient;
uniform int u_fog_mode;  // 0 none, 1 linear, 2 exponential, 3 exponential squared
uniform vec3 u_fog_color;
uniform float u_fog_density;
uniform float u_fog_start;
uniform float u_fog_end;
out vec3 v_world;
out vec4 v_color;
out vec2 v_uv;
void main() {
    v_uv = a_uv;
    vec4 world = u_model * vec4(a_position, 1.0);
    vec4 eye = u_view * world;
    vec3 n = u_normal_matrix * a_normal;
    n = length(n) > 1e-6 ? normalize(n) : vec3(0.0, 1.0, 0.0);
    if (dot(n, u_camera - world.xyz) < 0.0) n = -n;
    float sun = max(dot(n, u_sun_dir), 0.0);
    float sky = 0.5 + 0.5 * n.y;
    vec4 albedo = a_color * u_tint;
    vec3 lit = albedo.rgb * (u_ambient + u_sun_color * sun + u_fill_color * sky);
    float depth = -eye.z;
    float fog = 0.0;
    if (u_fog_mode == 1)
        fog = clamp((depth - u_fog_start) / max(u_fog_end - u_fog_start, 1e-4), 0.0, 1.0);
    else if (u_fog_mode == 2)
        fog = 1.0 - exp(-u_fog_density * depth);
    else if (u_fog_mode == 3)
        fog = 1.0 - exp(-pow(u_fog_density * depth, 2.0));
    v_world = world.xyz;
    v_color = vec4(mix(lit, u_fog_color, fog), albedo.a);
    gl_Position = u_projection * eye;
}
)";

// A mesh that clears the view opens a tube along the line of sight to the focus (the avatar),
// to just behind it (a wall at its side must not hide its back either):
// fully open in its core, every other pixel in a thin rim so the cut's edge reads as glass.
const char* kFragmentSource = R"(#version 330 core
in vec3 v_world;
in vec4 v_color;
in vec2 v_uv;
uniform vec4 u_tint;
uniform int u_textured;        // 1: the material's picture, unlit and without fog
uniform sampler2D u_picture;
uniform vec4 u_picture_uv;     // x, y, width, height of the part the uvs span
uniform vec3 u_camera;
uniform int u_clears_view;
uniform vec3 u_focus;
uniform float u_focus_radius;
out vec4 frag_color;
void main() {
    if (u_textured == 1) {
        frag_color = texture(u_picture, u_picture_uv.xy + v_uv * u_picture_uv.zw) * u_tint;
        return;
    }
    if (u_clears_view == 1) {
        vec3 axis = u_focus - u_camera;
        float len = max(length(axis), 1e-4);
        vec3 dir = axis / len;
        vec3 rel = v_world - u_camera;
        float t = dot(rel, dir);
        if (t < len + 0.5 * u_focus_radius) {
            float off = length(rel - dir * t);
            float r = u_focus_radius * (1.0 + 0.4 * (1.0 - t / len));
            if (off < r) discard;
            if (off < 1.3 * r && ((int(gl_FragCoord.x) + int(gl_FragCoord.y)) & 1) == 0) discard;
        }
    }
    frag_color = v_color;
}
)";

int fog_mode(const engine::RenderSettings& look) {
    if (!look.fog) return 0;
    switch (look.fog_mode) {
        case engine::FogMode::Linear:
            return 1;
        case engine::FogMode::Exponential:
            return 2;
        case engine::FogMode::ExponentialSquared:
            return 3;
    }
    return 0;
}

}  // namespace

engine::Result<SceneShader> SceneShader::build() {
    auto program = GlProgram::build(kVertexSource, kFragmentSource);
    if (!program) return engine::make_error(program.error());
    return SceneShader(std::move(program).value());
}

SceneShader::SceneShader(GlProgram program) : program_(std::move(program)) {
    model_ = program_.uniform("u_model");
    normal_matrix_ = program_.uniform("u_normal_matrix");
    view_ = program_.uniform("u_view");
    projection_ = program_.uniform("u_projection");
    tint_ = program_.uniform("u_tint");
    camera_ = program_.uniform("u_camera");
    sun_dir_ = program_.uniform("u_sun_dir");
    sun_color_ = program_.uniform("u_sun_color");
    fill_color_ = program_.uniform("u_fill_color");
    ambient_ = program_.uniform("u_ambient");
    fog_mode_ = program_.uniform("u_fog_mode");
    fog_color_ = program_.uniform("u_fog_color");
    fog_density_ = program_.uniform("u_fog_density");
    fog_start_ = program_.uniform("u_fog_start");
    fog_end_ = program_.uniform("u_fog_end");
    textured_ = program_.uniform("u_textured");
    picture_ = program_.uniform("u_picture");
    picture_uv_ = program_.uniform("u_picture_uv");
    clears_view_ = program_.uniform("u_clears_view");
    focus_ = program_.uniform("u_focus");
    focus_radius_ = program_.uniform("u_focus_radius");
}

engine::Vec3 SceneShader::sun_direction() {
    return glm::normalize(engine::Vec3(0.45f, 1.0f, -0.35f));
}

void SceneShader::set_camera(const engine::Mat4& view, const engine::Mat4& projection,
                             engine::Vec3 position, const engine::RenderSettings& look) const {
    glUniformMatrix4fv(view_, 1, GL_FALSE, glm::value_ptr(view));
    glUniformMatrix4fv(projection_, 1, GL_FALSE, glm::value_ptr(projection));
    glUniform3fv(camera_, 1, glm::value_ptr(position));
    engine::Vec3 sun = sun_direction();
    glUniform3fv(sun_dir_, 1, glm::value_ptr(sun));
    glUniform3f(sun_color_, 0.78f, 0.75f, 0.68f);
    glUniform3f(fill_color_, 0.12f, 0.14f, 0.17f);
    glUniform3f(ambient_, look.ambient_light.r, look.ambient_light.g, look.ambient_light.b);
    glUniform1i(fog_mode_, fog_mode(look));
    glUniform3f(fog_color_, look.fog_color.r, look.fog_color.g, look.fog_color.b);
    glUniform1f(fog_density_, look.fog_density);
    glUniform1f(fog_start_, look.fog_start);
    glUniform1f(fog_end_, look.fog_end);
}

void SceneShader::set_picture(unsigned texture, const engine::Rect& uv) const {
    glUniform1i(textured_, texture ? 1 : 0);
    if (!texture) return;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glUniform1i(picture_, 0);
    glUniform4f(picture_uv_, uv.x, uv.y, uv.width, uv.height);
}

void SceneShader::set_focus(engine::Vec3 centre, float radius) const {
    glUniform3fv(focus_, 1, glm::value_ptr(centre));
    glUniform1f(focus_radius_, radius);
}

void SceneShader::set_object(const engine::Mat4& model, const engine::Color& tint,
                             bool clears_view) const {
    // A flattened object (a zero scale) has no inverse; its own matrix keeps the light sane.
    glm::mat3 linear(model);
    glm::mat3 normal_matrix =
        std::abs(glm::determinant(linear)) > 1e-12f ? glm::transpose(glm::inverse(linear)) : linear;
    glUniformMatrix4fv(model_, 1, GL_FALSE, glm::value_ptr(model));
    glUniformMatrix3fv(normal_matrix_, 1, GL_FALSE, glm::value_ptr(normal_matrix));
    glUniform4f(tint_, tint.r, tint.g, tint.b, tint.a);
    glUniform1i(clears_view_, clears_view ? 1 : 0);
}

}  // namespace client
