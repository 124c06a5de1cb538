/*
 * Makes clips from silence, a generator function or a sample buffer, and reads one mono sample at
 * a given time.
 */
#include "engine/audio/audio_clip.h"

#include <cmath>

namespace engine {

AudioClip AudioClip::silent(std::string name, double length) {
    AudioClip clip;
    clip.name = std::move(name);
    clip.length = length;
    return clip;
}

AudioClip AudioClip::generated(std::string name, double length, Generator generator) {
    AudioClip clip = silent(std::move(name), length);
    clip.generator = std::move(generator);
    return clip;
}

AudioClip AudioClip::from_samples(std::string name, int sample_rate, std::vector<float> samples) {
    AudioClip clip;
    clip.name = std::move(name);
    clip.sample_rate = sample_rate;
    // 22050 samples at 44100 per second last 0.5 seconds. The size must be read before the vector
    // is moved below.
    clip.length = sample_rate > 0 ? static_cast<double>(samples.size()) / sample_rate : 0;
    clip.samples = std::make_shared<const std::vector<float>>(std::move(samples));
    return clip;
}

float AudioClip::sample_at(double seconds) const {
    // Written as a negation so that NaN also gives 0.
    if (!(seconds >= 0) || seconds >= length) return 0;
    if (generator) return generator(seconds);
    if (!samples || samples->empty() || sample_rate <= 0) return 0;
    // With samples 0, 1, 0, 1 at rate 4, 0.375 seconds gives position 1.5, index 1 and fraction
    // 0.5, so the result is 0.5.
    double position = seconds * sample_rate;
    auto index = static_cast<std::size_t>(position);
    if (index + 1 >= samples->size()) return samples->back();
    float frac = static_cast<float>(position - static_cast<double>(index));
    return (*samples)[index] + ((*samples)[index + 1] - (*samples)[index]) * frac;
}

}  // namespace engine
