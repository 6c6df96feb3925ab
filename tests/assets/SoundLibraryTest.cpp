// The synthesised sounds and music: audible, clear of clipping, of the intended lengths, and the pieces of
// the playlist long and different from each other.
#include "assets/SoundLibrary.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace verdel::assets {
namespace {

const SoundLibrary& Library() {
    static const SoundLibrary library = MakeSoundLibrary();
    return library;
}

struct Levels {
    double peak = 0, rms = 0, mean = 0;
};

Levels Measure(const platform::AudioClip& clip) {
    Levels l;
    for (float s : clip.samples) {
        l.peak = std::max(l.peak, static_cast<double>(std::abs(s)));
        l.rms += static_cast<double>(s) * s;
        l.mean += s;
    }
    if (!clip.samples.empty()) {
        l.rms = std::sqrt(l.rms / clip.samples.size());
        l.mean /= clip.samples.size();
    }
    return l;
}

void ExpectClean(const platform::AudioClip& clip) {
    EXPECT_EQ(clip.sampleRate, 44100) << clip.name;
    EXPECT_EQ(clip.channels, 1) << clip.name;
    const Levels l = Measure(clip);
    EXPECT_LT(l.peak, 0.9) << clip.name;
    EXPECT_GT(l.peak, 0.2) << clip.name;
    EXPECT_GT(l.rms, 0.01) << clip.name;
    EXPECT_LT(std::abs(l.mean), 0.005) << clip.name << " has a DC offset";
    for (float s : clip.samples) ASSERT_TRUE(std::isfinite(s)) << clip.name;
}

TEST(SoundLibrary, EachEffectIsAudibleUnclippedAndAboutItsIntendedLength) {
    const SoundLibrary& s = Library();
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
        ExpectClean(*c.clip);
        EXPECT_GE(c.clip->Seconds(), c.lowest) << c.clip->name;
        EXPECT_LE(c.clip->Seconds(), c.longest) << c.clip->name;
    }
    // Deselecting answers selecting more quietly.
    EXPECT_LT(Measure(*s.deselected).rms, Measure(*s.selected).rms);
}

TEST(SoundLibrary, ThePlaylistHasThreeOrMoreDistinctPiecesOfAMinuteOrMore) {
    const auto& music = Library().music;
    ASSERT_GE(music.size(), 3u);
    for (std::size_t i = 0; i < music.size(); ++i) {
        ASSERT_TRUE(music[i]);
        ExpectClean(*music[i]);
        EXPECT_GE(music[i]->Seconds(), 60.0) << music[i]->name;
        EXPECT_LE(music[i]->Seconds(), 180.0) << music[i]->name;
        // Sound all the way through: no silent stretch of two seconds before the closing fade.
        const std::size_t window = 2 * 44100;
        for (std::size_t start = 0; start + window < music[i]->samples.size() - 5 * 44100; start += window) {
            double energy = 0;
            for (std::size_t k = start; k < start + window; ++k)
                energy += music[i]->samples[k] * music[i]->samples[k];
            EXPECT_GT(std::sqrt(energy / window), 0.01) << music[i]->name << " at " << start / 44100 << " s";
        }
        for (std::size_t j = 0; j < i; ++j) {
            EXPECT_NE(music[i]->name, music[j]->name);
            EXPECT_NE(music[i]->samples, music[j]->samples);
        }
    }
}

TEST(SoundLibrary, TheSameSoundsEveryRunAndNoMusicWhenSkipped) {
    const SoundLibrary again = MakeSoundLibrary(MusicGeneration::Skip);
    EXPECT_TRUE(again.music.empty());
    EXPECT_EQ(again.completed->samples, Library().completed->samples);
    EXPECT_EQ(again.tileLaid->samples, Library().tileLaid->samples);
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
        const auto bytes = static_cast<std::uint32_t>(clip->samples.size() * 2);
        out.write("RIFF", 4), u32(36 + bytes), out.write("WAVEfmt ", 8), u32(16), u16(1), u16(1);
        u32(44100), u32(44100 * 2), u16(2), u16(16), out.write("data", 4), u32(bytes);
        for (float v : clip->samples)
            u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(v * 32767))));
        std::printf("wrote %s (%.2f s)\n", path.c_str(), clip->Seconds());
    }
}

}  // namespace
}  // namespace verdel::assets
