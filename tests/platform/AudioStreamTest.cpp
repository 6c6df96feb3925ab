// Streamed clips: they last their known length on the engine's real time without being rendered when no
// device pulls them, and mixed they give their stream's frames across blocks, resampling and loops.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/AudioMixer.hpp"
#include "platform/AudioSource.hpp"
#include "platform/AudioStreamReader.hpp"
#include "platform/Engine.hpp"

namespace verdel::platform {
namespace {

// Being a power of two, 1/64 adds up without rounding, so a clip of 0.25 s is exactly 16 frames
// and the strict upper bound on its playing time is not blurred by accumulated error.
constexpr double kFrame = 1.0 / 64;

// Channel c of frame i of the test stream: a saw that tells frames (and channels) apart.
float Value(std::size_t frame, int channel) {
    // Frame 250 of channel 1 gives 0.125 + 0.25 = 0.375. The highest value for two channels is
    // 0.4995 + 0.25, which stays below 1 so that clamping in the mixer cannot hide a wrong frame.
    return static_cast<float>(frame % 1000) / 2000.0f + channel * 0.25f;
}

class CountingStream final : public AudioStream {
public:
    explicit CountingStream(int channels) : channels_(channels) {}
    void Read(float* out, std::size_t frames) override {
        // The position carries over from one call to the next, so reads of different sizes join
        // into one sequence. A stream cannot rewind; starting again at frame 0 takes a new stream.
        for (std::size_t i = 0; i < frames; ++i, ++next_)
            for (int c = 0; c < channels_; ++c) *out++ = Value(next_, c);
    }

private:
    int channels_;
    std::size_t next_ = 0;
};

struct StreamedClip {
    StreamedClip(std::size_t frames, int sampleRate, int channels = 1) {
        auto made = std::make_shared<AudioClip>();
        made->name = "streamed";
        made->sampleRate = sampleRate;
        made->channels = channels;
        made->streamedFrames = frames;
        // The lambda holds its own shared pointer to the counter, so the count stays valid for as
        // long as the clip can open streams, and the test reads the same integer through its
        // member.
        made->openStream = [opened = opened, channels] {
            ++*opened;
            return std::make_unique<CountingStream>(channels);
        };
        clip = made;
    }
    std::shared_ptr<int> opened = std::make_shared<int>(0);
    AudioClipPtr clip;
};

TEST(AudioStream, AStreamedClipPlaysForItsLengthWithoutBeingRenderedWhenNothingPullsIt) {
    Engine engine(1);
    AudioSource& source = engine.CreateObject("speaker").Add<AudioSource>();
    const StreamedClip streamed(250, 1000);  // 0.25 s
    EXPECT_DOUBLE_EQ(streamed.clip->Seconds(), 0.25);
    EXPECT_TRUE(streamed.clip->samples.empty());
    engine.Frame(kFrame);
    source.SetClip(streamed.clip);
    source.Play();
    const double started = engine.GetTime().RealTimeSinceStartup();
    while (source.IsPlaying() && engine.GetTime().RealTimeSinceStartup() < 2) engine.Frame(kFrame);
    const double played = engine.GetTime().RealTimeSinceStartup() - started;
    // The loop advances in whole frames, so playing may overrun the clip's length, but by less
    // than one frame.
    EXPECT_GE(played, 0.25);
    EXPECT_LT(played, 0.25 + kFrame);
    EXPECT_EQ(*streamed.opened, 0) << "no device, no rendering";
}

TEST(AudioStream, MixedItGivesItsFramesAcrossBlocksResamplingAndLoops) {
    // The cases cover a mono clip spread over two channels at twice its rate, stereo passed
    // straight through, and stereo folded down to mono.
    const struct {
        int channels, outputChannels, outputRate;
    } cases[] = {{1, 2, 2000}, {2, 2, 1000}, {2, 1, 1000}};
    for (const auto& c : cases) {
        AudioMixer mixer;
        // The extra 7 frames leave the last block partly filled, so the wrap to the start does not
        // fall on a block boundary.
        const std::size_t frames = 3 * AudioStreamReader::BlockFrames + 7;
        const StreamedClip streamed(frames, 1000, c.channels);
        mixer.Play(streamed.clip, 1, true, nullptr, false);
        const int step = c.outputRate / 1000;                            // output frames per clip frame
        const int outputFrames = static_cast<int>(frames + 500) * step;  // wraps around once
        std::vector<float> out(static_cast<std::size_t>(outputFrames * c.outputChannels));
        for (int first = 0; first < outputFrames; first += 700)  // pulls that do not line up with blocks
            mixer.Mix(out.data() + first * c.outputChannels, std::min(700, outputFrames - first),
                      c.outputChannels, c.outputRate);
        for (int i = 0; i < outputFrames; ++i) {
            // At step 2, output frames 0 and 1 both come from clip frame 0. The remainder maps
            // output past the clip's end back to its beginning.
            const std::size_t frame = static_cast<std::size_t>(i / step) % frames;
            for (int channel = 0; channel < c.outputChannels; ++channel) {
                // Folding to mono averages the channels, so frame 0 gives (0 + 0.25) / 2 = 0.125.
                // Otherwise the channel index is capped at the clip's last channel, which sends a
                // mono clip to both outputs.
                const float expected = c.outputChannels == 1 && c.channels == 2
                                           ? (Value(frame, 0) + Value(frame, 1)) / 2
                                           : Value(frame, std::min(channel, c.channels - 1));
                ASSERT_FLOAT_EQ(out[static_cast<std::size_t>(i * c.outputChannels + channel)], expected)
                    << "output frame " << i << " channel " << channel << " of a " << c.channels
                    << "-channel clip";
            }
        }
        EXPECT_EQ(*streamed.opened, 2) << "opened once, and again for the loop";
    }
}

}  // namespace
}  // namespace verdel::platform
