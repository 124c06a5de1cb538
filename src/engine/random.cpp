/*
 * Draws every number from one shared engine, so each draw shifts those after it.
 */
#include "engine/random.h"

namespace engine {

float Random::value() {
    return std::uniform_real_distribution<float>(0.0f, 1.0f)(engine_);
}

int Random::range(int min, int max_exclusive) {
    // A single candidate returns without using up a draw.
    if (max_exclusive <= min + 1) return min;
    return std::uniform_int_distribution<int>(min, max_exclusive - 1)(engine_);
}

float Random::range(float min, float max) {
    if (max <= min) return min;
    return min + (max - min) * value();
}

}  // namespace engine
