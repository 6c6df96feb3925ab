#include "assets/SoundSynth.hpp"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

namespace verdel::assets {

namespace synth {

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr int kRate = SoundSynth::kRate;

// xorshift64*: the same numbers on every machine, unlike the standard distributions. Uniform in [-1, 1).
double Noise(std::uint64_t& state) {
    state ^= state >> 12;
    state ^= state << 25;
    state ^= state >> 27;
    std::uint64_t value = state * 0x2545F4914F6CDD1Dull;
    return static_cast<double>(value >> 11) / static_cast<double>(1ull << 52) - 1.0;
}

// A sine oscillator by rotation: one complex multiply per sample instead of a sin() call.
struct Rotor {
    double re = 0, im = 1, stepRe = 1, stepIm = 0;
    explicit Rotor(double frequency, double phase = 0)
        : re(std::sin(phase)),
          im(std::cos(phase)),
          stepRe(std::cos(kTwoPi * frequency / kRate)),
          stepIm(std::sin(kTwoPi * frequency / kRate)) {}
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

// A note of the score: it adds to the samples [first, last) of the sound. The score keeps each note as
// written; Play() gives a fresh copy that sounds it, one consecutive range of the sound after another.
class Note {
public:
    Note(std::size_t first, std::size_t last) : first(first), last(last) {}
    virtual ~Note() = default;
    virtual std::unique_ptr<Note> Play() const = 0;
    // Adds the note's samples for the positions [from, to) of the sound (within [first, last)) to
    // out[0 .. to - from), continuing where the previous range ended.
    virtual void Add(float* out, std::size_t from, std::size_t to) = 0;

    std::size_t first, last;
};

namespace {

template <class Derived>
class NoteOf : public Note {
public:
    using Note::Note;
    std::unique_ptr<Note> Play() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};

class PartialsNote final : public NoteOf<PartialsNote> {
public:
    struct Tone {
        Rotor osc;
        double envelope, fall;
        std::size_t last;
    };
    PartialsNote(std::size_t first, std::size_t last, double attackSamples, std::vector<Tone> tones)
        : NoteOf(first, last), attackSamples_(attackSamples), tones_(std::move(tones)) {}

    void Add(float* out, std::size_t from, std::size_t to) override {
        for (Tone& tone : tones_) {
            for (std::size_t i = from; i < std::min(to, tone.last); ++i) {
                const std::size_t n = i - first;
                double ramp = n < attackSamples_ ? n / attackSamples_ : 1.0;
                out[i - from] += static_cast<float>(tone.osc.Next() * tone.envelope * ramp);
                tone.envelope *= tone.fall;
            }
        }
    }

private:
    double attackSamples_;
    std::vector<Tone> tones_;
};

}  // namespace

// A plucked string as written in the score: its tuning, where its excitation starts in the noise, and how
// many samples it rings for.
struct StringTuning {
    double frequency, brightness, sustain, maxSeconds;
    std::uint64_t noise;
    std::size_t frames = 0;
};

namespace {

// Karplus-Strong: a delay line of filtered noise, fed back through a two-tap average (the string's loss) and
// an all-pass (its exact tuning).
class PluckedString {
public:
    // Draws the excitation from `noise`.
    PluckedString(const StringTuning& tuning, std::uint64_t& noise) : fundamental_(tuning.frequency) {
        // Loop delay: the two-tap average adds half a sample; an all-pass supplies the fraction.
        const double period = kRate / tuning.frequency;
        double rest = period - 0.5;
        auto length = static_cast<std::size_t>(std::floor(rest));
        double fraction = rest - static_cast<double>(length);
        if (fraction < 0.1 && length > 2) {
            length -= 1;
            fraction += 1;
        }
        allpass_ = (1 - fraction) / (1 + fraction);
        const double ringFor = tuning.sustain * std::sqrt(440.0 / tuning.frequency);
        gain_ = std::exp(-1.0 / (ringFor * tuning.frequency));

        // Excitation: low-passed noise, without DC (which the loop would otherwise keep forever).
        line_.resize(length);
        const double smoothing = 0.15 + 0.8 * (1 - std::clamp(tuning.brightness, 0.0, 1.0));
        double low = 0, mean = 0;
        for (double& v : line_) {
            low += (Noise(noise) - low) * (1 - smoothing);
            v = low;
            mean += low;
        }
        mean /= static_cast<double>(length);
        double peak = 1e-9;
        for (double& v : line_) peak = std::max(peak, std::abs(v -= mean));
        for (double& v : line_) v /= peak;

        // It rings until it has fallen by about 50 dB, or for 3.2 seconds at most (by then the music has
        // moved on).
        const double ringSeconds = std::min({3.2, tuning.maxSeconds, 5.8 * ringFor});
        longest_ = static_cast<std::size_t>(ringSeconds * kRate);
        ended_ = longest_ == 0;
    }

