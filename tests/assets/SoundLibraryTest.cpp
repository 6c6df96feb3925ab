// The synthesised sounds and music: audible, clear of clipping, of the intended lengths, and the pieces of
// the playlist long, different from each other, and streamed without a buffer of their own.
#include "assets/SoundLibrary.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <future>
#include <string>

#include "assets/MusicComposer.hpp"

namespace verdel::assets {
namespace {

// The effects alone: composing the music takes seconds in the sanitizer build.
const SoundLibrary& Effects() {
    static const SoundLibrary library = MakeSoundLibrary(MusicGeneration::Skip);
    return library;
}

// The samples of a clip (the first `limit` of them); a streamed one is read in blocks of `block` frames.
std::vector<float> SamplesOf(const platform::AudioClip& clip, std::size_t block = 1000,
                             std::size_t limit = SIZE_MAX) {
    if (!clip.IsStreamed()) return clip.samples;
    std::vector<float> samples(std::min(limit, clip.FrameCount()));
    const std::unique_ptr<platform::AudioStream> stream = clip.openStream();
    for (std::size_t first = 0; first < samples.size(); first += block)
        stream->Read(samples.data() + first, std::min(block, samples.size() - first));
    return samples;
}

struct Levels {
    double peak = 0, rms = 0, mean = 0;
};

Levels Measure(const std::vector<float>& samples) {
    Levels l;
    for (float s : samples) {
        l.peak = std::max(l.peak, static_cast<double>(std::abs(s)));
        l.rms += static_cast<double>(s) * s;
        l.mean += s;
    }
    if (!samples.empty()) {
        l.rms = std::sqrt(l.rms / samples.size());
        l.mean /= samples.size();
    }
    return l;
}

void ExpectClean(const platform::AudioClip& clip, const std::vector<float>& samples) {
    EXPECT_EQ(clip.sampleRate, 44100) << clip.name;
    EXPECT_EQ(clip.channels, 1) << clip.name;
    const Levels l = Measure(samples);
    EXPECT_LT(l.peak, 0.9) << clip.name;
    EXPECT_GT(l.peak, 0.2) << clip.name;
    EXPECT_GT(l.rms, 0.01) << clip.name;
    EXPECT_LT(std::abs(l.mean), 0.005) << clip.name << " has a DC offset";
    for (float s : samples) ASSERT_TRUE(std::isfinite(s)) << clip.name;
}

TEST(SoundLibrary, EachEffectIsAudibleUnclippedAndAboutItsIntendedLength) {
    const SoundLibrary& s = Effects();
    const struct {
        platform::AudioClipPtr clip;
        double lowest, longest;
    } cases[] = {
        {s.tileLaid, 0.025, 0.07},  {s.boardReady, 0.45, 0.8}, {s.selected, 0.04, 0.15},
        {s.deselected, 0.04, 0.15}, {s.matched, 0.25, 0.7},    {s.mismatched, 0.15, 0.45},
        {s.completed, 1.2, 1.8},    {s.deadlocked, 0.9, 1.5},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(c.clip);
        EXPECT_FALSE(c.clip->IsStreamed()) << c.clip->name << ": effects start at once, from memory";
        ExpectClean(*c.clip, c.clip->samples);
        EXPECT_GE(c.clip->Seconds(), c.lowest) << c.clip->name;
        EXPECT_LE(c.clip->Seconds(), c.longest) << c.clip->name;
    }
    // Deselecting answers selecting more quietly.
    EXPECT_LT(Measure(s.deselected->samples).rms, Measure(s.selected->samples).rms);
}

// The pieces are streamed, and a streamed piece plays the very samples it has when rendered into memory,
// however a player cuts it into blocks: every note carries its state from one block into the next. The
// first two pieces between them use every voice; blocks divide neither the level pass's 4096 nor the
// string's 1024, and one-sample blocks play the opening.
TEST(SoundLibrary, ThePlaylistIsThreeOrMoreDistinctStreamedPiecesOfAMinuteOrMore) {
    const std::vector<platform::AudioClipPtr> music = MakeSoundLibrary().music;
    ASSERT_GE(music.size(), 3u);
    // A thread for each piece and each way of rendering it: the sanitizer build renders slowly.
    using Samples = std::vector<float>;
    std::vector<std::future<Samples>> streamed, inMemory;
    std::future<Samples> opening;
    for (std::size_t i = 0; i < music.size(); ++i) {
        ASSERT_TRUE(music[i]);
        const platform::AudioClipPtr piece = music[i];
        const std::size_t block = i == 0 ? 1021 : 4099;
        streamed.push_back(
            std::async(std::launch::async, [piece, block] { return SamplesOf(*piece, block); }));
        if (i < 2)
            inMemory.push_back(std::async(std::launch::async, [i] {
                return MusicComposer::Compose(static_cast<int>(i), MusicComposer::Rendering::InMemory)
                    ->samples;
            }));
        if (i == 0) opening = std::async(std::launch::async, [piece] { return SamplesOf(*piece, 1, 44100); });
    }
    std::vector<Samples> pieces;
    for (std::size_t i = 0; i < music.size(); ++i) {
        const Samples& samples = pieces.emplace_back(streamed[i].get());
        EXPECT_TRUE(music[i]->IsStreamed()) << music[i]->name;
        EXPECT_TRUE(music[i]->samples.empty()) << music[i]->name << " keeps its samples";
        if (i < inMemory.size()) {
            EXPECT_TRUE(samples == inMemory[i].get()) << music[i]->name << " streamed";
        }
        if (i == 0) {
            const Samples start = opening.get();
            EXPECT_TRUE(std::equal(start.begin(), start.end(), samples.begin()))
                << music[i]->name << " one sample at a time";
        }
        ExpectClean(*music[i], samples);
        EXPECT_GE(music[i]->Seconds(), 60.0) << music[i]->name;
        EXPECT_LE(music[i]->Seconds(), 180.0) << music[i]->name;
        // Sound all the way through: no silent stretch of two seconds before the closing fade.
        const std::size_t window = 2 * 44100;
        for (std::size_t start = 0; start + window < samples.size() - 5 * 44100; start += window) {
            double energy = 0;
            for (std::size_t k = start; k < start + window; ++k) energy += samples[k] * samples[k];
            EXPECT_GT(std::sqrt(energy / window), 0.01) << music[i]->name << " at " << start / 44100 << " s";
        }
        for (std::size_t j = 0; j < i; ++j) {
            EXPECT_NE(music[i]->name, music[j]->name);
            EXPECT_NE(samples, pieces[j]);
        }
    }
}

TEST(SoundLibrary, TheSameSoundsEveryRunAndNoMusicWhenSkipped) {
    const SoundLibrary again = MakeSoundLibrary(MusicGeneration::Skip);
    EXPECT_TRUE(again.music.empty());
    EXPECT_EQ(again.completed->samples, Effects().completed->samples);
    EXPECT_EQ(again.tileLaid->samples, Effects().tileLaid->samples);
}

// Not a check: writes every sound as a 16-bit WAV for listening and for `sox FILE -n stat`. Run with
// --gtest_also_run_disabled_tests; VERDEL_SOUND_DIR picks the folder (/tmp).
TEST(SoundLibrary, DISABLED_WriteWavFiles) {
    const char* dir = std::getenv("VERDEL_SOUND_DIR");
    const std::string folder = dir ? dir : "/tmp";
    auto begin = std::chrono::steady_clock::now();
    const SoundLibrary s = MakeSoundLibrary();
    auto ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
    std::printf("sounds and music generated in %.1f ms\n", ms);
    std::vector<platform::AudioClipPtr> all = {s.tileLaid, s.boardReady, s.selected,  s.deselected,
                                               s.matched,  s.mismatched, s.completed, s.deadlocked};
    all.insert(all.end(), s.music.begin(), s.music.end());
    for (const auto& clip : all) {
        std::string path = folder + "/" + clip->name + ".wav";
        std::ofstream out(path, std::ios::binary);
        auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
        auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
        const std::vector<float> samples = SamplesOf(*clip);
        const auto bytes = static_cast<std::uint32_t>(samples.size() * 2);
        out.write("RIFF", 4), u32(36 + bytes), out.write("WAVEfmt ", 8), u32(16), u16(1), u16(1);
        u32(44100), u32(44100 * 2), u16(2), u16(16), out.write("data", 4), u32(bytes);
        for (float v : samples)
            u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(v * 32767))));
        std::printf("wrote %s (%.2f s)\n", path.c_str(), clip->Seconds());
    }
}

}  // namespace
}  // namespace verdel::assets
