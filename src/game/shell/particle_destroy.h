// ParticleDestroy: removes a finished particle effect's scene object. From two seconds after
// it starts it checks the watched effect every two seconds and destroys its whole object once
// the effect has stopped emitting and has no particles left. Main thread: start() in the tick
// phase, the checks in the timer phase.
#pragma once

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/render/particle_effect.h"

namespace game {

class ParticleDestroy : public engine::Component {
  public:
    engine::Ref<engine::ParticleEffect> particle;  // the effect watched

    ParticleDestroy();

    // Destroys this component's object when `particle` is no longer alive. Without an effect to
    // watch it says so and stops checking: the object stays.
    void checkParticleisAlive();

    void start() override;
};

}  // namespace game
