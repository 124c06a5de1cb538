// SceneRenderer: draws what the World's cameras see, in ascending camera depth. Each camera
// clears as it says (the sky: the scene's sky material's colour, else the camera's background;
// a solid colour; depth only; nothing), then draws the enabled mesh renderers on its culling
// layers whose bounds touch its view: the flat ground layers first in their fixed order, then
// the opaque ones (buildings open up where they stand before the avatar; figures that show
// through walls, the map's dinosaurs, are drawn faintly where walls hide them), then the blended
// ones back to front; then it counts how much of the avatar stays hidden. The scene's ambient light
// and fog (RenderSettings) apply; a renderer's material tints its vertex colours (main colour
// times "_TintColor" when set), or shows its picture unlit; particle effects follow. Meshes
// reach the GPU through a MeshCache with a per-frame upload budget. Only what can show is
// drawn: renderers outside the view are left out, buildings away from the
// line of sight to the avatar skip the opening's per-pixel work, and rows of the screen the
// interface covers edge to edge are not drawn. Drawing for the avatar's measure alone, it
// draws only the pixels of the avatar's box on screen: the hidden share comes out as in a
// whole picture, for a fraction of the work. Main thread (GL context), after the World's
// frame.
#pragma once

#include <memory>
#include <vector>

#include "client/avatar_occlusion.h"
#include "client/gl_mesh_uploader.h"
#include "client/mesh_cache.h"
#include "client/particle_renderer.h"
#include "client/picture_textures.h"
#include "client/scene_shader.h"
#include "client/ui_draw_list.h"

namespace engine {
class World;
}

namespace client {

struct SceneFrameStats {
    int cameras = 0;
    int drawn = 0;     // renderer draws over all cameras
    int uploads = 0;   // meshes uploaded this frame
    int deferred = 0;  // meshes left for a later frame by the upload budget
    int particles = 0;
    // The share of the avatar the scene hid in the previous frame (-1: none was drawn).
    float avatar_hidden = -1;
};

class SceneRenderer {
  public:
    static engine::Result<std::unique_ptr<SceneRenderer>> create();

    // Draws into the bound framebuffer of `width` x `height` pixels, but for the `covered`
    // rows at its top and bottom.
    void render(engine::World& world, int width, int height, CoveredRows covered = {});
    const SceneFrameStats& stats() const { return stats_; }
    // Draws only the screen box around the avatar (the rest of the picture is left as it was).
    void set_avatar_box_only(bool on) { avatar_box_only_ = on; }

  private:
    SceneRenderer(SceneShader shader, std::unique_ptr<ParticleRenderer> particles)
        : shader_(std::move(shader)), particles_(std::move(particles)) {}

    SceneShader shader_;
    std::unique_ptr<ParticleRenderer> particles_;
    GlMeshUploader uploader_;
    MeshCache cache_{uploader_};
    PictureTextures pictures_;
    AvatarOcclusion occlusion_;
    SceneFrameStats stats_;
    bool avatar_box_only_ = false;
    // One camera's runs of indices, as glMultiDrawElements takes them.
    std::vector<GLsizei> range_counts_;
    std::vector<const void*> range_offsets_;
};

}  // namespace client
