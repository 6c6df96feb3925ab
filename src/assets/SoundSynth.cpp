#include "assets/SoundSynth.hpp"

#include <algorithm>
#include <cmath>
#include <memory>

namespace verdel::assets {

namespace {

constexpr double kTwoPi = 6.283185307179586;

// A sine oscillator by rotation: one complex multiply per sample instead of a sin() call.
struct Rotor {
    double re = 0, im = 1, stepRe = 1, stepIm = 0;
    explicit Rotor(double frequency, double phase = 0)
        : re(std::sin(phase)),
          im(std::cos(phase)),
          stepRe(std::cos(kTwoPi * frequency / SoundSynth::kRate)),
          stepIm(std::sin(kTwoPi * frequency / SoundSynth::kRate)) {}
    double Next() {
        double value = re;
        double nextRe = re * stepRe + im * stepIm;
        im = im * stepRe - re * stepIm;
        re = nextRe;
        return value;
    }
};

// sin(2 pi cycles) from a table with linear interpolation: accurate to about -100 dB, far cheaper than sin().
constexpr int kSineSize = 4096;
const std::vector<float> kSineTable = [] {
    std::vector<float> t(kSineSize + 1);
    for (int i = 0; i <= kSineSize; ++i) t[i] = static_cast<float>(std::sin(kTwoPi * i / kSineSize));
    return t;
}();

// `cycles` in [0, 1).
inline double SineOfCycles(double cycles) {
    double position = cycles * kSineSize;
    int index = static_cast<int>(position);
    double fraction = position - index;
    return kSineTable[index] + (kSineTable[index + 1] - kSineTable[index]) * fraction;
}

}  // namespace

SoundSynth::SoundSynth(double seconds, std::uint64_t seed)
    : samples_(static_cast<std::size_t>(std::max(0.0, seconds) * kRate), 0.f),
      state_(seed * 0x9E3779B97F4A7C15ull + 0x2545F4914F6CDD1Dull) {}

double SoundSynth::Noise() {
    // xorshift64*: the same numbers on every machine, unlike the standard distributions.
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    std::uint64_t value = state_ * 0x2545F4914F6CDD1Dull;
    return static_cast<double>(value >> 11) / static_cast<double>(1ull << 52) - 1.0;
}

void SoundSynth::Partials(double start, double frequency, double level, double attack,
                          const std::vector<Partial>& partials, double maxSeconds) {
    const auto first = static_cast<std::size_t>(std::max(0.0, start) * kRate);
    if (first >= samples_.size()) return;
    const double attackSamples = std::max(1.0, attack * kRate);
    for (const Partial& p : partials) {
        const double f = frequency * p.ratio;
        if (f <= 0 || f >= kRate / 2.0) continue;
        const double length = std::min(maxSeconds, p.decay * 5.5);  // down by 48 dB
        const std::size_t last = std::min(samples_.size(), first + static_cast<std::size_t>(length * kRate));
        Rotor osc(f);
        const double fall = std::exp(-1.0 / (p.decay * kRate));
        double envelope = level * p.level;
        for (std::size_t i = first, n = 0; i < last; ++i, ++n) {
            double ramp = n < attackSamples ? n / attackSamples : 1.0;
            samples_[i] += static_cast<float>(osc.Next() * envelope * ramp);
            envelope *= fall;
        }
    }
}

void SoundSynth::Bell(double start, double frequency, double level, double decay) {
    Partials(start, frequency, level, 0.002,
             {{1.0, 1.0, decay},
              {2.0, 0.32, decay * 0.55},
              {2.76, 0.18, decay * 0.35},
              {5.4, 0.07, decay * 0.18},
              {8.93, 0.03, decay * 0.1}});
}

void SoundSynth::Pluck(double start, double frequency, double level, double brightness, double sustain) {
    if (frequency <= 20 || frequency > 4000) return;
    // Music repeats its notes, so each string sound is rendered once and then mixed in wherever it recurs.
    // A note is rendered no longer than the sound has room for (a short effect needs a fraction of the
    // seconds a string rings); notes cut shorter are told apart by their length in tenths of a second.
    const double room = static_cast<double>(samples_.size()) / kRate - std::max(0.0, start);
    if (room <= 0) return;
    const int tenths = room < 3.2 ? static_cast<int>(std::ceil(room * 10)) : 0;
    NoteKey key{frequency, brightness, sustain, tenths};
    auto found = notes_.find(key);
    if (found == notes_.end())
        found = notes_.emplace(key, RenderPluck(frequency, brightness, sustain, tenths ? tenths / 10.0 : 3.2))
                    .first;
    Mix(start, found->second, level);
}

void SoundSynth::Mix(double start, const std::vector<float>& note, double level) {
    const auto first = static_cast<std::size_t>(std::max(0.0, start) * kRate);
    if (first >= samples_.size()) return;
    const std::size_t count = std::min(note.size(), samples_.size() - first);
    const auto gain = static_cast<float>(level);
    float* out = samples_.data() + first;
    for (std::size_t i = 0; i < count; ++i) out[i] += note[i] * gain;
}

std::vector<float> SoundSynth::RenderPluck(double frequency, double brightness, double sustain,
                                           double maxSeconds) {
    // Loop delay: the two-tap average adds half a sample; an all-pass supplies the fraction.
    const double period = kRate / frequency;
    double rest = period - 0.5;
    auto length = static_cast<std::size_t>(std::floor(rest));
    double fraction = rest - static_cast<double>(length);
    if (fraction < 0.1 && length > 2) {
        length -= 1;
        fraction += 1;
    }
    const double allpass = (1 - fraction) / (1 + fraction);
    const double ringFor = sustain * std::sqrt(440.0 / frequency);
    const double gain = std::exp(-1.0 / (ringFor * frequency));

    // Excitation: low-passed noise, without DC (which the loop would otherwise keep forever).
    std::vector<double> line(length);
    const double smoothing = 0.15 + 0.8 * (1 - std::clamp(brightness, 0.0, 1.0));
    double low = 0, mean = 0;
    for (double& v : line) {
        low += (Noise() - low) * (1 - smoothing);
        v = low;
        mean += low;
    }
    mean /= static_cast<double>(length);
    double peak = 1e-9;
    for (double& v : line) peak = std::max(peak, std::abs(v -= mean));
    for (double& v : line) v /= peak;

    // It rings until it has fallen by about 50 dB, or for 3.2 seconds at most (by then the music has moved
    // on).
    const double ringSeconds = std::min({3.2, maxSeconds, 5.8 * ringFor});
    std::vector<float> note;
    note.reserve(static_cast<std::size_t>(ringSeconds * kRate));
    std::size_t pos = 0;
    double previous = 0, apIn = 0, apOut = 0, body = 0;
    Rotor fundamental(frequency);
    double fundamentalLevel = 0.35, fundamentalFall = std::exp(-1.0 / (0.02 * kRate));
    double blockPeak = 0;
    for (std::size_t n = 0; n < note.capacity(); ++n) {
        double current = line[pos];
        double averaged = 0.5 * (current + previous);
        previous = current;
        double tuned = allpass * averaged + apIn - allpass * apOut;
        apIn = averaged;
        apOut = tuned;
        line[pos] = tuned * gain;
        pos = pos + 1 == length ? 0 : pos + 1;
        // A touch of pure fundamental softens the noisy onset.
        body = current;
        if (n < 8000) {
            body += fundamental.Next() * fundamentalLevel;
            fundamentalLevel *= fundamentalFall;
        }
        double ramp = n < 40 ? n / 40.0 : 1.0;
        note.push_back(static_cast<float>(body * ramp));
        blockPeak = std::max(blockPeak, std::abs(current));
        if ((n & 1023) == 1023) {
            if (blockPeak < 3e-3) break;
            blockPeak = 0;
        }
    }
    return note;
}

void SoundSynth::Flute(double start, double frequency, double duration, double level) {
    const auto first = static_cast<std::size_t>(std::max(0.0, start) * kRate);
    const double release = 0.18;
    const std::size_t last =
        std::min(samples_.size(), first + static_cast<std::size_t>((duration + release) * kRate));
    const double perSample = 1.0 / kRate;
    const double attackRate = 1 / 0.09, releaseRate = 1 / release, sagRate = 0.25 / std::max(duration, 0.1);
    double phase = 0, breath = 0;
    Rotor vibrato(5.2);
    for (std::size_t i = first, n = 0; i < last; ++i, ++n) {
        const double t = static_cast<double>(n) * perSample;
        double envelope = std::min(1.0, t * attackRate) * (1 - std::min(0.25, t * sagRate));
        if (t > duration) envelope *= std::max(0.0, 1 - (t - duration) * releaseRate);
        const double depth = 0.0045 * std::clamp((t - 0.25) * 2.5, 0.0, 1.0);
        phase += frequency * (1 + depth * vibrato.Next()) * perSample;  // in cycles
        if (phase >= 1) phase -= 1;
        const double sine = SineOfCycles(phase),
                     cosine = SineOfCycles(phase < 0.75 ? phase + 0.25 : phase - 0.75);
        const double tone = sine + 0.22 * (2 * sine * cosine) + 0.07 * sine * (3 - 4 * sine * sine);
        breath += (Noise() - breath) * 0.12;
        const double chiff = n < 2200 ? (1 - n / 2200.0) * 0.5 : 0;
        samples_[i] += static_cast<float>(level * envelope * (tone + breath * (0.18 + chiff)));
    }
}

void SoundSynth::Pad(double start, double frequency, double duration, double level) {
    NoteKey key{frequency, duration, -1, 0};
    auto found = notes_.find(key);
    if (found == notes_.end()) {
        std::vector<float> note(static_cast<std::size_t>(duration * kRate));
        RenderPad(note, frequency);
        found = notes_.emplace(key, std::move(note)).first;
    }
    Mix(start, found->second, level);
}

void SoundSynth::RenderPad(std::vector<float>& note, double frequency) {
    const std::size_t first = 0, last = note.size();
    Rotor a(frequency), b(frequency * 1.0035, 1.3), octave(frequency * 2.002, 0.7),
        twelfth(frequency * 3, 2.1);
    // A slow swell and fade, symmetric in the note: sin^2 over half a turn of a slow oscillator.
    const double total = std::max(1.0, static_cast<double>(last - first));
    Rotor swell(kRate / (2 * total));
    for (std::size_t i = first; i < last; ++i) {
        double envelope = swell.Next();
        envelope *= envelope;
        double tone = a.Next() + b.Next() + 0.28 * octave.Next() + 0.08 * twelfth.Next();
        note[i] = static_cast<float>(0.5 * envelope * tone);
    }
}

void SoundSynth::WoodBlock(double start, double frequency, double level) {
    Partials(start, frequency, level, 0.0008, {{1.0, 1.0, 0.045}, {2.71, 0.35, 0.018}, {4.3, 0.12, 0.008}},
             0.4);
    NoiseBurst(start, 0.003, level * 0.25, 3500);
}

void SoundSynth::NoiseBurst(double start, double decay, double level, double cutoff) {
    const auto first = static_cast<std::size_t>(std::max(0.0, start) * kRate);
    const std::size_t last = std::min(samples_.size(), first + static_cast<std::size_t>(decay * 8 * kRate));
    const double k = 1 - std::exp(-kTwoPi * cutoff / kRate);
    const double fall = std::exp(-1.0 / (decay * kRate));
    double low = 0, envelope = level;
    for (std::size_t i = first; i < last; ++i) {
        low += (Noise() - low) * k;
        samples_[i] += static_cast<float>(low * envelope);
        envelope *= fall;
    }
}

void SoundSynth::Reverb(double wet, double roomSize, double damping) {
    struct Comb {
        std::vector<float> line;
        std::size_t pos = 0;
        float store = 0;
    };
    static constexpr int kCombDelays[4] = {1116, 1277, 1422, 1557};
    static constexpr int kAllpassDelays[2] = {556, 341};
    Comb combs[4];
    for (int c = 0; c < 4; ++c) combs[c].line.assign(kCombDelays[c], 0.f);
    std::vector<float> allpasses[2] = {std::vector<float>(kAllpassDelays[0]),
                                       std::vector<float>(kAllpassDelays[1])};
    std::size_t allpassPos[2] = {0, 0};
    const float feedback = static_cast<float>(0.7 + 0.28 * std::clamp(roomSize, 0.0, 1.0));
    const float damp = static_cast<float>(std::clamp(damping, 0.0, 1.0));
    const float mix = static_cast<float>(wet);
    for (float& sample : samples_) {
        const float input = sample * 0.25f;
        float out = 0;
        for (Comb& comb : combs) {
            float delayed = comb.line[comb.pos];
            comb.store = delayed * (1 - damp) + comb.store * damp;
            comb.line[comb.pos] = input + comb.store * feedback;
            comb.pos = comb.pos + 1 == comb.line.size() ? 0 : comb.pos + 1;
            out += delayed;
        }
        for (int a = 0; a < 2; ++a) {
            float delayed = allpasses[a][allpassPos[a]];
            float fed = out + delayed * 0.5f;
            allpasses[a][allpassPos[a]] = fed;
            out = delayed - fed * 0.5f;
            allpassPos[a] = allpassPos[a] + 1 == allpasses[a].size() ? 0 : allpassPos[a] + 1;
        }
        sample += out * mix;
    }
}

platform::AudioClipPtr SoundSynth::Finish(std::string name, double peak, double fadeOut, double targetRms) {
    // DC blocker (a high-pass far below anything audible in these sounds).
    double previousIn = 0, previousOut = 0;
    for (float& sample : samples_) {
        double out = sample - previousIn + 0.9985 * previousOut;
        previousIn = sample;
        previousOut = out;
        sample = static_cast<float>(out);
    }
    const std::size_t count = samples_.size();
    // Short clips end before the blocker settles: take out what DC is left.
    double mean = 0;
    for (float sample : samples_) mean += sample;
    if (count > 0) mean /= static_cast<double>(count);
    for (float& sample : samples_) sample -= static_cast<float>(mean);
    const std::size_t fadeIn = std::min<std::size_t>(count, 44);
    for (std::size_t i = 0; i < fadeIn; ++i) samples_[i] *= static_cast<float>(i) / fadeIn;
    const auto fadeSamples = std::min(count, static_cast<std::size_t>(fadeOut * kRate));
    for (std::size_t i = 0; i < fadeSamples; ++i) {
        double x = static_cast<double>(i) / fadeSamples;  // 0 at the very end
        samples_[count - 1 - i] *= static_cast<float>(x * x);
    }
    float loudest = 0;
    double energy = 0;
    for (float sample : samples_) {
        loudest = std::max(loudest, std::abs(sample));
        energy += static_cast<double>(sample) * sample;
    }
    if (loudest > 0) {
        double gain = peak / loudest;
        if (targetRms > 0 && count > 0)
            gain = std::min(gain, targetRms / std::sqrt(energy / static_cast<double>(count)));
        for (float& sample : samples_) sample *= static_cast<float>(gain);
    }

    auto clip = std::make_shared<platform::AudioClip>();
    clip->name = std::move(name);
    clip->sampleRate = kRate;
    clip->channels = 1;
    clip->samples = std::move(samples_);
    samples_.clear();
    return clip;
}

}  // namespace verdel::assets
