// A sound emitter on a scene object: one main voice (its clip, started by Play) and any number of one-shots
// on top of it, all played through the engine's AudioMixer. Its voices stop when it leaves the scene.
#pragma once

#include "AudioClip.hpp"
#include "AudioMixer.hpp"
#include "Component.hpp"

namespace verdel::platform {

class AudioSource : public ComponentOf<AudioSource> {
public:
    struct Settings {
        AudioClipPtr clip;
        bool loop = false;
        float volume = 1;
        bool playOnStart = false;
    };
    AudioSource() = default;
    explicit AudioSource(Settings settings) : settings_(std::move(settings)) {}
    // A copy has the settings but plays nothing.
    AudioSource(const AudioSource& other) : ComponentOf(other), settings_(other.settings_) {}

    const AudioClipPtr& Clip() const { return settings_.clip; }
    // A different clip stops the main voice; the new one sounds from the next Play().
    void SetClip(AudioClipPtr clip);
    bool Loop() const { return settings_.loop; }
    void SetLoop(bool loop);
    float Volume() const { return settings_.volume; }
    // Applies to the main voice at once and to one-shots started later.
    void SetVolume(float volume);
    bool PlayOnStart() const { return settings_.playOnStart; }
    void SetPlayOnStart(bool playOnStart) { settings_.playOnStart = playOnStart; }

    // (Re)starts the main voice from the clip's beginning. Nothing happens without a clip, or while the
    // source is not active and enabled in the scene (the same holds for PlayOneShot).
    void Play();
    // Stops the main voice and every one-shot of this source.
    void Stop();
    // Plays `clip` at the source's volume times `volume` as an extra voice that interrupts nothing; a null
    // clip does nothing.
    void PlayOneShot(AudioClipPtr clip, float volume = 1);
    // True while the main voice or any one-shot of this source still plays.
    bool IsPlaying() const;
    // Seconds the main voice has left to play (infinity while it loops, 0 when it is not playing).
    double SecondsLeft() const;

protected:
    void OnStart() override;
    void OnLeaveScene() override;

private:
    bool CanPlay() const;

    Settings settings_;
    AudioMixer::VoiceId mainVoice_ = 0;
};

}  // namespace verdel::platform
