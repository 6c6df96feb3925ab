// A mono sample buffer with the instrument voices the generated sounds and music are made of (plucked
// string, bell, breathy flute, soft pad, wood block, soft noise), a small room reverb and the final touches
// (DC removal, fades, peak level).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "platform/AudioClip.hpp"

namespace verdel::assets {

class SoundSynth {
public:
    static constexpr int kRate = 44100;

    explicit SoundSynth(double seconds, std::uint64_t seed = 1);
    double Seconds() const { return static_cast<double>(samples_.size()) / kRate; }

    // A sum of decaying sine partials: ratio to `frequency`, relative level, and decay time (seconds to fall
    // to 1/e). The attack is a short linear ramp.
    struct Partial {
        double ratio, level, decay;
    };
    void Partials(double start, double frequency, double level, double attack,
                  const std::vector<Partial>& partials, double maxSeconds = 4);
    // A struck metal bar or small bell.
    void Bell(double start, double frequency, double level, double decay = 0.8);
    // A plucked string (Karplus-Strong): `brightness` 0..1 colours the pluck, `sustain` (seconds to fall
    // to 1/e at 440 Hz) sets how long it rings; higher notes die sooner as on a real string.
    void Pluck(double start, double frequency, double level, double brightness, double sustain);
    // A breathy flute note that lasts `duration` seconds, with a delayed vibrato.
    void Flute(double start, double frequency, double duration, double level);
    // A soft sustained pad note with a slow swell and fade.
    void Pad(double start, double frequency, double duration, double level);
    // A hollow wooden knock.
    void WoodBlock(double start, double frequency, double level);
    // A burst of low-passed noise with an exponential decay.
    void NoiseBurst(double start, double decay, double level, double cutoff);

    // Adds a small room: a few damped feedback combs and all-pass diffusers, mixed in at `wet`.
    void Reverb(double wet, double roomSize = 0.8, double damping = 0.4);
    // Removes any DC, fades the edges, and scales the peak to `peak` (below 0.9 keeps clear of clipping), or
    // less when that would make the RMS level louder than `targetRms` (if given), so pieces match in
    // loudness.
    platform::AudioClipPtr Finish(std::string name, double peak, double fadeOut = 0.005,
                                  double targetRms = 0);

    std::vector<float>& Samples() { return samples_; }

private:
    struct NoteKey {
        double frequency, a, b;
        int variant;
        friend bool operator<(const NoteKey& x, const NoteKey& y) {
            return std::tie(x.frequency, x.a, x.b, x.variant) < std::tie(y.frequency, y.a, y.b, y.variant);
        }
    };
    double Noise();  // uniform in [-1, 1), deterministic for the seed
    void Mix(double start, const std::vector<float>& note, double level);
    std::vector<float> RenderPluck(double frequency, double brightness, double sustain, double maxSeconds);
    static void RenderPad(std::vector<float>& note, double frequency);

    std::vector<float> samples_;
    std::map<NoteKey, std::vector<float>> notes_;  // rendered notes that recur, at level 1
    std::uint64_t state_;
};

}  // namespace verdel::assets
