#include "client/scene_shader.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/type_ptr.hpp>
#include <string>
#include <vector>

namespace client {
namespace {

// Three programs are built from one source: plain vertex colours, a picture, and a mesh that
// clears the view. A software rasteriser runs every branch of a shader for every pixel, so
// each program carries only its own work. Light and fog are worked out per vertex: the map's
// faces are flat, so the picture is the same, and the per-pixel work stays small.
const char* kVertexSource = R"(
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
#if KIND == KIND_CLEARS_VIEW
out vec3 v_world;
#endif
#if KIND == KIND_PICTURE
out vec2 v_uv;
#else
out vec4 v_color;
#endif
void main() {
    vec4 world = u_model * vec4(a_position, 1.0);
    vec4 eye = u_view * world;
    gl_Position = u_projection * eye;
#if KIND == KIND_PICTURE
    v_uv = a_uv;
#else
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
    v_color = vec4(mix(lit, u_fog_color, fog), albedo.a);
#endif
#if KIND == KIND_CLEARS_VIEW
    v_world = world.xyz;
#endif
}
)";

// A picture is shown unlit and without fog. A mesh that clears the view opens a tube along the
// line of sight to the focus (the avatar), to just behind it (a wall at its side must not hide
// its back either): fully open in its core, every other pixel in a thin rim so the cut's edge
// reads as glass.
const char* kFragmentSource = R"(
#if KIND == KIND_PICTURE
in vec2 v_uv;
uniform vec4 u_tint;
uniform sampler2D u_picture;
uniform vec4 u_picture_uv;  // x, y, width, height of the part the uvs span
#else
in vec4 v_color;
#endif
#if KIND == KIND_CLEARS_VIEW
in vec3 v_world;
uniform vec3 u_camera;
uniform vec3 u_sight_dir;      // from the camera towards the focus, of length 1
uniform float u_sight_length;  // from the camera to the focus
uniform float u_focus_radius;
#endif
out vec4 frag_color;
void main() {
#if KIND == KIND_PICTURE
    frag_color = texture(u_picture, u_picture_uv.xy + v_uv * u_picture_uv.zw) * u_tint;
#else
#if KIND == KIND_CLEARS_VIEW
    vec3 rel = v_world - u_camera;
    float t = dot(rel, u_sight_dir);
    if (t < u_sight_length + 0.5 * u_focus_radius) {
        float off = length(rel - u_sight_dir * t);
        float r = u_focus_radius * (1.0 + 0.4 * (1.0 - t / u_sight_length));
        if (off < r) discard;
        if (off < 1.3 * r && ((int(gl_FragCoord.x) + int(gl_FragCoord.y)) & 1) == 0) discard;
    }
#endif
    frag_color = v_color;
#endif
}
)";

// The source of one program: the version line, which kind it is, then the shared text.
std::string source_for(SceneShader::Kind kind, const char* body) {
    return "#version 330 core\n#define KIND_PLAIN 0\n#define KIND_PICTURE 1\n"
           "#define KIND_CLEARS_VIEW 2\n#define KIND " +
           std::to_string(int(kind)) + "\n" + body;
}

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

SceneShader::Program::Program(GlProgram built) : program(std::move(built)) {
    model = program.uniform("u_model");
    normal_matrix = program.uniform("u_normal_matrix");
    view = program.uniform("u_view");
    projection = program.uniform("u_projection");
    tint = program.uniform("u_tint");
    camera = program.uniform("u_camera");
    sun_dir = program.uniform("u_sun_dir");
    sun_color = program.uniform("u_sun_color");
    fill_color = program.uniform("u_fill_color");
    ambient = program.uniform("u_ambient");
    fog_mode = program.uniform("u_fog_mode");
    fog_color = program.uniform("u_fog_color");
    fog_density = program.uniform("u_fog_density");
    fog_start = program.uniform("u_fog_start");
    fog_end = program.uniform("u_fog_end");
    picture = program.uniform("u_picture");
    picture_uv = program.uniform("u_picture_uv");
    sight_dir = program.uniform("u_sight_dir");
    sight_length = program.uniform("u_sight_length");
    focus_radius = program.uniform("u_focus_radius");
}

