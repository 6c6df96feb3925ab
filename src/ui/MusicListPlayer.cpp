/*
 * A repeating check drives the playlist. CheckPlay leaves things alone while audio is paused, a
 * clip is playing or the mode is Idle; otherwise PlayMusicInList picks an index by the mode and
 * plays that clip.
 */
#include "MusicListPlayer.hpp"

#include "platform/Engine.hpp"
#include "platform/SceneObject.hpp"

namespace verdel {

void MusicListPlayer::OnStart() {
    audsrc_ = Owner().Get<platform::AudioSource>();
    currentMode_ = settings_.mode;
    InvokeRepeating(
        "CheckPlay", [this] { CheckPlay(); }, settings_.checkPeriod, settings_.checkPeriod);
}

void MusicListPlayer::Stop() {
    currentMode_ = Mode::Idle;
    if (audsrc_) audsrc_->Stop();
}

void MusicListPlayer::CheckPlay() {
    if (!audsrc_ || GetEngine().GetAudio().Paused() || audsrc_->IsPlaying() || IsIdle()) return;
    PlayMusicInList();
}

void MusicListPlayer::PlayMusicInList() {
    if (!audsrc_) return;
    platform::AudioSource& source = *audsrc_;
    // Cleared first, so an empty list, Idle or a null entry ends in the Stop below instead of
    // replaying the previous clip.
    source.SetClip(nullptr);
    const int count = static_cast<int>(settings_.musicClips.size());
    if (count >= 1) {
        switch (currentMode_) {
            case Mode::Idle:
                musicIndex_ = -1;
                break;
            case Mode::Sequential:
                // With 3 clips, -1 gives 0 at first and 2 wraps round to 0.
                musicIndex_ = (musicIndex_ + 1) % count;
                break;
            case Mode::Randomized:
                musicIndex_ = GetEngine().GetRandom().Range(0, count);
                break;
        }
        if (musicIndex_ >= 0 && musicIndex_ < count)
            source.SetClip(settings_.musicClips[static_cast<std::size_t>(musicIndex_)]);
    }
    if (!source.Clip()) {
        source.Stop();
        return;
    }
    // A looping clip would keep IsPlaying() true, and the check would never move on.
    source.SetLoop(false);
    source.Play();
}

}  // namespace verdel
