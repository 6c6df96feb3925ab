#include "platform/sdl/SdlAudioDevice.hpp"

#include <SDL.h>

#if defined(__linux__)
#include <dlfcn.h>
#endif

#include <cstring>

#include "platform/AudioMixer.hpp"

namespace verdel::platform {

namespace {

void Pull(void* userdata, Uint8* stream, int bytes) {
    const int frames = bytes / static_cast<int>(sizeof(float) * SdlAudioDevice::kChannels);
    static_cast<AudioMixer*>(userdata)->Mix(reinterpret_cast<float*>(stream), frames,
                                            SdlAudioDevice::kChannels, SdlAudioDevice::kSampleRate);
}

#if defined(__linux__)
void Quiet(const char*, int, const char*, int, const char*, ...) {}

// Without a sound card ALSA prints lines of its own diagnostics on stderr while SDL probes it, and SDL then
// reports the failure anyway (in the one line the game prints). ALSA's messages are turned off in the
// library SDL is about to load (dlopen hands both the same copy, which stays loaded for the handler's sake).
void SilenceAlsa() {
    static const bool done = [] {
        void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
        if (!alsa) return true;
        using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
        using SetHandler = int (*)(Handler);
        void* symbol = dlsym(alsa, "snd_lib_error_set_handler");
        if (!symbol) return true;
        SetHandler set = nullptr;
        std::memcpy(&set, &symbol, sizeof set);
        set(&Quiet);
        return true;
    }();
    (void)done;
}
#endif

}  // namespace

std::uint32_t SdlAudioDevice::OpenPaused(AudioMixer* mixer, std::string& reason) {
#if defined(__linux__)
    SilenceAlsa();
#endif
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        reason = SDL_GetError();
        return 0;
    }
    SDL_AudioSpec want{};
    want.freq = kSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = kChannels;
    want.samples = 1024;  // about 23 ms: short enough for clicks to sound at once
    want.callback = Pull;
    want.userdata = mixer;
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts to the card's format itself, so the callback always sees this one.
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device == 0) {
        reason = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    return device;
}

void SdlAudioDevice::ClosePaused(std::uint32_t device) {
    SDL_CloseAudioDevice(device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Start(AudioMixer& mixer, std::uint32_t device) {
    mixer.SetDeviceDriven(true);
    SDL_PauseAudioDevice(device, 0);
    return std::unique_ptr<SdlAudioDevice>(new SdlAudioDevice(mixer, device));
}

SdlAudioDevice::~SdlAudioDevice() {
    SDL_CloseAudioDevice(device_);  // waits for a running callback to finish
    mixer_.SetDeviceDriven(false);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace verdel::platform
