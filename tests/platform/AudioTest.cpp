// The mixer and audio sources: voices that end on engine real time, one-shots, mixing, pause, destruction.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/AudioMixer.hpp"
#include "platform/AudioSource.hpp"
#include "platform/Engine.hpp"

namespace verdel::platform {
namespace {

constexpr double kFrame = 1.0 / 64;  // exact in binary, so frame times add up without rounding

// The clip lasts frames / sampleRate seconds, so 100 frames at the default rate are 0.1 s. With
// every sample equal, expected output depends only on volume and on whether the voice is still
// playing.
AudioClipPtr ConstantClip(std::string name, int frames, int sampleRate = 1000, float value = 1) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->sampleRate = sampleRate;
    clip->channels = 1;
    clip->samples.assign(static_cast<std::size_t>(frames), value);
    return clip;
}

class AudioTest : public ::testing::Test {
protected:
    // The engine has to be declared first, because the two references below are initialised from
    // it and refer to objects it holds.
    Engine engine{1};
    AudioSource& source = engine.CreateObject("speaker").Add<AudioSource>();
    AudioMixer& mixer = engine.GetAudio();
};

TEST_F(AudioTest, OneShotPlaysForItsDurationOfRealTime) {
    engine.Frame(kFrame);
    const AudioClipPtr click = ConstantClip("click", 100);  // 0.1 s
    source.PlayOneShot(click);
    const double started = engine.GetTime().RealTimeSinceStartup();
    ASSERT_EQ(mixer.History().size(), 1u);
    EXPECT_EQ(mixer.History()[0].clipName, "click");
    EXPECT_DOUBLE_EQ(mixer.History()[0].realTime, started);
    EXPECT_TRUE(mixer.History()[0].oneShot);

    while (source.IsPlaying() && engine.GetTime().RealTimeSinceStartup() < 1) engine.Frame(kFrame);
    const double played = engine.GetTime().RealTimeSinceStartup() - started;
    // At 64 frames a second, 0.1 s is 6.4 frames, so the voice ends in the seventh frame, at about
    // 0.109 s, inside the one-frame allowance.
    EXPECT_GE(played, 0.1);
    EXPECT_LT(played, 0.1 + kFrame);
    EXPECT_EQ(mixer.VoiceCount(), 0u);
}

TEST_F(AudioTest, SecondOneShotDoesNotCutTheFirst) {
    source.PlayOneShot(ConstantClip("long", 100));  // 0.1 s
    engine.Frame(kFrame);
    source.PlayOneShot(ConstantClip("short", 20));  // 0.02 s
    EXPECT_EQ(mixer.VoiceCount(), 2u);
    engine.Frame(kFrame);
    engine.Frame(kFrame);  // the short one is over, the long one is not
    EXPECT_EQ(mixer.VoiceCount(), 1u);
    EXPECT_TRUE(source.IsPlaying()) << "the source still plays its first one-shot";
    for (int i = 0; i < 3; ++i) engine.Frame(kFrame);  // 6/64 s < 0.1 s
    EXPECT_TRUE(source.IsPlaying());
    // This is the seventh frame since the long one-shot began, which brings it to 7/64 s, about
    // 0.109 s, and so past its end.
    engine.Frame(kFrame);
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioTest, MixesResamplesAndClamps) {
    // Mono at half the output rate: each clip frame fills two output frames on both channels.
    mixer.Play(ConstantClip("tone", 32, 24000), 0.5f, false, nullptr, true);
    // The buffer is filled with 7 to show that the mixer overwrites what it is given. The clip's
    // 32 frames become 64 at the output rate, and the remaining 16 must be written as silence.
    std::vector<float> out(80 * 2, 7.0f);
    mixer.Mix(out.data(), 80, 2, 48000);
    for (int frame = 0; frame < 80; ++frame)
        for (int channel = 0; channel < 2; ++channel)
            EXPECT_FLOAT_EQ(out[frame * 2 + channel], frame < 64 ? 0.5f : 0.0f) << frame << "/" << channel;
    // Mixing past the clip's end is enough to drop the voice; no engine frame has run here.
    EXPECT_EQ(mixer.VoiceCount(), 0u);

    // Two voices at 0.8 add up to 1.6, which the mixer must limit to 1.
    mixer.Play(ConstantClip("a", 100, 48000, 0.8f), 1, false, nullptr, true);
    mixer.Play(ConstantClip("b", 100, 48000, 0.8f), 1, false, nullptr, true);
    mixer.Mix(out.data(), 10, 1, 48000);
    EXPECT_FLOAT_EQ(out[0], 1.0f);
}

TEST_F(AudioTest, PausedMixerIsSilentAndHoldsItsVoices) {
    source.SetClip(ConstantClip("music", 10, 1000));  // 0.01 s
    source.Play();
    mixer.SetPaused(true);
    // Ten frames are about 0.156 s, far beyond the clip's 0.01 s, so the voice survives only if
    // the pause stops its time as well as its sound.
    for (int i = 0; i < 10; ++i) engine.Frame(kFrame);
    std::vector<float> out(8, 7.0f);
    mixer.Mix(out.data(), 4, 2, 1000);
    EXPECT_EQ(out, std::vector<float>(8, 0.0f));
    EXPECT_TRUE(source.IsPlaying()) << "nothing advances while paused";

    mixer.SetPaused(false);
    // The clip has 10 frames at this output rate, so four full frames prove that none were used up
    // during the pause.
    mixer.Mix(out.data(), 4, 2, 1000);
    EXPECT_EQ(out, std::vector<float>(8, 1.0f));
    // One frame is about 0.0156 s, longer than the whole clip, so the voice is over after it.
    engine.Frame(kFrame);
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioTest, DestroyedSourceGoesQuiet) {
    source.SetClip(ConstantClip("loop", 10));
    source.SetLoop(true);
    source.Play();
    source.PlayOneShot(ConstantClip("click", 100));
    AudioSource& other = engine.CreateObject("other").Add<AudioSource>();
    other.PlayOneShot(ConstantClip("other", 100));
    // Five frames are about 0.078 s: beyond the loop's 0.01 s but short of the one-shots' 0.1 s,
    // so all three voices must still be there.
    for (int i = 0; i < 5; ++i) engine.Frame(kFrame);  // the loop outlasts its clip
    EXPECT_EQ(mixer.VoiceCount(), 3u);

    // Destroying the owner ends both the looping clip and the one-shot of this source. The
    // fixture's source reference must not be used after this call.
    engine.DestroyNow(source.Owner());
    EXPECT_EQ(mixer.VoiceCount(), 1u) << "only the other source's voice is left";
    EXPECT_TRUE(other.IsPlaying());
}

}  // namespace
}  // namespace verdel::platform
