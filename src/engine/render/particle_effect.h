// ParticleEffect: a particle burst or stream the client draws at its object (the tap marker,
// the spawn sparkle). It emits for `duration` game seconds after play (for ever while `loop`),
// and its last particles live `particle_lifetime` seconds longer; it is alive until then.
// Deactivating its object stops and clears it. Main thread: ticks and operations.
#pragma once

#include "engine/component.h"
#include "engine/render/color.h"

namespace engine {

class ParticleEffect : public Component {
  public:
    float duration = 1;  // game seconds of emission
    bool loop = false;
    bool play_on_awake = true;     // plays in the first tick after its object becomes active
    float particle_lifetime = 0;   // how long a particle outlives the emission
    Color color = Color::white();  // for the client's drawing
    float size = 0.2f;             // world units, for the client's drawing

    void play();   // (re)starts emission now
    void stop();   // stops emitting; the particles already out fade over their lifetime
    void clear();  // stops and removes every particle at once

    bool is_emitting() const;
    bool is_alive() const;  // emitting, or particles still out
    bool is_playing() const { return is_alive(); }
    double time() const;  // game seconds since play, 0 when stopped

    void on_enable() override;
    void update() override;
    void on_disable() override;

  private:
    double now() const;

    // Read at the first tick rather than in on_enable, so a builder can still switch it off
    // after adding the component to an active object.
    bool awake_play_pending_ = false;
    bool playing_ = false;
    double started_ = 0;
    double stopped_at_ = -1;  // when stop() cut the emission short; -1 while not stopped
};

}  // namespace engine
