/*
 * Polls a particle effect by a repeating call, bound by name in the constructor and started in
 * start(), and then destroys the object or, with no effect set, cancels the call.
 */
#include "game/shell/particle_destroy.h"

#include "engine/log.h"
#include "engine/scene_object.h"
#include "engine/world.h"

namespace game {

namespace {
constexpr const char* kCheck = "checkParticleisAlive";
constexpr double kCheckSeconds = 2;
}  // namespace

ParticleDestroy::ParticleDestroy() {
    bind(kCheck, [this] { checkParticleisAlive(); });
}

void ParticleDestroy::start() {
    invoke_repeating(kCheck, kCheckSeconds, kCheckSeconds);
}

void ParticleDestroy::checkParticleisAlive() {
    if (!particle) {
        engine::Log::warning("ParticleDestroy on \"" + object().name +
                             "\": no particle effect to watch; the object stays");
        // Without this the same warning would come back every two seconds.
        cancel_invoke(kCheck);
        return;
    }
    if (!particle->is_alive()) world().destroy(object());
}

}  // namespace game
