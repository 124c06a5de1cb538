/*
 * Synthesizes the sound effects and music loops as float sample buffers and puts them in a clip
 * registry by name. Small helpers create a silent buffer and mix enveloped tones and seeded noise
 * into it; the click, jingle, call and song functions build on them. `recipes` pairs each clip
 * name with a function that makes its samples, so listing the names costs no synthesis, while
 * registration runs the function just for names that have no sound yet. Nothing here is random
 * between runs, since each noise source starts from a fixed or computed seed.
 */
#include "client/synthesized_clips.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

#include "engine/audio/audio_clips.h"
#include "engine/log.h"

namespace client {
namespace {

constexpr double kTau = 6.283185307179586;
using Samples = std::vector<float>;

Samples silence(double seconds) {
    // The length is cut down to whole samples: 0.06 s gives 1323 zeros at 22050 Hz.
    return Samples(std::size_t(seconds * kSynthSampleRate), 0.0f);
}

double note_hz(double midi) {
    // Equal temperament around note 69 at 440 Hz: twelve steps up double the frequency, so 81 is
    // 880 Hz and 60 is about 261.6 Hz.
    return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0);
}

// Deterministic noise in -1..1, the same on every run.
float noise(std::uint32_t& state) {
    // The unsigned state wraps modulo 2^32 by design. The caller owns it, so two sounds never
    // disturb each other's sequence.
    state = state * 1664525u + 1013904223u;
    // The low 8 bits of such a generator repeat quickly, so they are dropped. The remaining 24
    // bits divided by 2^23 span 0 to just under 2, shifted to -1 to just under 1.
    return float(state >> 8) / float(1 << 23) - 1.0f;
}

// Adds a tone at `start` seconds: `wave` of the phase in turns, shaped by a short attack and an
// exponential decay, ending in a fade so nothing clicks.
void add_tone(Samples& out, double start, double length, double hz, float gain, double decay,
              const std::function<float(double)>& wave) {
    const std::size_t first = std::size_t(start * kSynthSampleRate);
    const std::size_t count = std::size_t(length * kSynthSampleRate);
    // Both ramps shrink with short tones so that they fit: a 0.06 s tone has an 8 ms attack and an
    // 18 ms release, while a 0.3 s tone gets the full 30 ms release.
    const double attack = std::min(0.008, length * 0.25);
    const double release = std::min(0.03, length * 0.3);
    // Samples are added, not assigned, so overlapping notes mix. A tone that runs past the end of
    // the buffer is cut there instead of growing it.
    for (std::size_t i = 0; i < count && first + i < out.size(); ++i) {
        double t = double(i) / kSynthSampleRate;
        double env = std::min(1.0, t / attack) * std::exp(-t * decay) *
                     std::min(1.0, (length - t) / release);
        out[first + i] += gain * float(env) * wave(hz * t);
    }
}

// Phase is counted in turns, so callers pass frequency times time and 1.0 is one full cycle.
float sine(double turns) {
    return float(std::sin(kTau * turns));
}
float soft_square(double turns) {  // odd harmonics only, rounded: a friendly chiptune lead
    return 0.8f * sine(turns) + 0.25f * sine(3 * turns) + 0.1f * sine(5 * turns);
}
float bell(double turns) {
    // The second partial sits at 2.01 instead of 2, so it drifts slowly against the first and
    // gives a metallic shimmer.
    return 0.7f * sine(turns) + 0.3f * sine(2.01 * turns);
}

Samples click(double hz, double seconds) {
    Samples out = silence(seconds);
    add_tone(out, 0, seconds, hz, 0.5f, 40, sine);
    std::uint32_t seed = std::uint32_t(hz);
    // A noise burst on top of the tone makes the attack. It fades linearly to nothing over 120
    // samples, about 5 ms.
    for (std::size_t i = 0; i < std::min<std::size_t>(out.size(), 120); ++i)
        out[i] += 0.2f * noise(seed) * float(1.0 - double(i) / 120);
    return out;
}

Samples chirp(double from_hz, double to_hz, double seconds) {
    Samples out = silence(seconds);
    double phase = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        double t = double(i) / kSynthSampleRate;
        // The phase is summed from the momentary frequency. Multiplying the changing frequency by
        // `t` instead would make the pitch sweep about twice as far as asked.
        phase += (from_hz + (to_hz - from_hz) * t / seconds) / kSynthSampleRate;
        double env = std::min(1.0, t / 0.01) * std::min(1.0, (seconds - t) / 0.04);
        out[i] = 0.45f * float(env) * sine(phase);
    }
    return out;
}

Samples jingle(std::initializer_list<double> notes, double step) {
    // The extra half second holds the tail of the last note. Four notes at a 0.09 s step give 0.86
    // s; the last one starts at 0.27 s and ends at 0.77 s.
    Samples out = silence(step * double(notes.size()) + 0.5);
    double at = 0;
    for (double n : notes) {
        add_tone(out, at, 0.5, note_hz(n), 0.35f, 5, bell);
        at += step;
    }
    return out;
}

