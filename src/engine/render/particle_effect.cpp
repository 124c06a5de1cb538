/*
 * Works out the effect's state from the world's game clock and three stored values, so nothing
 * counts down per tick; update only carries out the play that on_enable leaves pending.
 */
#include "engine/render/particle_effect.h"

#include <algorithm>

#include "engine/world.h"

namespace engine {

double ParticleEffect::now() const {
    return world().time().time;
}

void ParticleEffect::play() {
    playing_ = true;
    started_ = now();
    stopped_at_ = -1;
}

void ParticleEffect::stop() {
    if (is_emitting()) stopped_at_ = now();
}

void ParticleEffect::clear() {
    playing_ = false;
}

bool ParticleEffect::is_emitting() const {
    if (!playing_ || stopped_at_ >= 0) return false;
    return loop || now() - started_ < duration;
}

bool ParticleEffect::is_alive() const {
    if (!playing_) return false;
    if (is_emitting()) return true;
    // With duration 5, lifetime 2 and a start at 10, the effect is alive until 17, or until 15
    // after a stop at 13. A negative lifetime counts as 0.
    double emission_end = stopped_at_ >= 0 ? stopped_at_ : started_ + duration;
    return now() < emission_end + std::max(particle_lifetime, 0.0f);
}

double ParticleEffect::time() const {
    return is_alive() ? now() - started_ : 0;
}

void ParticleEffect::on_enable() {
    awake_play_pending_ = true;
}

void ParticleEffect::update() {
    if (!awake_play_pending_) return;
    awake_play_pending_ = false;
    if (play_on_awake && !playing_) play();
}

void ParticleEffect::on_disable() {
    awake_play_pending_ = false;
    clear();
}

}  // namespace engine
