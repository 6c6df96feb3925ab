// A mono sound made of instrument voices (plucked string, bell, breathy flute, soft pad, wood block, soft
// noise), a small room reverb and the final touches (DC removal, fades, peak level). The voices are written
// down as a score and rendered in order a block at a time, so the same sound can be made in memory (the
// effects) or as it plays (the music, whose samples would take 11 MB a piece).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "platform/AudioClip.hpp"

namespace verdel::assets {

namespace synth {
class Note;
struct Score;
struct StringTuning;
}  // namespace synth

class SoundSynth {
public:
    static constexpr int kRate = 44100;

    explicit SoundSynth(double seconds, std::uint64_t seed = 1);
    ~SoundSynth();
    SoundSynth(const SoundSynth&) = delete;
    SoundSynth& operator=(const SoundSynth&) = delete;
    double Seconds() const { return static_cast<double>(frames_) / kRate; }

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

    // Puts the whole sound (every voice, written before or after) in a small room: a few damped feedback
    // combs and all-pass diffusers, mixed in at `wet`. A later call replaces the room.
    void Reverb(double wet, double roomSize = 0.8, double damping = 0.4);

    // Both finishes remove any DC, fade the edges, and scale the peak to `peak` (below 0.9 keeps clear of
    // clipping), or less when that would make the RMS level louder than `targetRms` (if given), so pieces
    // match in loudness. They give the same samples; the synth is spent afterwards.
    // Renders the sound into memory.
    platform::AudioClipPtr Finish(std::string name, double peak, double fadeOut = 0.005,
                                  double targetRms = 0);
    // A streamed clip that keeps only the score (some hundred kilobytes for a minute of music): the levels
    // are measured here by rendering the sound twice without keeping it, and every voice that plays the
    // clip renders it again as it goes, at a small fraction of one core.
    platform::AudioClipPtr Stream(std::string name, double peak, double fadeOut = 0.005,
                                  double targetRms = 0);

private:
    struct StringKey {
        double frequency, brightness, sustain;
        int tenths;
        friend bool operator<(const StringKey& x, const StringKey& y) {
            return std::tie(x.frequency, x.brightness, x.sustain, x.tenths) <
                   std::tie(y.frequency, y.brightness, y.sustain, y.tenths);
        }
    };
    // The sample at which a voice written to start at `start` seconds begins.
    static std::size_t FirstFrame(double start);
    // Adds a note to the score (one that makes no sample is left out).
    void Write(std::unique_ptr<synth::Note> note);
    // A string for the key, tuned and plucked once to learn how long it rings.
    std::shared_ptr<const synth::StringTuning> TuneString(const StringKey& key);
    // Hands the score and its length to a finish and leaves the synth empty.
    std::shared_ptr<const synth::Score> TakeScore();

    std::size_t frames_;
    std::uint64_t state_;  // the noise generator's; voices that use noise note where they start in it
    std::unique_ptr<synth::Score> score_;
    // Strings already plucked: music repeats its notes, and each pluck of the same note sounds the same.
    std::map<StringKey, std::shared_ptr<const synth::StringTuning>> strings_;
};

}  // namespace verdel::assets