    // The next sample, at level 1.
    float Next() {
        double current = line_[pos_];
        double averaged = 0.5 * (current + previous_);
        previous_ = current;
        double tuned = allpass_ * averaged + apIn_ - allpass_ * apOut_;
        apIn_ = averaged;
        apOut_ = tuned;
        line_[pos_] = tuned * gain_;
        pos_ = pos_ + 1 == line_.size() ? 0 : pos_ + 1;
        // A touch of pure fundamental softens the noisy onset.
        double body = current;
        if (n_ < 8000) {
            body += fundamental_.Next() * fundamentalLevel_;
            fundamentalLevel_ *= fundamentalFall_;
        }
        double ramp = n_ < 40 ? n_ / 40.0 : 1.0;
        const auto sample = static_cast<float>(body * ramp);
        blockPeak_ = std::max(blockPeak_, std::abs(current));
        if ((n_ & 1023) == 1023) {
            if (blockPeak_ < 3e-3) ended_ = true;
            blockPeak_ = 0;
        }
        if (++n_ >= longest_) ended_ = true;
        return sample;
    }
    // Rung out (fallen below hearing over a block of 1024 samples) or at its longest.
    bool Ended() const { return ended_; }
    std::size_t Played() const { return n_; }

private:
    std::vector<double> line_;
    std::size_t pos_ = 0;
    double allpass_ = 0, gain_ = 0;
    double previous_ = 0, apIn_ = 0, apOut_ = 0;
    Rotor fundamental_;
    double fundamentalLevel_ = 0.35, fundamentalFall_ = std::exp(-1.0 / (0.02 * kRate));
    double blockPeak_ = 0;
    std::size_t n_ = 0, longest_ = 0;
    bool ended_ = false;
};

class PluckNote final : public NoteOf<PluckNote> {
public:
    PluckNote(std::size_t first, std::size_t last, std::shared_ptr<const StringTuning> tuning, float gain)
        : NoteOf(first, last), tuning_(std::move(tuning)), gain_(gain) {}

    void Add(float* out, std::size_t from, std::size_t to) override {
        if (!string_) {
            std::uint64_t noise = tuning_->noise;
            string_.emplace(*tuning_, noise);
        }
        for (std::size_t i = from; i < to; ++i) out[i - from] += string_->Next() * gain_;
    }

private:
    std::shared_ptr<const StringTuning> tuning_;
    float gain_;
    std::optional<PluckedString> string_;  // from the first sample on
};

class FluteNote final : public NoteOf<FluteNote> {
public:
    static constexpr double kRelease = 0.18;

    FluteNote(std::size_t first, std::size_t last, double frequency, double duration, double level,
              std::uint64_t noise)
        : NoteOf(first, last),
          frequency_(frequency),
          duration_(duration),
          level_(level),
          sagRate_(0.25 / std::max(duration, 0.1)),
          noise_(noise) {}

