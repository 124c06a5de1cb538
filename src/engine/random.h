// Random: the engine's random source. Seeded (the app passes --seed), and virtual so a test can
// script the draws it needs. Main thread only.
#pragma once

#include <cstdint>
#include <random>

namespace engine {

class Random {
  public:
    explicit Random(std::uint32_t seed = 12345) : engine_(seed) {}
    virtual ~Random() = default;

    void seed(std::uint32_t seed) { engine_.seed(seed); }
    virtual float value();                          // [0, 1]
    virtual int range(int min, int max_exclusive);  // min when the range is empty
    virtual float range(float min, float max);      // [min, max]

  private:
    std::mt19937 engine_;
};

}  // namespace engine
