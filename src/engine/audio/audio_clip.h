// AudioClip: one sound the game plays (music, a click, an animal call): its name, its length in
// seconds and, for the desktop client's mixer, where its samples come from: a generator of mono
// samples by time (sounds synthesised at start) or a buffer of mono samples. A clip with neither
// is silent but still lasts its length, which is all headless runs need. Immutable once made;
// shared by pointer, readable from any thread.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct AudioClip {
    using Generator = std::function<float(double seconds)>;  // -1..1 at `seconds` into the clip

    std::string name;
    double length = 0;  // seconds
    Generator generator;
    std::shared_ptr<const std::vector<float>> samples;  // mono, at `sample_rate`
    int sample_rate = 0;

    static AudioClip silent(std::string name, double length);
    static AudioClip generated(std::string name, double length, Generator generator);
    static AudioClip from_samples(std::string name, int sample_rate, std::vector<float> samples);

    // The mono sample at `seconds` (linear between buffer samples); 0 outside the clip.
    float sample_at(double seconds) const;
};

}  // namespace engine
