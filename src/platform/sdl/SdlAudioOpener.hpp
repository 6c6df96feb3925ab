// Opens the sound card on a thread of its own, so that a slow probe (a tenth of a second and more where there
// is no card; for ever where a driver hangs) never holds up the window. The window takes the device once it
// is open and starts it from its own thread; until then the mixer stays frame-driven and the game is silent.
//
// Nothing of SDL's video runs on the opener's thread, and it starts after the video did: no thread of ours
// runs while the video starts (see SdlBackend). The opener's thread, and the threads SDL's audio makes from
// it, inherit the signal mask of the thread that made the opener (SdlBackend::RouteStopSignalsToQuit).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace verdel::platform {

class AudioMixer;

class SdlAudioOpener {
public:
    // What the opening came to: a device, paused, pulling the given mixer once started; or why none.
    struct Outcome {
        std::uint32_t device = 0;
        std::string reason;
    };

    // Starts opening the default device for `mixer` (an address only: the opener never touches it).
    // `finished` is called on the opener's thread when the opening ended, to wake the window.
    SdlAudioOpener(AudioMixer& mixer, std::function<void()> finished);
    // A device opened and never taken is closed. An opening still under way is left to end on its own
    // thread, which closes the device it may still get: the window never waits for a hung driver.
    ~SdlAudioOpener();
    SdlAudioOpener(const SdlAudioOpener&) = delete;
    SdlAudioOpener& operator=(const SdlAudioOpener&) = delete;

    // The outcome once the opening ended (once: later calls return nothing); nothing while it goes on.
    std::optional<Outcome> Take();

    // What the window's thread and the opener's share; the opener's thread holds it as long as it runs.
    struct Shared;

private:
    static int Run(void* opening);
    std::shared_ptr<Shared> shared_;
};

}  // namespace verdel::platform