engine::Result<SceneShader> SceneShader::build() {
    std::vector<Program> programs;
    for (Kind kind : {Kind::Plain, Kind::Picture, Kind::ClearsView}) {
        auto program = GlProgram::build(source_for(kind, kVertexSource).c_str(),
                                        source_for(kind, kFragmentSource).c_str());
        if (!program) return engine::make_error(program.error());
        programs.emplace_back(std::move(program).value());
    }
    return SceneShader(std::move(programs));
}

engine::Vec3 SceneShader::sun_direction() {
    return glm::normalize(engine::Vec3(0.45f, 1.0f, -0.35f));
}

void SceneShader::use(Kind kind) {
    if (current_ == int(kind)) return;
    current_ = int(kind);
    glUseProgram(programs_[current_].program.id());
}

void SceneShader::set_camera(const engine::Mat4& view, const engine::Mat4& projection,
                             engine::Vec3 position, const engine::RenderSettings& look) {
    camera_ = position;
    const engine::Vec3 sun = sun_direction();
    for (const Program& p : programs_) {
        glUseProgram(p.program.id());
        glUniformMatrix4fv(p.view, 1, GL_FALSE, glm::value_ptr(view));
        glUniformMatrix4fv(p.projection, 1, GL_FALSE, glm::value_ptr(projection));
        glUniform3fv(p.camera, 1, glm::value_ptr(position));
        glUniform3fv(p.sun_dir, 1, glm::value_ptr(sun));
        const float day = std::clamp(look.daylight, 0.0f, 1.0f);
        glUniform3f(p.sun_color, 0.78f * day, 0.75f * day, 0.68f * day);
        glUniform3f(p.fill_color, 0.12f * day, 0.14f * day, 0.17f * day);
        glUniform3f(p.ambient, look.ambient_light.r, look.ambient_light.g, look.ambient_light.b);
        glUniform1i(p.fog_mode, fog_mode(look));
        glUniform3f(p.fog_color, look.fog_color.r, look.fog_color.g, look.fog_color.b);
        glUniform1f(p.fog_density, look.fog_density);
        glUniform1f(p.fog_start, look.fog_start);
        glUniform1f(p.fog_end, look.fog_end);
        glUniform1i(p.picture, 0);
    }
    current_ = -1;
}

void SceneShader::set_focus(engine::Vec3 centre, float radius) {
    use(Kind::ClearsView);
    const Program& p = programs_[current_];
    // The line of sight is the same for every pixel: worked out once here.
    const engine::Vec3 axis = centre - camera_;
    const float length = std::max(glm::length(axis), 1e-4f);
    glUniform3fv(p.sight_dir, 1, glm::value_ptr(axis / length));
    glUniform1f(p.sight_length, length);
    glUniform1f(p.focus_radius, radius);
}

void SceneShader::set_picture(unsigned texture, const engine::Rect& uv) const {
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glUniform4f(programs_[current_].picture_uv, uv.x, uv.y, uv.width, uv.height);
}

void SceneShader::set_object(const engine::Mat4& model, const engine::Color& tint) const {
    const Program& p = programs_[current_];
    // A flattened object (a zero scale) has no inverse; its own matrix keeps the light sane.
    glm::mat3 linear(model);
    glm::mat3 normal_matrix =
        std::abs(glm::determinant(linear)) > 1e-12f ? glm::transpose(glm::inverse(linear)) : linear;
    glUniformMatrix4fv(p.model, 1, GL_FALSE, glm::value_ptr(model));
    glUniformMatrix3fv(p.normal_matrix, 1, GL_FALSE, glm::value_ptr(normal_matrix));
    glUniform4f(p.tint, tint.r, tint.g, tint.b, tint.a);
}

}  // namespace client
