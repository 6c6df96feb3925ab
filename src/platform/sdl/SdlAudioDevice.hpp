// The sound card: a float32 stereo 44.1 kHz SDL audio device whose callback pulls the engine's mixer. While
// it is open the mixer is device-driven; closing it (or destroying it) hands the mixer back to the frames.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace verdel::platform {

class AudioMixer;

class SdlAudioDevice {
public:
    static constexpr int kSampleRate = 44100;
    static constexpr int kChannels = 2;

    // Starts SDL's audio and opens the default device, paused, its callback set to pull `mixer` (which it
    // does not touch until the device is started); 0 with SDL's reason when there is none (no sound server,
    // no card, no driver), SDL's audio then stopped again. May take a while where there is no card, and may
    // run on any thread: SdlAudioOpener runs it on one of its own.
    static std::uint32_t OpenPaused(AudioMixer* mixer, std::string& reason);
    // Closes a device OpenPaused opened and stops SDL's audio, for a device that is never started.
    static void ClosePaused(std::uint32_t device);
    // Starts a device OpenPaused opened for this mixer: from now on it pulls the mixer, until destroyed.
    static std::unique_ptr<SdlAudioDevice> Start(AudioMixer& mixer, std::uint32_t device);
    ~SdlAudioDevice();
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

private:
    SdlAudioDevice(AudioMixer& mixer, std::uint32_t device) : mixer_(mixer), device_(device) {}
    AudioMixer& mixer_;
    std::uint32_t device_;
};

}  // namespace verdel::platform
