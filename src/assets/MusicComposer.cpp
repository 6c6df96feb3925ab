#include "assets/MusicComposer.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "assets/SoundSynth.hpp"

namespace verdel::assets {

namespace {

enum class Lead { Zither, Flute, Koto };
enum class Percussion { None, Sparse, Steady };

struct PieceStyle {
    const char* name;
    std::uint64_t seed;
    int tonic;                 // MIDI note of the melody's tonic
    std::array<int, 5> scale;  // the pentatonic mode, semitones above the tonic
    double bpm;
    Lead lead;
    int lowest, highest;  // melody range in scale steps from the tonic
    std::array<int, 4>
        chords;  // chord roots of a four-bar phrase, in scale steps (each has its fifth in the mode)
    bool flowingArpeggio;  // eighth-note zither accompaniment rather than sparse quarter notes
    Percussion percussion;
    double padLevel;
};

const PieceStyle kPieces[] = {
    {"music_bamboo_grove",
     11,
     62,
     {0, 2, 4, 7, 9},
     74,
     Lead::Zither,
     0,
     10,
     {0, 4, 1, 3},
     true,
     Percussion::Sparse,
     0.05},
    {"music_moon_over_the_lake",
     23,
     69,
     {0, 3, 5, 7, 10},
     58,
     Lead::Flute,
     -1,
     9,
     {0, 4, 1, 2},
     false,
     Percussion::None,
     0.08},
    {"music_festival_garden",
     37,
     67,
     {0, 2, 4, 7, 9},
     96,
     Lead::Koto,
     -2,
     8,
     {0, 3, 4, 1},
     false,
     Percussion::Steady,
     0.045},
};

// Deterministic dice for the composer (the standard distributions differ between libraries).
class Dice {
public:
    explicit Dice(std::uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 1) {}
    double Uniform() {
        state_ ^= state_ >> 12;
        state_ ^= state_ << 25;
        state_ ^= state_ >> 27;
        return static_cast<double>((state_ * 0x2545F4914F6CDD1Dull) >> 11) / static_cast<double>(1ull << 53);
    }
    int Below(int n) { return std::min(n - 1, static_cast<int>(Uniform() * n)); }
    bool Chance(double p) { return Uniform() < p; }

private:
    std::uint64_t state_;
};

struct Note {
    int eighths;  // length
    int step;     // scale step from the tonic; kRest for silence
    bool grace = false;
};
constexpr int kRest = -1000;
using Bar = std::vector<Note>;
using Phrase = std::array<Bar, 4>;

double Frequency(const PieceStyle& style, int step) {
    int octave = step >= 0 ? step / 5 : -((-step + 4) / 5);
    int degree = step - octave * 5;
    int midi = style.tonic + style.scale[degree] + 12 * octave;
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

double SemitonesAbove(const PieceStyle& style, int rootStep, int semitones) {
    return Frequency(style, rootStep) * std::pow(2.0, semitones / 12.0);
}

// Rhythms of one 4/4 bar in eighths; slower pieces favour the longer ones.
const std::vector<std::vector<int>> kRhythms = {
    {2, 2, 2, 2}, {3, 1, 2, 2}, {2, 2, 4}, {4, 2, 2}, {1, 1, 2, 4}, {2, 1, 1, 4}, {6, 2}, {4, 4}, {3, 1, 4}};
const std::vector<std::vector<int>> kClosingRhythms = {{4, 4}, {2, 2, 4}, {8}, {6, 2}};

class Composer {
public:
    explicit Composer(const PieceStyle& style) : style_(style), dice_(style.seed) {}

    // A four-bar phrase wandering around `centre`, ending on the fifth (open) or the tonic (closed).
    Phrase NewPhrase(int centre, bool closed) {
        Phrase phrase;
        int step = centre;
        for (int bar = 0; bar < 4; ++bar) {
            const bool last = bar == 3;
            const auto& rhythms = last ? kClosingRhythms : kRhythms;
            const auto& rhythm = rhythms[dice_.Below(static_cast<int>(rhythms.size()))];
            for (std::size_t i = 0; i < rhythm.size(); ++i) {
                if (last && i + 1 == rhythm.size()) {
                    step =
                        NearestOf(step, closed ? std::array<int, 3>{0, 5, 10} : std::array<int, 3>{3, 8, -2});
                } else {
                    step = Wander(step, centre);
                }
                const bool rest = !last && i > 0 && rhythm[i] <= 2 && dice_.Chance(0.12);
                phrase[bar].push_back({rhythm[i], rest ? kRest : step});
            }
        }
        return phrase;
    }

    // The phrase with a new ending (the first half kept), closing on the tonic.
    Phrase Answer(const Phrase& question, int centre) {
        Phrase ending = NewPhrase(centre, true);
        return {question[0], question[1], ending[2], ending[3]};
    }

    // The phrase again with grace notes and the odd note moved an octave, for a later return.
    Phrase Ornamented(Phrase phrase) {
        for (Bar& bar : phrase)
            for (Note& note : bar)
                if (note.step != kRest && note.eighths >= 2 && dice_.Chance(0.3)) note.grace = true;
        return phrase;
    }

    Dice& GetDice() { return dice_; }

private:
    int Wander(int step, int centre) {
        static const int kMoves[] = {-2, -1, -1, -1, 0, 1, 1, 1, 2, 2, -3, 3};
        int move = kMoves[dice_.Below(12)];
        // Lean back towards the centre of the phrase.
        if (step > centre + 3 && move > 0) move = -move;
        if (step < centre - 3 && move < 0) move = -move;
        return std::clamp(step + move, style_.lowest, style_.highest);
    }
    int NearestOf(int step, std::array<int, 3> targets) const {
        int best = targets[0];
        for (int t : targets)
            if (t >= style_.lowest && t <= style_.highest && std::abs(t - step) < std::abs(best - step))
                best = t;
        return std::clamp(best, style_.lowest, style_.highest);
    }

    const PieceStyle& style_;
    Dice dice_;
};

void PlayLead(SoundSynth& synth, const PieceStyle& style, double start, double seconds, int step,
              double level) {
    const double f = Frequency(style, step);
    switch (style.lead) {
        case Lead::Zither:
            synth.Pluck(start, f, level, 0.72, 1.3);
            break;
        case Lead::Flute:
            synth.Flute(start, f, seconds * 0.92, level * 0.55);
            break;
        case Lead::Koto:
            synth.Pluck(start, f, level * 0.9, 0.92, 0.9);
            synth.Partials(start, f * 2, level * 0.12, 0.001, {{1, 1, 0.12}, {1.5, 0.3, 0.05}});
            break;
    }
}

}  // namespace

int MusicComposer::PieceCount() { return static_cast<int>(std::size(kPieces)); }

platform::AudioClipPtr MusicComposer::Compose(int index, Rendering rendering) {
    const PieceStyle& style = kPieces[std::clamp(index, 0, PieceCount() - 1)];
    Composer composer(style);
    Dice& dice = composer.GetDice();

    // Form: an introductory bar, then A A' B B' A'' A' ... until the piece lasts a minute, then a closing
    // bar.
    const double bar = 240.0 / style.bpm;
    const double eighth = bar / 8;
    const int centre = (style.lowest + style.highest) / 2;
    const Phrase a = composer.NewPhrase(centre, false);
    const Phrase b = composer.NewPhrase(centre + 2, false);
    const std::vector<Phrase> cycle = {a,
                                       composer.Answer(a, centre),
                                       b,
                                       composer.Answer(b, centre + 1),
                                       composer.Ornamented(a),
                                       composer.Answer(a, centre)};
    std::vector<Phrase> phrases;
    const double tail = 3.5;  // the last chord rings out
    while ((2 + 4 * static_cast<double>(phrases.size())) * bar + tail < 61.0)
        phrases.push_back(cycle[phrases.size() % cycle.size()]);

    const int bars = 1 + 4 * static_cast<int>(phrases.size()) + 1;  // intro, phrases, closing
    SoundSynth synth(bars * bar + tail, style.seed);
    auto humanise = [&](double t) { return t + (dice.Uniform() - 0.5) * 0.014; };
    auto velocity = [&](double level) { return level * (0.88 + 0.24 * dice.Uniform()); };

    // Melody.
    for (std::size_t p = 0; p < phrases.size(); ++p) {
        for (int b = 0; b < 4; ++b) {
            double t = (1 + 4 * static_cast<double>(p) + b) * bar;
            for (const Note& note : phrases[p][b]) {
                const double seconds = note.eighths * eighth;
                if (note.step != kRest) {
                    const bool downbeat = std::abs(std::fmod(t, bar)) < 1e-6;
                    const double level = velocity(downbeat ? 0.55 : 0.47);
                    if (note.grace && style.lead != Lead::Flute)
                        PlayLead(synth, style, humanise(t) - 0.07, 0.07,
                                 std::min(note.step + 1, style.highest), level * 0.6);
                    PlayLead(synth, style, humanise(t), seconds, note.step, level);
                }
                t += seconds;
            }
        }
    }
    // Closing note: the tonic, long.
    const double closing = (bars - 1) * bar;
    PlayLead(synth, style, closing, bar * 1.2, std::clamp(5, style.lowest, style.highest), 0.5);

    // Accompaniment: pad, bass and zither figures following the phrase's chords.
    for (int barIndex = 0; barIndex < bars; ++barIndex) {
        const double t = barIndex * bar;
        const bool last = barIndex == bars - 1;
        const int root = last || barIndex == 0 ? 0 : style.chords[(barIndex - 1) % 4];
        const int low = root - 10;  // two octaves below the melody's register
        for (int semitones : {0, 7, 12})
            synth.Pad(t - bar * 0.25, SemitonesAbove(style, low + 5, semitones), bar * (last ? 2.2 : 1.5),
                      style.padLevel);
        synth.Pluck(humanise(t), Frequency(style, low), velocity(0.32), 0.45, 1.4);
        if (!last)
            synth.Pluck(humanise(t + bar / 2), SemitonesAbove(style, low, 7), velocity(0.2), 0.45, 1.2);
        if (last) continue;
        if (style.flowingArpeggio) {
            static const int kFigure[8] = {0, 2, 3, 5, 7, 5, 3, 2};
            for (int i = 1; i < 8; ++i)
                if (i != 4 || dice.Chance(0.5))
                    synth.Pluck(humanise(t + i * eighth), Frequency(style, low + 5 + kFigure[i]),
                                velocity(0.13), 0.6, 1.2);
        } else {
            static const int kFigure[4] = {0, 3, 5, 3};
            for (int i = 1; i < 4; ++i)
                if (dice.Chance(0.7))
                    synth.Pluck(humanise(t + i * 2 * eighth), Frequency(style, low + 5 + kFigure[i]),
                                velocity(0.12), 0.7, 1.4);
        }
    }

    // Percussion: a wood block now and then, or on the off-beats; a small bell at each phrase.
    for (int barIndex = 1; barIndex < bars - 1; ++barIndex) {
        const double t = barIndex * bar;
        switch (style.percussion) {
            case Percussion::None:
                break;
            case Percussion::Sparse:
                if (barIndex % 2 == 1) synth.WoodBlock(t, 720, 0.16);
                if (barIndex % 4 == 0) synth.WoodBlock(t + 6 * eighth, 960, 0.08);
                break;
            case Percussion::Steady:
                synth.WoodBlock(t + 2 * eighth, 880, 0.09);
                synth.WoodBlock(t + 6 * eighth, 880, 0.09);
                if (barIndex % 2 == 0) synth.WoodBlock(t + 7 * eighth, 1180, 0.05);
                break;
        }
        if ((barIndex - 1) % 4 == 0) synth.Bell(t, Frequency(style, 10), 0.06, 1.6);
    }

    synth.Reverb(style.lead == Lead::Flute ? 0.45 : 0.32, 0.82, 0.45);
    if (rendering == Rendering::InMemory) return synth.Finish(style.name, 0.85, 3.0, 0.075);
    return synth.Stream(style.name, 0.85, 3.0, 0.075);
}

}  // namespace verdel::assets
