#include "MusicListPlayer.hpp"

#include <string>

#include "platform/Engine.hpp"
#include "platform/SceneObject.hpp"

namespace verdel {

namespace {
constexpr std::string_view kCheckName = "CheckPlay";
}  // namespace

void MusicListPlayer::OnStart() {
    audsrc_ = Owner().Get<platform::AudioSource>();
    currentMode_ = settings_.mode;
    InvokeRepeating(
        std::string(kCheckName), [this] { CheckPlay(); }, settings_.checkPeriod, settings_.checkPeriod);
}

void MusicListPlayer::Stop() {
    currentMode_ = Mode::Idle;
    if (audsrc_) audsrc_->Stop();
    WakeChecks();
}

void MusicListPlayer::WakeChecks() { QuietInvoke(kCheckName, 0); }

void MusicListPlayer::CheckPlay() {
    if (audsrc_ && !GetEngine().GetAudio().Paused() && !audsrc_->IsPlaying() && !IsIdle()) PlayMusicInList();
    // While a piece plays on, every check until its end finds nothing to do: the window need not wake for
    // them. The check still runs on its grid, so the next piece starts at the same check as ever.
    if (audsrc_ && !GetEngine().GetAudio().Paused() && audsrc_->IsPlaying())
        QuietInvoke(kCheckName, audsrc_->SecondsLeft());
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