    void Add(float* out, std::size_t from, std::size_t to) override {
        const double perSample = 1.0 / kRate;
        const double attackRate = 1 / 0.09, releaseRate = 1 / kRelease;
        for (std::size_t i = from; i < to; ++i) {
            const std::size_t n = i - first;
            const double t = static_cast<double>(n) * perSample;
            double envelope = std::min(1.0, t * attackRate) * (1 - std::min(0.25, t * sagRate_));
            if (t > duration_) envelope *= std::max(0.0, 1 - (t - duration_) * releaseRate);
            const double depth = 0.0045 * std::clamp((t - 0.25) * 2.5, 0.0, 1.0);
            phase_ += frequency_ * (1 + depth * vibrato_.Next()) * perSample;  // in cycles
            if (phase_ >= 1) phase_ -= 1;
            const double sine = SineOfCycles(phase_),
                         cosine = SineOfCycles(phase_ < 0.75 ? phase_ + 0.25 : phase_ - 0.75);
            const double tone = sine + 0.22 * (2 * sine * cosine) + 0.07 * sine * (3 - 4 * sine * sine);
            breath_ += (Noise(noise_) - breath_) * 0.12;
            const double chiff = n < 2200 ? (1 - n / 2200.0) * 0.5 : 0;
            out[i - from] += static_cast<float>(level_ * envelope * (tone + breath_ * (0.18 + chiff)));
        }
    }

private:
    double frequency_, duration_, level_, sagRate_;
    std::uint64_t noise_;
    double phase_ = 0, breath_ = 0;
    Rotor vibrato_{5.2};
};

class PadNote final : public NoteOf<PadNote> {
public:
    // `length`: the whole note's samples, which set its swell even where the sound ends sooner.
    PadNote(std::size_t first, std::size_t last, double frequency, std::size_t length, float gain)
        : NoteOf(first, last),
          gain_(gain),
          a_(frequency),
          b_(frequency * 1.0035, 1.3),
          octave_(frequency * 2.002, 0.7),
          twelfth_(frequency * 3, 2.1),
          // A slow swell and fade, symmetric in the note: sin^2 over half a turn of a slow oscillator.
          swell_(kRate / (2 * std::max(1.0, static_cast<double>(length)))) {}

    void Add(float* out, std::size_t from, std::size_t to) override {
        for (std::size_t i = from; i < to; ++i) {
            double envelope = swell_.Next();
            envelope *= envelope;
            double tone = a_.Next() + b_.Next() + 0.28 * octave_.Next() + 0.08 * twelfth_.Next();
            out[i - from] += static_cast<float>(0.5 * envelope * tone) * gain_;
        }
    }

private:
    float gain_;
    Rotor a_, b_, octave_, twelfth_, swell_;
};

class NoiseBurstNote final : public NoteOf<NoiseBurstNote> {
public:
    NoiseBurstNote(std::size_t first, std::size_t last, double level, double smoothing, double fall,
                   std::uint64_t noise)
        : NoteOf(first, last), envelope_(level), smoothing_(smoothing), fall_(fall), noise_(noise) {}

    void Add(float* out, std::size_t from, std::size_t to) override {
        for (std::size_t i = from; i < to; ++i) {
            low_ += (Noise(noise_) - low_) * smoothing_;
            out[i - from] += static_cast<float>(low_ * envelope_);
            envelope_ *= fall_;
        }
    }

private:
    double envelope_, smoothing_, fall_;
    std::uint64_t noise_;
    double low_ = 0;
};

struct RoomSettings {
    double wet, roomSize, damping;
};

// A small room: damped feedback combs in parallel, then two all-pass diffusers, mixed into the sound.
class Room {
public:
    explicit Room(const RoomSettings& settings)
        : feedback_(static_cast<float>(0.7 + 0.28 * std::clamp(settings.roomSize, 0.0, 1.0))),
          damp_(static_cast<float>(std::clamp(settings.damping, 0.0, 1.0))),
          mix_(static_cast<float>(settings.wet)) {
        for (int c = 0; c < 4; ++c) combs_[c].line.assign(kCombDelays[c], 0.f);
        for (int a = 0; a < 2; ++a) allpasses_[a].assign(kAllpassDelays[a], 0.f);
    }

