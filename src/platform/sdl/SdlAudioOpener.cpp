#include "platform/sdl/SdlAudioOpener.hpp"

#include <SDL.h>

#include <mutex>
#include <utility>

#include "platform/sdl/SdlAudioDevice.hpp"

namespace verdel::platform {

// What the window's thread and the opener's share; the opener's thread holds it as long as it runs.
struct SdlAudioOpener::Shared {
    std::mutex mutex;
    bool ended = false;
    bool taken = false;
    bool abandoned = false;
    Outcome outcome;
};

namespace {

// The opening on its thread: what it needs, handed over on the heap.
struct Opening {
    std::shared_ptr<SdlAudioOpener::Shared> shared;
    AudioMixer* mixer;
    std::function<void()> finished;
};

}  // namespace

int SdlAudioOpener::Run(void* data) {
    const std::unique_ptr<Opening> opening(static_cast<Opening*>(data));
    Shared& shared = *opening->shared;
    Outcome outcome;
    outcome.device = SdlAudioDevice::OpenPaused(opening->mixer, outcome.reason);
    {
        std::lock_guard lock(shared.mutex);
        if (!shared.abandoned) {
            shared.outcome = std::move(outcome);
            shared.ended = true;
            if (opening->finished) opening->finished();
            return 0;
        }
    }
    // The window went while the probe ran: the device is nobody's.
    if (outcome.device) SdlAudioDevice::ClosePaused(outcome.device);
    return 0;
}

SdlAudioOpener::SdlAudioOpener(AudioMixer& mixer, std::function<void()> finished)
    : shared_(std::make_shared<Shared>()) {
    // An SDL thread: SDL frees what it keeps for the thread (its error text) when the thread ends.
    auto opening = std::make_unique<Opening>(Opening{shared_, &mixer, std::move(finished)});
    SDL_Thread* thread = SDL_CreateThread(&SdlAudioOpener::Run, "verdel-audio-open", opening.get());
    if (!thread) {
        std::lock_guard lock(shared_->mutex);
        shared_->outcome.reason = std::string("cannot start the sound card's opener: ") + SDL_GetError();
        shared_->ended = true;
        return;
    }
    opening.release();  // the thread's now
    SDL_DetachThread(thread);
}

SdlAudioOpener::~SdlAudioOpener() {
    std::optional<Outcome> left;
    {
        std::lock_guard lock(shared_->mutex);
        shared_->abandoned = true;
        if (shared_->ended && !shared_->taken) left = std::move(shared_->outcome);
    }
    if (left && left->device) SdlAudioDevice::ClosePaused(left->device);
}

std::optional<SdlAudioOpener::Outcome> SdlAudioOpener::Take() {
    std::lock_guard lock(shared_->mutex);
    if (!shared_->ended || shared_->taken) return std::nullopt;
    shared_->taken = true;
    return std::move(shared_->outcome);
}

}  // namespace verdel::platform
