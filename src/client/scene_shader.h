// SceneShader: the one shader the scene's meshes are drawn with: per-vertex colour times the
// material's tint, lit by a directional sun, a soft sky fill and the scene's ambient light,
// then faded into the fog colour by the scene's fog mode; or, for a material with a picture,
// that picture through the mesh's uvs, tinted, unlit and without fog. Faces are lit from the side
// the camera sees, so meshes of either winding look right. Meshes that clear the view (buildings)
// open up along the line of sight to a focus point, the avatar. Main thread (GL context).
#pragma once

#include "client/gl_program.h"
#include "engine/render/color.h"
#include "engine/render/render_settings.h"
#include "engine/screen.h"

namespace client {

class SceneShader {
  public:
    static engine::Result<SceneShader> build();

    void use() const { glUseProgram(program_.id()); }
    // Per camera: its matrices and position, and the scene's light and fog.
    void set_camera(const engine::Mat4& view, const engine::Mat4& projection, engine::Vec3 position,
                    const engine::RenderSettings& look) const;
    // Per camera: the point kept in sight and the radius of the opening around it (0: none).
    void set_focus(engine::Vec3 centre, float radius) const;
    // Per drawn renderer.
    void set_object(const engine::Mat4& model, const engine::Color& tint,
                    bool clears_view = false) const;
    // Per drawn renderer: its picture's texture and the part shown, or 0 for vertex colours.
    void set_picture(unsigned texture, const engine::Rect& uv) const;

    // Where the sun stands: from the south-east, about 55 degrees up.
    static engine::Vec3 sun_direction();

  private:
    explicit SceneShader(GlProgram program);

    GlProgram program_;
    GLint model_ = -1, normal_matrix_ = -1, view_ = -1, projection_ = -1, tint_ = -1;
    GLint camera_ = -1, sun_dir_ = -1, sun_color_ = -1, fill_color_ = -1, ambient_ = -1;
    GLint fog_mode_ = -1, fog_color_ = -1, fog_density_ = -1, fog_start_ = -1, fog_end_ = -1;
    GLint textured_ = -1, picture_ = -1, picture_uv_ = -1;
    GLint clears_view_ = -1, focus_ = -1, focus_radius_ = -1;
};

}  // namespace client