    void Process(float* samples, std::size_t count) {
        for (float* sample = samples; sample != samples + count; ++sample) {
            const float input = *sample * 0.25f;
            float out = 0;
            for (Comb& comb : combs_) {
                float delayed = comb.line[comb.pos];
                comb.store = delayed * (1 - damp_) + comb.store * damp_;
                comb.line[comb.pos] = input + comb.store * feedback_;
                comb.pos = comb.pos + 1 == comb.line.size() ? 0 : comb.pos + 1;
                out += delayed;
            }
            for (int a = 0; a < 2; ++a) {
                float delayed = allpasses_[a][allpassPos_[a]];
                float fed = out + delayed * 0.5f;
                allpasses_[a][allpassPos_[a]] = fed;
                out = delayed - fed * 0.5f;
                allpassPos_[a] = allpassPos_[a] + 1 == allpasses_[a].size() ? 0 : allpassPos_[a] + 1;
            }
            *sample += out * mix_;
        }
    }

private:
    static constexpr int kCombDelays[4] = {1116, 1277, 1422, 1557};
    static constexpr int kAllpassDelays[2] = {556, 341};
    struct Comb {
        std::vector<float> line;
        std::size_t pos = 0;
        float store = 0;
    };
    Comb combs_[4];
    std::vector<float> allpasses_[2];
    std::size_t allpassPos_[2] = {0, 0};
    float feedback_, damp_, mix_;
};

}  // namespace

struct Score {
    std::size_t frames = 0;
    std::vector<std::unique_ptr<Note>> notes;  // in the order they were written
    std::vector<std::size_t> byStart;          // indexes into notes, by first sample, then as written
    std::optional<RoomSettings> room;
};

namespace {

// Renders a score a block at a time: the notes that sound in the block, in the order they were written (so
// every sample sums its notes in the same order however the sound is cut into blocks), then the room, then
// a DC blocker (a high-pass far below anything audible in these sounds).
class ScoreRenderer {
public:
    explicit ScoreRenderer(std::shared_ptr<const Score> score) : score_(std::move(score)) {
        if (score_->room) room_.emplace(*score_->room);
    }

    // The next `count` samples.
    void Render(float* out, std::size_t count) {
        std::fill(out, out + count, 0.0f);
        const std::size_t end = position_ + count;
        const std::vector<std::unique_ptr<Note>>& notes = score_->notes;
        while (nextStart_ < score_->byStart.size() && notes[score_->byStart[nextStart_]]->first < end) {
            const std::size_t index = score_->byStart[nextStart_++];
            auto at = std::lower_bound(playing_.begin(), playing_.end(), index,
                                       [](const Playing& p, std::size_t i) { return p.index < i; });
            playing_.insert(at, {index, notes[index]->Play()});
        }
        for (Playing& playing : playing_) {
            Note& note = *playing.note;
            const std::size_t from = std::max(note.first, position_), to = std::min(note.last, end);
            if (from < to) note.Add(out + (from - position_), from, to);
        }
        std::erase_if(playing_, [&](const Playing& p) { return p.note->last <= end; });
        if (room_) room_->Process(out, count);
        for (float* sample = out; sample != out + count; ++sample) {
            double blocked = *sample - previousIn_ + 0.9985 * previousOut_;
            previousIn_ = *sample;
            previousOut_ = blocked;
            *sample = static_cast<float>(blocked);
        }
        position_ = end;
    }

private:
    struct Playing {
        std::size_t index;
        std::unique_ptr<Note> note;
    };
    std::shared_ptr<const Score> score_;
    std::optional<Room> room_;
    std::size_t position_ = 0, nextStart_ = 0;
    std::vector<Playing> playing_;  // by index
    double previousIn_ = 0, previousOut_ = 0;
};

// The last touches on a rendered sound, in order: its mean taken out (short sounds end before the DC
// blocker settles), its edges faded, its level set. Each is measured over the whole sound first.
class Levels {
public:
    Levels(std::size_t count, double fadeOut)
        : count_(count),
          fadeIn_(std::min<std::size_t>(count, 44)),
          fadeOut_(std::min(count, static_cast<std::size_t>(fadeOut * kRate))) {}

