// SceneShader: the shaders the scene's meshes are drawn with. Plain: per-vertex colour times
// the material's tint, lit by a directional sun, a soft sky fill and the scene's ambient light,
// then faded into the fog colour by the scene's fog mode. Picture: the material's picture
// through the mesh's uvs, tinted, unlit and without fog. Clears the view: plain, and the mesh
// (a building) opens up along the line of sight to a focus point, the avatar. Faces are lit
// from the side the camera sees, so meshes of either winding look right. Each kind is its own
// program, so a pixel of a plain mesh pays for no picture or opening. Main thread (GL context).
#pragma once

#include <vector>

#include "client/gl_program.h"
#include "engine/render/color.h"
#include "engine/render/render_settings.h"
#include "engine/screen.h"

namespace client {

class SceneShader {
  public:
    enum class Kind { Plain = 0, Picture = 1, ClearsView = 2 };

    static engine::Result<SceneShader> build();

    // Per camera, before its draws: its matrices and position, and the scene's light and fog.
    void set_camera(const engine::Mat4& view, const engine::Mat4& projection, engine::Vec3 position,
                    const engine::RenderSettings& look);
    // Per camera, after set_camera: the point kept in sight and the radius of the opening
    // around it (0: none).
    void set_focus(engine::Vec3 centre, float radius);
    // Per drawn renderer: the kind it is drawn with, then its matrix and tint.
    void use(Kind kind);
    void set_object(const engine::Mat4& model, const engine::Color& tint) const;
    // Per drawn picture (Kind::Picture): its texture and the part shown.
    void set_picture(unsigned texture, const engine::Rect& uv) const;

    // Where the sun stands: from the south-east, about 55 degrees up.
    static engine::Vec3 sun_direction();

  private:
    struct Program {
        explicit Program(GlProgram built);
        GlProgram program;
        GLint model = -1, normal_matrix = -1, view = -1, projection = -1, tint = -1;
        GLint camera = -1, sun_dir = -1, sun_color = -1, fill_color = -1, ambient = -1;
        GLint fog_mode = -1, fog_color = -1, fog_density = -1, fog_start = -1, fog_end = -1;
        GLint picture = -1, picture_uv = -1, sight_dir = -1, sight_length = -1;
        GLint focus_radius = -1;
    };
    explicit SceneShader(std::vector<Program> programs) : programs_(std::move(programs)) {}

    std::vector<Program> programs_;  // by Kind
    int current_ = -1;               // the program in use, -1 when unknown
    engine::Vec3 camera_{0};         // the camera's position, from set_camera
};

}  // namespace client
