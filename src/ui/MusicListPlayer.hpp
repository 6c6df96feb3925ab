// Background music from a playlist, one clip after another in list order or at random, on the audio source
// of its own object. It does not hear a clip end: a check every `checkPeriod` seconds of game time finds the
// source silent and starts the next clip. Its current mode is the music's live on/off state (Idle: off).
#pragma once

#include <vector>

#include "platform/AudioClip.hpp"
#include "platform/AudioSource.hpp"
#include "platform/Component.hpp"
#include "platform/Ref.hpp"

namespace verdel {

class MusicListPlayer : public platform::ComponentOf<MusicListPlayer> {
public:
    enum class Mode { Idle = 0, Sequential = 1, Randomized = 2 };

    struct Settings {
        std::vector<platform::AudioClipPtr> musicClips;  // the playlist; entries may be missing (null)
        Mode mode = Mode::Idle;                          // taken at start and by ResetPlayMode
        float checkPeriod = 1;                           // seconds of game time: first delay and period
    };
    MusicListPlayer() = default;
    explicit MusicListPlayer(Settings settings) : settings_(std::move(settings)) {}

    bool IsIdle() const { return currentMode_ == Mode::Idle; }
    bool IsSequential() const { return currentMode_ == Mode::Sequential; }
    bool IsRandomized() const { return currentMode_ == Mode::Randomized; }
    Mode CurrentMode() const { return currentMode_; }
    // A mode other than Idle lets the next check start the music; none of these starts it at once.
    void SetCurrentMode(Mode mode) {
        currentMode_ = mode;
        WakeChecks();
    }
    void SetPlayMode(bool isRandomized) {
        currentMode_ = isRandomized ? Mode::Randomized : Mode::Sequential;
        WakeChecks();
    }
    void ResetPlayMode() {
        currentMode_ = settings_.mode;
        WakeChecks();
    }
    // Music off: Idle, and the clip that plays stops. The place in the list is kept, so music switched on
    // again in list order goes on with the next clip.
    void Stop();
    // Chooses the next clip by the current mode and plays it once; a missing entry leaves the source
    // silent until the next check chooses again.
    void PlayMusicInList();

    void VisitLinks(platform::LinkVisitor& visit) override { visit(audsrc_); }

protected:
    void OnStart() override;

private:
    void CheckPlay();
    // The checks may find something to do again (the piece stopped, the mode changed): each wakes the
    // window as before until a piece plays.
    void WakeChecks();

    Settings settings_;
    Mode currentMode_ = Mode::Idle;
    platform::Ref<platform::AudioSource> audsrc_;
    int musicIndex_ = -1;  // the clip last chosen; -1 before the first choice
};

}  // namespace verdel