    void AddToMean(const float* samples, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i) sum_ += samples[i];
    }
    void EndMean() { mean_ = count_ > 0 ? sum_ / static_cast<double>(count_) : sum_; }
    // Takes the mean out of the samples [first, first + n) of the sound and fades its edges.
    void Shape(float* samples, std::size_t first, std::size_t n) const {
        const auto mean = static_cast<float>(mean_);
        for (std::size_t k = 0; k < n; ++k) {
            const std::size_t index = first + k;
            float sample = samples[k] - mean;
            if (index < fadeIn_) sample *= static_cast<float>(index) / fadeIn_;
            if (index + fadeOut_ >= count_) {
                double x = static_cast<double>(count_ - 1 - index) / fadeOut_;  // 0 at the very end
                sample *= static_cast<float>(x * x);
            }
            samples[k] = sample;
        }
    }
    void Measure(const float* samples, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i) {
            loudest_ = std::max(loudest_, std::abs(samples[i]));
            energy_ += static_cast<double>(samples[i]) * samples[i];
        }
    }
    void EndMeasure(double peak, double targetRms) {
        if (!(loudest_ > 0)) return;
        double gain = peak / loudest_;
        if (targetRms > 0 && count_ > 0)
            gain = std::min(gain, targetRms / std::sqrt(energy_ / static_cast<double>(count_)));
        gain_ = static_cast<float>(gain);
    }
    void Scale(float* samples, std::size_t n) const {
        if (gain_)
            for (std::size_t i = 0; i < n; ++i) samples[i] *= *gain_;
    }

private:
    std::size_t count_, fadeIn_, fadeOut_;
    double sum_ = 0, mean_ = 0;
    float loudest_ = 0;
    double energy_ = 0;
    std::optional<float> gain_;  // none for a silent sound
};

// A finished sound played from its score.
class ScoreStream final : public platform::AudioStream {
public:
    ScoreStream(std::shared_ptr<const Score> score, const Levels& levels)
        : frames_(score->frames), renderer_(std::move(score)), levels_(levels) {}

    void Read(float* out, std::size_t frames) override {
        const std::size_t count = std::min(frames, frames_ - position_);
        renderer_.Render(out, count);
        levels_.Shape(out, position_, count);
        levels_.Scale(out, count);
        std::fill(out + count, out + frames, 0.0f);
        position_ += count;
    }

private:
    std::size_t frames_, position_ = 0;
    ScoreRenderer renderer_;
    Levels levels_;
};

// Renders the whole score once, handing it over a block at a time to `use(block, first, count)`.
template <class Use>
void RenderInBlocks(const std::shared_ptr<const Score>& score, Use use) {
    constexpr std::size_t kBlock = 4096;
    std::vector<float> block(kBlock);
    ScoreRenderer renderer(score);
    for (std::size_t first = 0; first < score->frames; first += kBlock) {
        const std::size_t count = std::min(kBlock, score->frames - first);
        renderer.Render(block.data(), count);
        use(block.data(), first, count);
    }
}

std::shared_ptr<platform::AudioClip> NewClip(std::string name) {
    auto clip = std::make_shared<platform::AudioClip>();
    clip->name = std::move(name);
    clip->sampleRate = kRate;
    clip->channels = 1;
    return clip;
}

}  // namespace

}  // namespace synth

