#include "AudioSource.hpp"

#include "Engine.hpp"

namespace verdel::platform {

bool AudioSource::CanPlay() const { return Owner().InScene() && IsActiveAndEnabled(); }

void AudioSource::SetClip(AudioClipPtr clip) {
    if (clip == settings_.clip) return;
    settings_.clip = std::move(clip);
    if (mainVoice_ != 0) {
        GetEngine().GetAudio().Stop(mainVoice_);
        mainVoice_ = 0;
    }
}

void AudioSource::SetLoop(bool loop) {
    settings_.loop = loop;
    if (mainVoice_ != 0) GetEngine().GetAudio().SetLoop(mainVoice_, loop);
}

void AudioSource::SetVolume(float volume) {
    settings_.volume = volume;
    if (mainVoice_ != 0) GetEngine().GetAudio().SetVolume(mainVoice_, volume);
}

void AudioSource::Play() {
    if (!settings_.clip || !CanPlay()) return;
    AudioMixer& mixer = GetEngine().GetAudio();
    if (mainVoice_ != 0) mixer.Stop(mainVoice_);
    mainVoice_ = mixer.Play(settings_.clip, settings_.volume, settings_.loop, this, false);
}

void AudioSource::Stop() {
    // Stopping by owner is what reaches the one-shots.
    GetEngine().GetAudio().StopAll(this);
    mainVoice_ = 0;
}

void AudioSource::PlayOneShot(AudioClipPtr clip, float volume) {
    if (!clip || !CanPlay()) return;
    // The volumes are multiplied once, at the start: a source at 0.5 playing at 0.5 gives a voice
    // at 0.25.
    GetEngine().GetAudio().Play(std::move(clip), settings_.volume * volume, false, this, true);
}

bool AudioSource::IsPlaying() const { return GetEngine().GetAudio().IsPlayingAny(this); }

double AudioSource::SecondsLeft() const {
    return mainVoice_ ? GetEngine().GetAudio().SecondsLeft(mainVoice_) : 0.0;
}

void AudioSource::OnStart() {
    if (settings_.playOnStart) Play();
}

void AudioSource::OnLeaveScene() { Stop(); }

}  // namespace verdel::platform
