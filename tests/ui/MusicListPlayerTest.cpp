// The music list player on a real object with an audio source, driven by headless frames: which clips start
// and when, as the mixer ends each clip on real time and the check runs on game time.
#include "ui/MusicListPlayer.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/AudioSource.hpp"
#include "platform/Engine.hpp"
#include "platform/headless/HeadlessBackend.hpp"

namespace verdel {
namespace {

using Mode = MusicListPlayer::Mode;
using platform::AudioClipPtr;

constexpr double kFrame = 1.0 / 64;  // exact in binary, so the clocks land on whole seconds
// Times come from subtracting and summing doubles, so they are compared within this margin, far
// below the length of one frame.
constexpr double kTolerance = 1e-6;

// At 1000 samples a second the sample count is the length in milliseconds: 1.5 s gives 1500
// samples, and anything finer than a millisecond is cut off.
AudioClipPtr Clip(std::string name, double seconds) {
    auto clip = std::make_shared<platform::AudioClip>();
    clip->name = std::move(name);
    clip->sampleRate = 1000;
    clip->samples.assign(static_cast<std::size_t>(seconds * 1000), 0.1f);
    return clip;
}

struct Start {
    std::string clip;
    double at;  // seconds of real time after the player started
    // Equality allows for the tolerance in the time but not in the name, so whole vectors of
    // starts can be compared with EXPECT_EQ; the stream operator below makes a mismatch readable.
    friend bool operator==(const Start& a, const Start& b) {
        return a.clip == b.clip && std::abs(a.at - b.at) < kTolerance;
    }
    friend std::ostream& operator<<(std::ostream& out, const Start& s) {
        return out << s.clip << "@" << s.at;
    }
};

struct MusicScene {
    // The source, when wanted, is added before the player, and one frame is run before startedAt
    // is read. Every time in the tests therefore counts from the player's start and not from the
    // engine's.
    explicit MusicScene(MusicListPlayer::Settings settings, bool withSource = true) : engine(5) {
        platform::SceneObject& object = engine.CreateObject("Music");
        if (withSource) source = &object.Add<platform::AudioSource>();
        player = &object.Add<MusicListPlayer>(std::move(settings));
        backend.RunFrames(engine, 1, kFrame);  // the player starts
        startedAt = engine.GetTime().RealTimeSinceStartup();
    }
    // Seconds of real time since the player started.
    double Now() { return engine.GetTime().RealTimeSinceStartup() - startedAt; }
    // Runs frames until `seconds` have passed since the player started.
    void RunUntil(double seconds) {
        // This caps the loop so that a clock that stands still ends in a failed assertion instead
        // of a hang. From 0 to 7.5 s it allows 480 frames plus 2, the spare ones covering the
        // fraction lost in the cast.
        const int bound = static_cast<int>((seconds - Now()) / kFrame) + 2;
        const bool reached = backend.RunUntil(
            engine, [&] { return Now() >= seconds - kTolerance; }, bound, kFrame);
        ASSERT_TRUE(reached) << "stopped at " << Now() << " s on the way to " << seconds << " s";
    }
    // The audio history keeps clips that have already ended, so this gives every start so far in
    // order, shifted to the player's clock.
    std::vector<Start> Started() {
        std::vector<Start> started;
        for (const auto& sound : engine.GetAudio().History())
            started.push_back({sound.clipName, sound.realTime - startedAt});
        return started;
    }