Samples shutter() {
    Samples out = silence(0.18);
    std::uint32_t seed = 7;
    for (std::size_t i = 0; i < out.size(); ++i) {
        double t = double(i) / kSynthSampleRate;
        // Two decaying bursts make the double clack: one at the start and a slightly weaker one
        // that begins after 0.08 s.
        double env = std::exp(-t * 60) + (t > 0.08 ? 0.7 * std::exp(-(t - 0.08) * 70) : 0);
        out[i] = 0.5f * float(env) * noise(seed);
    }
    return out;
}

// A creature's call: a gliding, wobbling voice with some growl. Each kind gets its own pitch,
// length, glide and roughness from its number.
Samples animal_call(int number) {
    // The multiplication wraps in 32 bits and spreads neighbouring numbers far apart, so each call
    // has its own growl noise.
    std::uint32_t seed = std::uint32_t(number) * 2654435761u;
    // The remainder picks one of 23 pitches from 70 to 400 Hz. Number 1 gives 175 Hz and number 2
    // gives 280 Hz. Number 24 shares 175 Hz with number 1, but its length, glide and wobble
    // differ.
    const double base = 70.0 + 15.0 * ((number * 7) % 23);
    const double seconds = 0.6 + 0.05 * (number % 9);
    const double glide = ((number % 3) - 1) * 0.35;  // falling, level or rising
    const double wobble_hz = 5.0 + number % 5;
    const float growl = 0.15f + 0.05f * float(number % 4);
    Samples out = silence(seconds);
    double phase = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        double t = double(i) / kSynthSampleRate;
        double u = t / seconds;
        double hz = base * (1 + glide * u) * (1 + 0.04 * std::sin(kTau * wobble_hz * t));
        // As in `chirp`, the phase accumulates, which keeps the wave continuous while glide and
        // wobble bend the pitch.
        phase += hz / kSynthSampleRate;
        double env = std::min(1.0, t / 0.04) * std::pow(1 - u, 1.5);
        float voice = 0.6f * sine(phase) + 0.3f * sine(2 * phase) + 0.15f * sine(3 * phase);
        // The noise multiplies the voice instead of being added to it, so the growl follows the
        // tone and falls silent with it.
        out[i] = 0.55f * float(env) * (voice + growl * noise(seed) * voice);
    }
    return out;
}

Samples touch_reaction(int type) {
    // Rows are picked with `type - 1`, so `type` must be 1 to 6; there is no range check.
    static const double kNotes[6][3] = {{72, 76, 79}, {67, 64, 60}, {60, 67, 72},
                                        {74, 71, 74}, {65, 69, 72}, {79, 76, 72}};
    Samples out = silence(0.55);
    // Each note lasts 0.3 s but the next starts after 0.1 s, so they overlap. The third ends at
    // 0.5 s, inside the 0.55 s buffer.
    for (int i = 0; i < 3; ++i)
        add_tone(out, 0.1 * i, 0.3, note_hz(kNotes[type - 1][i]), 0.3f, 8, soft_square);
    return out;
}

// A short loop of a melody over a bass line: 16 steps per bar, `bars` bars. Every note fades
// out before the loop's end, so playing it again and again has no seam.
struct Song {
    double bpm;
    std::vector<int> melody;  // one entry per eighth note, 0 = rest
    // Unlike in the melody, 0 is not a rest here: every entry is played.
    std::vector<int> bass;    // one entry per quarter note
    float lead_gain;
};

Samples music(const Song& song) {
    // A quarter note lasts 60 / bpm seconds and an eighth half of that. At 120 bpm an eighth is
    // 0.25 s, so 32 melody entries make an 8 s loop.
    const double eighth = 30.0 / song.bpm;
    const double seconds = eighth * double(song.melody.size());
    Samples out = silence(seconds);
    for (std::size_t i = 0; i < song.melody.size(); ++i) {
        if (song.melody[i] == 0) continue;
        double start = eighth * double(i);
        // Notes ring 1.8 eighths, into the next one. At 120 bpm the entry at 7.75 s would last
        // 0.45 s but is held to the 0.25 s left, so its release still ends inside the loop.
        double length = std::min(eighth * 1.8, seconds - start);  // no note rings past the seam
        add_tone(out, start, length, note_hz(song.melody[i]), song.lead_gain, 4, soft_square);
    }
    for (std::size_t i = 0; i < song.bass.size(); ++i)
        add_tone(out, 2 * eighth * double(i), 2 * eighth * 0.95, note_hz(song.bass[i]), 0.3f, 2,
                 sine);
    std::uint32_t seed = 99;
    for (std::size_t beat = 0; beat < song.bass.size(); ++beat) {  // a soft brushed beat
        std::size_t first = std::size_t(2 * eighth * double(beat) * kSynthSampleRate);
        // Each hit lasts 900 samples, about 41 ms, by which time the decay has reached e^-5, under
        // 1 %.
        for (std::size_t i = 0; i < 900 && first + i < out.size(); ++i)
            out[first + i] += 0.08f * noise(seed) * float(std::exp(-double(i) / 180));
    }
    return out;
}

