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

    // Starts SDL's audio on its own and opens the default device; nullptr with SDL's reason when there is
    // none (no sound server, no card, no driver).
    static std::unique_ptr<SdlAudioDevice> Open(AudioMixer& mixer, std::string& reason);
    ~SdlAudioDevice();
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

private:
    SdlAudioDevice(AudioMixer& mixer, std::uint32_t device) : mixer_(mixer), device_(device) {}
    AudioMixer& mixer_;
    std::uint32_t device_;
};

}  // namespace verdel::platform