    platform::Engine engine;
    platform::HeadlessBackend backend;
    // Both pointers refer to components held by the engine's object, so they must not be used
    // after the scene is gone. The source stays null when the scene is built without one.
    platform::AudioSource* source = nullptr;
    MusicListPlayer* player = nullptr;
    double startedAt = 0;
};

TEST(MusicListPlayer, PlaysTheListOneClipAfterAnotherAtTheChecks) {
    const AudioClipPtr a = Clip("a", 1.5), b = Clip("b", 1.5), c = Clip("c", 1.5);
    // The short clips reuse the names \"a\" and \"b\", since starts are compared by name. At 0.5 s
    // they end before the next check, so a gap between starts can only come from missing entries:
    // a at 1, nulls at 2 and 3, b at 4.
    const AudioClipPtr shortA = Clip("a", 0.5), shortB = Clip("b", 0.5);
    const struct {
        const char* name;
        std::vector<AudioClipPtr> clips;
        Mode mode;
        double until;
        std::vector<Start> started;
    } cases[] = {
        // Each clip outlasts one check (the one at 2 s finds a still playing) and is over by the next.
        {"list order, wrapping around",
         {a, b, c},
         Mode::Sequential,
         7.5,
         {{"a", 1}, {"b", 3}, {"c", 5}, {"a", 7}}},
        {"one clip at random, again after each end",
         {a},
         Mode::Randomized,
         5.5,
         {{"a", 1}, {"a", 3}, {"a", 5}}},
        {"missing entries passed over one per check",
         {shortA, nullptr, nullptr, shortB},
         Mode::Sequential,
         5.5,
         {{"a", 1}, {"b", 4}, {"a", 5}}},
        {"idle: never a clip", {a, b, c}, Mode::Idle, 6.5, {}},
        {"an empty list", {}, Mode::Sequential, 3.5, {}},
    };
    // Here c is the case and hides the clip of the same name above. Each case gets its own scene,
    // so neither the place in the list nor the history carries over.
    for (const auto& c : cases) {
        MusicScene scene({.musicClips = c.clips, .mode = c.mode});
        scene.RunUntil(c.until);
        EXPECT_EQ(scene.Started(), c.started) << c.name;
    }
}

TEST(MusicListPlayer, TheChecksWhileAPiecePlaysWakeNobodyAndTheNextPieceStartsAtTheSameCheck) {
    // As a window runs it: it wakes only when the engine asks (or after 5 s at the most). A sound card
    // plays on between frames; here the mixer moves on in the frames, so each wake-up is a frame that
    // brings the mixer up to a moment before the wake and then the frame of the wake itself.
    const AudioClipPtr a = Clip("a", 3.5), b = Clip("b", 3.5);
    MusicScene scene({.musicClips = {a, b}, .mode = Mode::Sequential});
    int wakes = 0;
    while (scene.Now() < 12.5 - kTolerance) {
        const double wait = std::min({scene.engine.SecondsUntilNextWork(), 12.5 - scene.Now(), 5.0});
        if (wait > kFrame) scene.backend.RunFrames(scene.engine, 1, wait - kFrame);
        scene.backend.RunFrames(scene.engine, 1, kFrame);
        ++wakes;
    }
    // The same starts as with a frame every 1/64 s: each piece at the first check after the last one ended.
    EXPECT_EQ(scene.Started(), (std::vector<Start>{{"a", 1}, {"b", 5}, {"a", 9}}));
    // A wake-up at each start and the one each asks for after it, and the last; none for the checks at 2,
    // 3, 4, 6, 7, 8, 10, 11 and 12 s while a piece plays.
    EXPECT_LE(wakes, 8);
}

TEST(MusicListPlayer, StopSilencesAtOnceAndTheListGoesOnFromTheNextClip) {
    // The clips last 5 s, so the one started at 1 would run to 6: silence at 1.5 can only be the
    // work of Stop, and the next start at 4 needs the first clip to be really over.
    MusicScene scene({.musicClips = {Clip("a", 5), Clip("b", 5), Clip("c", 5)}, .mode = Mode::Sequential});
    scene.RunUntil(1.5);
    ASSERT_TRUE(scene.source->IsPlaying());
    scene.player->Stop();
    EXPECT_TRUE(scene.player->IsIdle());
    EXPECT_FALSE(scene.source->IsPlaying());
    scene.RunUntil(3.5);
    EXPECT_EQ(scene.Started().size(), 1u) << "stopped music stays off";

    // False selects list order, as the next line confirms. The checks at 2 and 3 passed while
    // idle, so the one at 4 is the first that can start a clip, and it takes b instead of
    // repeating a.
    scene.player->SetPlayMode(false);
    EXPECT_TRUE(scene.player->IsSequential());
    scene.RunUntil(4.5);
    EXPECT_EQ(scene.Started(), (std::vector<Start>{{"a", 1}, {"b", 4}}));
}

TEST(MusicListPlayer, SwitchedOnWhileIdleItStartsWithinOnePeriodAndResetRestoresTheConfiguredMode) {
    // With a period of 0.5 s the checks fall on the half seconds, so a switch made at 2.25 takes
    // effect at 2.5.
    MusicScene scene({.musicClips = {Clip("a", 1), Clip("b", 1)}, .mode = Mode::Idle, .checkPeriod = 0.5f});
    scene.RunUntil(2.25);
    EXPECT_TRUE(scene.Started().empty());
    scene.player->SetPlayMode(false);
    scene.RunUntil(2.75);
    EXPECT_EQ(scene.Started(), (std::vector<Start>{{"a", 2.5}}));

    // The clip from 2.5 is still playing at this point and ends at 3.5. Running on to 6 leaves
    // several checks after that end, each of which would start b if the mode were still
    // sequential.
    scene.player->ResetPlayMode();
    EXPECT_TRUE(scene.player->IsIdle());
    scene.RunUntil(6);
    EXPECT_EQ(scene.Started().size(), 1u) << "back to idle: no clip after the one that played";
    EXPECT_FALSE(scene.source->IsPlaying());
}

TEST(MusicListPlayer, TheGlobalPauseHoldsOffNewClips) {
    MusicScene scene({.musicClips = {Clip("a", 0.5)}, .mode = Mode::Sequential});
    scene.engine.GetAudio().SetPaused(true);
    scene.RunUntil(3.5);
    EXPECT_TRUE(scene.Started().empty());
    // The pause ends between two checks, and the checks missed at 1, 2 and 3 are not made up for:
    // the clip waits for the one at 4.
    scene.engine.GetAudio().SetPaused(false);
    scene.RunUntil(4.5);
    EXPECT_EQ(scene.Started(), (std::vector<Start>{{"a", 4}}));
}

TEST(MusicListPlayer, ATimeScaleOfZeroStopsTheChecks) {
    MusicScene scene({.musicClips = {Clip("a", 0.5)}, .mode = Mode::Sequential});
    // Scene times are real time, which runs on while game time stands still, so RunUntil still
    // reaches 5 s. Only after the scale returns to 1 does the player's first second of game time
    // pass, which puts the start at 6.
    scene.engine.GetTime().SetTimeScale(0);
    scene.RunUntil(5);
    EXPECT_TRUE(scene.Started().empty());
    scene.engine.GetTime().SetTimeScale(1);
    scene.RunUntil(6.5);
    EXPECT_EQ(scene.Started(), (std::vector<Start>{{"a", 6}})) << "the first check, a second of game time in";
}

TEST(MusicListPlayer, WithoutAnAudioSourceNothingPlays) {
    MusicScene scene({.musicClips = {Clip("a", 0.5)}, .mode = Mode::Sequential}, false);
    scene.RunUntil(2.5);
    // The direct call takes the same path without waiting for a check; it too must cope with the
    // missing source and leave the mode as it was.
    scene.player->PlayMusicInList();
    EXPECT_TRUE(scene.Started().empty());
    EXPECT_TRUE(scene.player->IsSequential());
}

}  // namespace
}  // namespace verdel