// The functions run only when called, so this list is cheap to build. A new sound needs just an
// entry here to be both listed and registered.
std::vector<std::pair<std::string, std::function<Samples()>>> recipes() {
    std::vector<std::pair<std::string, std::function<Samples()>>> r;
    // Map: bright C major walk; Christmas: a sleigh-bell flavoured G major; catch: faster and
    // tense in A minor; AR: calm, spacious F major.
    r.emplace_back("BGMMap", [] {
        return music({112,
                      {72, 0, 76, 79, 77, 76, 74, 0, 72, 74, 76, 0, 74, 72, 67, 0,
                       69, 0, 72, 76, 74, 72, 71, 0, 72, 0,  67, 0, 72, 0,  0,  0},
                      {48, 48, 53, 53, 45, 45, 43, 48},
                      0.22f});
    });
    r.emplace_back("BGMMapChrist", [] {
        return music({120,
                      {79, 79, 79, 0,  79, 79, 79, 0,  79, 83, 74, 76, 79, 0, 0,  0,
                       81, 81, 81, 81, 81, 79, 79, 79, 79, 76, 76, 79, 76, 0, 74, 0},
                      {43, 43, 48, 43, 50, 43, 45, 43},
                      0.2f});
    });
    r.emplace_back("BGMCatch", [] {
        return music({144,
                      {69, 72, 76, 72, 69, 72, 76, 81, 79, 76, 72, 76, 79, 76, 71, 0,
                       69, 72, 76, 72, 77, 76, 74, 72, 71, 72, 74, 71, 69, 0,  0,  0},
                      {45, 45, 41, 41, 43, 43, 40, 45},
                      0.2f});
    });
    r.emplace_back("BGMAR", [] {
        return music({84,
                      {65, 0, 69, 0, 72, 0, 77, 0, 76, 0, 72, 0, 74, 0, 0, 0,
                       70, 0, 74, 0, 77, 0, 74, 0, 72, 0, 69, 0, 65, 0, 0, 0},
                      {41, 41, 46, 46, 38, 38, 41, 41},
                      0.2f});
    });
    r.emplace_back("ButtonClickAudio", [] { return click(1400, 0.06); });
    r.emplace_back("ButtonClick", [] { return click(1400, 0.06); });
    r.emplace_back("actionButtonEFX", [] { return click(1000, 0.08); });
    // This name and the next differ only in the case of the first letter; both are listed, with
    // the same sound.
    r.emplace_back("ConfrimButtonEFX", [] { return click(1800, 0.07); });
    r.emplace_back("confrimButtonEFX", [] { return click(1800, 0.07); });
    r.emplace_back("CancleButtonEfX", [] { return click(700, 0.08); });
    r.emplace_back("PanelShowAudio", [] { return chirp(350, 950, 0.16); });
    r.emplace_back("TimeAudio", [] { return click(1000, 0.09); });
    r.emplace_back("GiveReward", [] { return jingle({72, 76, 79, 84}, 0.09); });
    r.emplace_back("BuyOk", [] { return jingle({76, 79, 84}, 0.08); });
    r.emplace_back("SpawnPlayer", [] { return jingle({60, 64, 67, 72, 76}, 0.07); });
    r.emplace_back("CameraEFX", shutter);
    r.emplace_back("EnterClip", [] { return chirp(600, 1500, 0.25); });
    // `n` is captured by value because the function is called long after the loop variable is
    // gone.
    for (int n = 1; n <= 28; ++n)
        r.emplace_back("AnimalCall_" + std::to_string(n), [n] { return animal_call(n); });
    for (int t = 1; t <= 6; ++t)
        r.emplace_back("TouchAction_" + std::to_string(t), [t] { return touch_reaction(t); });
    return r;
}

// A clip with neither a generator nor samples counts as a silent placeholder and may be replaced.
bool has_sound(const engine::AudioClip& clip) {
    return clip.generator || clip.samples;
}

}  // namespace

std::vector<std::string> synthesized_clip_names() {
    std::vector<std::string> names;
    for (const auto& [name, make] : recipes()) names.push_back(name);
    return names;
}

int register_synthesized_clips(engine::AudioClips& clips) {
    int added = 0;
    for (const auto& [name, make] : recipes()) {
        // This test comes before `make()`, so a clip that is kept costs no synthesis.
        if (auto existing = clips.find(name); existing && has_sound(*existing)) continue;
        auto result = clips.add(engine::AudioClip::from_samples(name, kSynthSampleRate, make()));
        // A failed clip is logged and left out of the count; the remaining ones are still tried.
        if (!result) {
            engine::Log::error("Sound " + name + " could not be registered: " + result.error());
            continue;
        }
        ++added;
    }
    return added;
}

}  // namespace client
