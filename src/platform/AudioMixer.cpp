#include "AudioMixer.hpp"

#include <algorithm>
#include <limits>

#include <algorithm>
#include <cmath>

namespace verdel::platform {

namespace {

float SafeVolume(float volume) { return volume > 0 ? volume : 0; }  // NaN compares false

}  // namespace

AudioMixer::VoiceId AudioMixer::Play(AudioClipPtr clip, float volume, bool loop, const void* owner,
                                     bool oneShot) {
    if (!clip) return 0;
    // Recorded before the check for an empty clip, so even a sound that gets no voice shows up in
    // the history. It must also come before the clip is moved into its voice, as the name is read
    // from it.
    history_.push_back({clip->name, clock_ ? clock_() : 0.0, oneShot});
    if (history_.size() > HistoryLimit) history_.erase(history_.begin());
    // Step takes a remainder by the clip's length and FrameOf indexes its samples, so a clip
    // without frames must never become a voice.
    if (clip->FrameCount() == 0 || clip->sampleRate <= 0 || clip->channels <= 0) return 0;
    std::lock_guard lock(mutex_);
    const VoiceId id = nextId_++;
    voices_.push_back({id, std::move(clip), 0.0, SafeVolume(volume), loop, owner, oneShot, nullptr});
    return id;
}

void AudioMixer::Stop(VoiceId voice) {
    std::lock_guard lock(mutex_);
    // An id whose voice has already ended matches nothing, and ids are not reused, so a late Stop
    // cannot hit another voice.
    std::erase_if(voices_, [&](const Voice& v) { return v.id == voice; });
}

void AudioMixer::StopAll(const void* owner) {
    std::lock_guard lock(mutex_);
    std::erase_if(voices_, [&](const Voice& v) { return v.owner == owner; });
}

bool AudioMixer::IsPlaying(VoiceId voice) const {
    std::lock_guard lock(mutex_);
    return voice != 0 &&
           std::any_of(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.id == voice; });
}

bool AudioMixer::IsPlayingAny(const void* owner) const {
    std::lock_guard lock(mutex_);
    return std::any_of(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.owner == owner; });
}

void AudioMixer::SetVolume(VoiceId voice, float volume) {
    std::lock_guard lock(mutex_);
    for (Voice& v : voices_)
        if (v.id == voice) v.volume = SafeVolume(volume);
}

void AudioMixer::SetLoop(VoiceId voice, bool loop) {
    std::lock_guard lock(mutex_);
    for (Voice& v : voices_)
        if (v.id == voice) v.loop = loop;
}

double AudioMixer::SecondsLeft(VoiceId voice) const {
    std::lock_guard lock(mutex_);
    for (const Voice& v : voices_) {
        if (v.id != voice) continue;
        if (v.loop) return std::numeric_limits<double>::infinity();
        const double left = static_cast<double>(v.clip->FrameCount()) - v.position;
        return v.clip->sampleRate > 0 ? std::max(0.0, left / v.clip->sampleRate) : 0.0;
    }
    return 0;
}

std::size_t AudioMixer::VoiceCount() const {
    std::lock_guard lock(mutex_);
    return voices_.size();
}

bool AudioMixer::Step(Voice& voice, double frames) {
    const double length = static_cast<double>(voice.clip->FrameCount());
    voice.position += frames;
    if (voice.position < length) return true;
    if (!voice.loop) return false;
    // The remainder keeps the overshoot, so a loop does not drift: with a length of 100, moving
    // from 99.5 by 2 gives 101.5 and then 1.5. It also copes with a step longer than the whole
    // clip.
    voice.position = std::fmod(voice.position, length);
    return true;
}

const float* AudioMixer::FrameOf(Voice& voice) {
    // The fraction is cut off. The index stays inside the clip because a voice whose position
    // reaches the length is wrapped or erased before the next read.
    const auto index = static_cast<std::size_t>(voice.position);
    const AudioClip& clip = *voice.clip;
    if (!clip.IsStreamed()) return &clip.samples[index * static_cast<std::size_t>(clip.channels)];
    // Made on the first mix, so a voice that is only advanced (no device) never runs its stream.
    if (!voice.reader) voice.reader = std::make_unique<AudioStreamReader>(clip);
    return voice.reader->Frame(index);
}

void AudioMixer::Mix(float* out, int frames, int channels, int sampleRate) {
    if (!out || frames <= 0 || channels <= 0) return;
    // Cleared before the rate and pause checks, so those early returns leave silence and not the
    // buffer's old contents.
    std::fill(out, out + static_cast<std::size_t>(frames) * channels, 0.0f);
    if (sampleRate <= 0) return;
    std::lock_guard lock(mutex_);
    if (paused_) return;
    for (auto it = voices_.begin(); it != voices_.end();) {
        Voice& voice = *it;
        const AudioClip& clip = *voice.clip;
        const int clipChannels = clip.channels;
        // Clip frames per output frame: a 22050 Hz clip on a 44100 Hz output steps by 0.5, so each
        // of its frames is heard twice.
        const double step = static_cast<double>(clip.sampleRate) / sampleRate;
        bool alive = true;
        for (int frame = 0; frame < frames && alive; ++frame) {
            const float* source = FrameOf(voice);
            float* target = out + static_cast<std::size_t>(frame) * channels;
            if (clipChannels == 1) {
                for (int c = 0; c < channels; ++c) target[c] += source[0] * voice.volume;
            } else if (channels == 1) {
                float sum = 0;
                for (int c = 0; c < clipChannels; ++c) sum += source[c];
                target[0] += sum / clipChannels * voice.volume;
            } else {
                for (int c = 0; c < std::min(channels, clipChannels); ++c)
                    target[c] += source[c] * voice.volume;
            }
            alive = Step(voice, step);
        }
        it = alive ? it + 1 : voices_.erase(it);
    }
    // Clamped only after all voices are added: 0.8 + 0.7 - 0.6 gives 0.9, whereas clamping along
    // the way would give 0.4.
    for (std::size_t i = 0; i < static_cast<std::size_t>(frames) * channels; ++i)
        out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

void AudioMixer::Advance(double seconds) {
    // Written as a negation so that NaN is turned away along with zero and negative times.
    if (!(seconds > 0)) return;
    std::lock_guard lock(mutex_);
    if (paused_) return;
    std::erase_if(voices_, [&](Voice& v) { return !Step(v, seconds * v.clip->sampleRate); });
}

void AudioMixer::SetPaused(bool paused) {
    std::lock_guard lock(mutex_);
    paused_ = paused;
}

bool AudioMixer::Paused() const {
    std::lock_guard lock(mutex_);
    return paused_;
}

}  // namespace verdel::platform
