// The sound card opened on a thread of its own, through SDL's drivers that need no card: the dummy one
// (a device that pulls the mixer), one that does not exist (no device, SDL's reason), and the disk driver
// writing into a pipe nobody reads, whose opening never ends while nobody reads it.
#include "platform/sdl/SdlAudioOpener.hpp"

#include <SDL.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <future>
#include <optional>
#include <string>
#include <thread>

#include "platform/AudioMixer.hpp"
#include "platform/sdl/SdlAudioDevice.hpp"

namespace verdel::platform {
namespace {

using namespace std::chrono_literals;

// The opening's outcome, waited for up to 20 s (a loaded machine); nothing if it did not end by then.
std::optional<SdlAudioOpener::Outcome> WaitForOutcome(SdlAudioOpener& opener) {
    const auto until = std::chrono::steady_clock::now() + 20s;
    while (std::chrono::steady_clock::now() < until) {
        if (auto outcome = opener.Take()) return outcome;
        std::this_thread::sleep_for(5ms);
    }
    return std::nullopt;
}

TEST(SdlAudioOpener, OpensTheDeviceOnItsThreadAndWakesTheWindow) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    AudioMixer mixer;
    std::promise<void> woke;
    SdlAudioOpener opener(mixer, [&woke] { woke.set_value(); });
    const std::optional<SdlAudioOpener::Outcome> outcome = WaitForOutcome(opener);
    ASSERT_TRUE(outcome) << "the dummy driver's opening did not end within 20 s";
    ASSERT_NE(outcome->device, 0u) << outcome->reason;
    EXPECT_EQ(woke.get_future().wait_for(0s), std::future_status::ready) << "the window was not woken";
    EXPECT_FALSE(opener.Take()) << "the outcome is taken once";
    EXPECT_FALSE(mixer.DeviceDriven()) << "the device is paused until the window starts it";
    {
        const auto device = SdlAudioDevice::Start(mixer, outcome->device);
        EXPECT_TRUE(mixer.DeviceDriven());
    }
    EXPECT_FALSE(mixer.DeviceDriven()) << "closing the device hands the mixer back to the frames";
}

TEST(SdlAudioOpener, SaysWhyThereIsNoDevice) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    AudioMixer mixer;
    SdlAudioOpener opener(mixer, nullptr);
    const std::optional<SdlAudioOpener::Outcome> outcome = WaitForOutcome(opener);
    ASSERT_TRUE(outcome) << "the opening did not end within 20 s";
    EXPECT_EQ(outcome->device, 0u);
    EXPECT_FALSE(outcome->reason.empty());
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "SDL's audio is stopped again";
}

TEST(SdlAudioOpener, AnOpeningThatNeverEndsHoldsUpNobody) {
    const std::string pipe = ::testing::TempDir() + "/never-read-" + std::to_string(getpid());
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", pipe.c_str(), 1);
    AudioMixer mixer;
    auto opener = std::make_unique<SdlAudioOpener>(mixer, nullptr);
    std::this_thread::sleep_for(200ms);
    EXPECT_FALSE(opener->Take()) << "the disk driver opened a pipe nobody reads";
    // Destroying the opener leaves the opening to its thread; bounded, so a wait for it shows as a failure.
    auto destroyed = std::async(std::launch::async, [&opener] { opener.reset(); });
    ASSERT_EQ(destroyed.wait_for(10s), std::future_status::ready) << "the opener waited for the probe";
    // A reader lets the probe end: the opener's thread closes the device nobody took.
    const int reader = open(pipe.c_str(), O_RDONLY);
    ASSERT_GE(reader, 0);
    const auto until = std::chrono::steady_clock::now() + 20s;
    while (SDL_WasInit(SDL_INIT_AUDIO) != 0 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(5ms);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "the device nobody took was not closed";
    close(reader);
    unlink(pipe.c_str());
    unsetenv("SDL_DISKAUDIOFILE");
}

}  // namespace
}  // namespace verdel::platform
