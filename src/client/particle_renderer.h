// ParticleRenderer: draws the scene's particle effects as soft camera-facing squares of the
// effect's colour and size. An effect emits a steady stream while it is emitting; each particle
// flies out from the object and up, fading over the particle lifetime (0.6 s when the effect
// gives none), and the last ones fade out after emission ends. The particles of an effect are
// the same on every run: where each one goes follows from its number. Main thread (GL
// context), after a camera's opaque meshes.
#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "client/gl_program.h"
#include "engine/math.h"
#include "engine/physics/layers.h"

namespace engine {
class ParticleEffect;
class World;
}  // namespace engine

namespace client {

class ParticleRenderer {
  public:
    static engine::Result<std::unique_ptr<ParticleRenderer>> create();
    ~ParticleRenderer();
    ParticleRenderer(const ParticleRenderer&) = delete;
    ParticleRenderer& operator=(const ParticleRenderer&) = delete;

    // Finds the live effects for this frame (once per frame, before the cameras draw).
    void collect(engine::World& world);
    // Draws the collected effects on the camera's layers.
    void draw(const engine::Mat4& view, const engine::Mat4& projection, engine::LayerMask mask);
    int particles_drawn() const { return drawn_; }

  private:
    explicit ParticleRenderer(GlProgram program);

    struct Live {
        const engine::ParticleEffect* effect;
        engine::Vec3 origin;
        int layer;
        double time;          // seconds since play
        double emission_end;  // seconds since play when emission stopped (or now, while on)
    };
    GlProgram program_;
    GLint view_projection_ = -1;
    unsigned vertex_array_ = 0, vertex_buffer_ = 0;
    std::vector<Live> live_;
    std::unordered_map<const engine::ParticleEffect*, double> last_emitting_;
    std::vector<float> vertices_;
    int drawn_ = 0;
};

}  // namespace client