using synth::Noise;

SoundSynth::SoundSynth(double seconds, std::uint64_t seed)
    : frames_(static_cast<std::size_t>(std::max(0.0, seconds) * kRate)),
      state_(seed * 0x9E3779B97F4A7C15ull + 0x2545F4914F6CDD1Dull),
      score_(std::make_unique<synth::Score>()) {}

SoundSynth::~SoundSynth() = default;

std::size_t SoundSynth::FirstFrame(double start) {
    return static_cast<std::size_t>(std::max(0.0, start) * kRate);
}

void SoundSynth::Write(std::unique_ptr<synth::Note> note) {
    if (note->first < note->last) score_->notes.push_back(std::move(note));
}

void SoundSynth::Partials(double start, double frequency, double level, double attack,
                          const std::vector<Partial>& partials, double maxSeconds) {
    const std::size_t first = FirstFrame(start);
    if (first >= frames_) return;
    std::vector<synth::PartialsNote::Tone> tones;
    std::size_t last = first;
    for (const Partial& p : partials) {
        const double f = frequency * p.ratio;
        if (f <= 0 || f >= kRate / 2.0) continue;
        const double length = std::min(maxSeconds, p.decay * 5.5);  // down by 48 dB
        const std::size_t end = std::min(frames_, first + static_cast<std::size_t>(length * kRate));
        tones.push_back({synth::Rotor(f), level * p.level, std::exp(-1.0 / (p.decay * kRate)), end});
        last = std::max(last, end);
    }
    Write(
        std::make_unique<synth::PartialsNote>(first, last, std::max(1.0, attack * kRate), std::move(tones)));
}

void SoundSynth::Bell(double start, double frequency, double level, double decay) {
    Partials(start, frequency, level, 0.002,
             {{1.0, 1.0, decay},
              {2.0, 0.32, decay * 0.55},
              {2.76, 0.18, decay * 0.35},
              {5.4, 0.07, decay * 0.18},
              {8.93, 0.03, decay * 0.1}});
}

std::shared_ptr<const synth::StringTuning> SoundSynth::TuneString(const StringKey& key) {
    auto tuning = std::make_shared<synth::StringTuning>(synth::StringTuning{
        key.frequency, key.brightness, key.sustain, key.tenths ? key.tenths / 10.0 : 3.2, state_});
    synth::PluckedString string(*tuning, state_);
    while (!string.Ended()) string.Next();
    tuning->frames = string.Played();
    return tuning;
}

void SoundSynth::Pluck(double start, double frequency, double level, double brightness, double sustain) {
    if (frequency <= 20 || frequency > 4000) return;
    // A note is rendered no longer than the sound has room for (a short effect needs a fraction of the
    // seconds a string rings); notes cut shorter are told apart by their length in tenths of a second.
    const double room = static_cast<double>(frames_) / kRate - std::max(0.0, start);
    if (room <= 0) return;
    const int tenths = room < 3.2 ? static_cast<int>(std::ceil(room * 10)) : 0;
    const StringKey key{frequency, brightness, sustain, tenths};
    auto found = strings_.find(key);
    if (found == strings_.end()) found = strings_.emplace(key, TuneString(key)).first;
    const std::size_t first = FirstFrame(start);
    if (first >= frames_) return;
    const std::size_t last = first + std::min(found->second->frames, frames_ - first);
    Write(std::make_unique<synth::PluckNote>(first, last, found->second, static_cast<float>(level)));
}

void SoundSynth::Flute(double start, double frequency, double duration, double level) {
    const std::size_t first = FirstFrame(start);
    const std::size_t last =
        std::min(frames_, first + static_cast<std::size_t>((duration + synth::FluteNote::kRelease) * kRate));
    if (first >= last) return;
    Write(std::make_unique<synth::FluteNote>(first, last, frequency, duration, level, state_));
    for (std::size_t i = first; i < last; ++i) Noise(state_);  // the breath the note draws
}

