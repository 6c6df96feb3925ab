// Runs a game on the game screen. Its frame step is the game's main loop: it turns a touch on a free tile
// into a selection, compares two selected tiles and removes a matching pair, counts the moves, marks the
// board completed or deadlocked, keeps the counters and the re-deal and hint buttons up to date, and shows a
// hint pair for a short time on request.
#pragma once

#include <cstdint>

#include "board/LayoutBoardManager.hpp"
#include "board/MahjongPiece.hpp"
#include "platform/AudioClip.hpp"
#include "platform/AudioSource.hpp"
#include "platform/Button.hpp"
#include "platform/Component.hpp"
#include "platform/Ref.hpp"
#include "platform/Routine.hpp"
#include "platform/Text.hpp"

namespace verdel {

class TileGameManager : public platform::ComponentOf<TileGameManager> {
public:
    struct Settings {
        platform::Ref<LayoutBoardManager> layoutBoardManager;
        float hintsDisplayDuration = 1.0f;  // seconds of real time
        platform::AudioClipPtr sndSelected;
        platform::AudioClipPtr sndMatching;
        platform::AudioClipPtr sndMismatched;
        platform::AudioClipPtr sndDeselect;
        platform::Ref<platform::Button>
            btnRandomize;  // re-deal: on from the first loaded frame to the first move
        platform::Ref<platform::Button> btnHints;  // on while playing
        platform::Ref<platform::Text> txtRemaining;
        platform::Ref<platform::Text> txtDuration;
        platform::Ref<platform::Text> txtAttempts;
    };
    TileGameManager() = default;
    explicit TileGameManager(Settings settings) : settings_(std::move(settings)) {}

    // Highlights the current hint pair for hintsDisplayDuration seconds of real time.
    void ShowHints();

    std::int32_t Moves() const { return numAttempts_; }
    MahjongPiece* SelectedTile() const { return candidateOne_.get(); }

    void VisitLinks(platform::LinkVisitor& visit) override {
        visit(settings_.layoutBoardManager);
        visit(settings_.btnRandomize);
        visit(settings_.btnHints);
        visit(settings_.txtRemaining);
        visit(settings_.txtDuration);
        visit(settings_.txtAttempts);
        visit(audsrc_);
        visit(candidateOne_);
        visit(candidateTwo_);
        visit(hintsOne_);
        visit(hintsTwo_);
    }

protected:
    void OnStart() override { Initialize(); }
    void OnFrame() override;

private:
    void Initialize();
    void HandleTouch();
    void UpdateCounters();
    void AddCandidate(MahjongPiece* candidate);
    bool CheckCompleted();
    bool CheckCandidateMatch();
    platform::Routine DelayedCleanUpHints(float delay);
    void CleanUpHints();
    void PlayOneShot(const platform::AudioClipPtr& clip);

    Settings settings_;
    platform::Ref<platform::AudioSource> audsrc_;
    bool firstLoaded_ = true;
    platform::Ref<MahjongPiece> candidateOne_;
    platform::Ref<MahjongPiece> candidateTwo_;
    platform::Ref<MahjongPiece> hintsOne_;
    platform::Ref<MahjongPiece> hintsTwo_;
    std::int32_t numAttempts_ = 0;
};

}  // namespace verdel
