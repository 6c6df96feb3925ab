// The engine's software mixer: the voices that play (a clip, a position, a volume, a loop flag and the
// source they belong to), mixed into an interleaved float buffer. The same in every backend.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "AudioClip.hpp"
#include "AudioStreamReader.hpp"

namespace verdel::platform {

// One entry of the record of started sounds, for tests and the headless backend.
struct PlayedSound {
    std::string clipName;
    double realTime = 0;  // the mixer's clock when the sound started
    bool oneShot = false;
};

// Voices are guarded by a mutex: a desktop backend calls Mix from the audio device's thread, everything else
// runs on the main thread. The history is main-thread only (it is written by Play and read by tests).
// A streamed clip is read inside Mix, under the mutex: its stream makes a block of about 23 ms at a time.
class AudioMixer {
public:
    using VoiceId = std::uint64_t;  // 0 is never a voice
    static constexpr std::size_t HistoryLimit = 256;

    // Starts a voice of `clip` owned by `owner` (nullptr: nobody); returns its id, or 0 for a null clip.
    // A clip without samples is recorded as played but ends at once. A volume below 0 (or not a number)
    // counts as 0.
    VoiceId Play(AudioClipPtr clip, float volume, bool loop, const void* owner, bool oneShot);
    void Stop(VoiceId voice);
    // Stops every voice of `owner`.
    void StopAll(const void* owner);
    bool IsPlaying(VoiceId voice) const;
    // Seconds of sound the voice has left at its pace (infinity while it loops, 0 once it ended).
    double SecondsLeft(VoiceId voice) const;
    // Whether any voice of `owner` still plays.
    bool IsPlayingAny(const void* owner) const;
    void SetVolume(VoiceId voice, float volume);
    void SetLoop(VoiceId voice, bool loop);
    std::size_t VoiceCount() const;

    // Writes `frames` frames of `channels` interleaved samples at `sampleRate` into `out`: the buffer is
    // cleared, every voice added (nearest-sample resampling; a mono clip goes to every channel; a clip with
    // more channels than the output is averaged down to mono output, extra channels are dropped otherwise),
    // and each sample clamped to [-1, 1]. Positions advance; voices that reach their end stop.
    void Mix(float* out, int frames, int channels, int sampleRate);
    // Advances every voice by `seconds` without producing samples (when no device pulls the sound).
    void Advance(double seconds);

    // The global pause (the game's sound switch): while paused nothing advances and Mix writes silence.
    void SetPaused(bool paused);
    bool Paused() const;

    // True when a backend's audio device calls Mix; then the engine's frame does not advance the mixer.
    void SetDeviceDriven(bool deviceDriven) { deviceDriven_ = deviceDriven; }
    bool DeviceDriven() const { return deviceDriven_; }

    // The clock for the history's times (the engine installs its real time).
    void SetClock(std::function<double()> clock) { clock_ = std::move(clock); }
    // The last HistoryLimit sounds started, oldest first.
    const std::vector<PlayedSound>& History() const { return history_; }
    void ClearHistory() { history_.clear(); }

private:
    struct Voice {
        VoiceId id;
        AudioClipPtr clip;
        double position;  // in clip frames
        float volume;
        bool loop;
        const void* owner;
        bool oneShot;
        std::unique_ptr<AudioStreamReader> reader;  // a streamed clip's frames, from its first mix on
    };
    // The samples of the voice's current frame.
    static const float* FrameOf(Voice& voice);
    // Moves a voice `frames` clip frames on; false when it reached its end.
    static bool Step(Voice& voice, double frames);

    mutable std::mutex mutex_;
    std::vector<Voice> voices_;
    VoiceId nextId_ = 1;
    bool paused_ = false;
    bool deviceDriven_ = false;
    std::function<double()> clock_;
    std::vector<PlayedSound> history_;
};

}  // namespace verdel::platform