void SoundSynth::Pad(double start, double frequency, double duration, double level) {
    const std::size_t first = FirstFrame(start);
    if (first >= frames_) return;
    const auto length = static_cast<std::size_t>(std::max(0.0, duration) * kRate);
    Write(std::make_unique<synth::PadNote>(first, first + std::min(length, frames_ - first), frequency,
                                           length, static_cast<float>(level)));
}

void SoundSynth::WoodBlock(double start, double frequency, double level) {
    Partials(start, frequency, level, 0.0008, {{1.0, 1.0, 0.045}, {2.71, 0.35, 0.018}, {4.3, 0.12, 0.008}},
             0.4);
    NoiseBurst(start, 0.003, level * 0.25, 3500);
}

void SoundSynth::NoiseBurst(double start, double decay, double level, double cutoff) {
    const std::size_t first = FirstFrame(start);
    const std::size_t last = std::min(frames_, first + static_cast<std::size_t>(decay * 8 * kRate));
    if (first >= last) return;
    Write(std::make_unique<synth::NoiseBurstNote>(first, last, level,
                                                  1 - std::exp(-synth::kTwoPi * cutoff / kRate),
                                                  std::exp(-1.0 / (decay * kRate)), state_));
    for (std::size_t i = first; i < last; ++i) Noise(state_);
}

void SoundSynth::Reverb(double wet, double roomSize, double damping) {
    score_->room = synth::RoomSettings{wet, roomSize, damping};
}

std::shared_ptr<const synth::Score> SoundSynth::TakeScore() {
    std::shared_ptr<synth::Score> score = std::move(score_);
    score->frames = frames_;
    score->byStart.resize(score->notes.size());
    for (std::size_t i = 0; i < score->byStart.size(); ++i) score->byStart[i] = i;
    std::stable_sort(score->byStart.begin(), score->byStart.end(), [&](std::size_t a, std::size_t b) {
        return score->notes[a]->first < score->notes[b]->first;
    });
    score_ = std::make_unique<synth::Score>();
    frames_ = 0;
    strings_.clear();
    return score;
}

platform::AudioClipPtr SoundSynth::Finish(std::string name, double peak, double fadeOut, double targetRms) {
    const std::shared_ptr<const synth::Score> score = TakeScore();
    auto clip = synth::NewClip(std::move(name));
    std::vector<float>& samples = clip->samples;
    samples.resize(score->frames);
    synth::ScoreRenderer(score).Render(samples.data(), samples.size());
    synth::Levels levels(samples.size(), fadeOut);
    levels.AddToMean(samples.data(), samples.size());
    levels.EndMean();
    levels.Shape(samples.data(), 0, samples.size());
    levels.Measure(samples.data(), samples.size());
    levels.EndMeasure(peak, targetRms);
    levels.Scale(samples.data(), samples.size());
    return clip;
}

platform::AudioClipPtr SoundSynth::Stream(std::string name, double peak, double fadeOut, double targetRms) {
    const std::shared_ptr<const synth::Score> score = TakeScore();
    synth::Levels levels(score->frames, fadeOut);
    synth::RenderInBlocks(
        score, [&](const float* block, std::size_t, std::size_t count) { levels.AddToMean(block, count); });
    levels.EndMean();
    synth::RenderInBlocks(score, [&](float* block, std::size_t first, std::size_t count) {
        levels.Shape(block, first, count);
        levels.Measure(block, count);
    });
    levels.EndMeasure(peak, targetRms);
    auto clip = synth::NewClip(std::move(name));
    clip->streamedFrames = score->frames;
    clip->openStream = [score, levels]() -> std::unique_ptr<platform::AudioStream> {
        return std::make_unique<synth::ScoreStream>(score, levels);
    };
    return clip;
}

}  // namespace verdel::assets
