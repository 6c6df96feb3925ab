// Runs a game on the game screen. Its frame step is the game's main loop: it turns a touch on a free tile
// into a selection, compares two selected tiles and removes a matching pair, counts the moves, marks the
// board completed or deadlocked, keeps the counters and the re-deal and hint buttons up to date, and shows a
// hint pair for a short time on request. It reacts once to the end of a game (a sound, the score board with
// the submitted result, or the failed panel, and the new-game button), takes back the last pairs on
// request, carries the music across games, starts new games and quits.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>

#include "board/LayoutBoardManager.hpp"
#include "board/MahjongPiece.hpp"
#include "platform/AudioClip.hpp"
#include "platform/AudioSource.hpp"
#include "platform/Button.hpp"
#include "platform/Component.hpp"
#include "platform/Ref.hpp"
#include "platform/Routine.hpp"
#include "platform/Text.hpp"
#include "presentation/RandomizedTexture.hpp"
#include "scores/ScoreBoardManager.hpp"
#include "ui/MenuBase.hpp"
#include "ui/MenuFailed.hpp"
#include "ui/MenuPaused.hpp"
#include "ui/MusicListPlayer.hpp"

namespace verdel {

class TileGameManager : public platform::ComponentOf<TileGameManager> {
public:
    struct Settings {
        std::int32_t levelCode = 101;  // the level a completed game's result is submitted under
        platform::Ref<LayoutBoardManager> layoutBoardManager{};
        platform::Ref<ScoreBoardManager> scoreBoardManager{};
        float hintsDisplayDuration = 1.0f;           // seconds of real time
        platform::Ref<RandomizedTexture> imgHead{};  // the head picture, changed at each new game
        platform::Ref<MusicListPlayer> musicPlayer{};
        platform::AudioClipPtr sndSelected{};
        platform::AudioClipPtr sndMatching{};
        platform::AudioClipPtr sndMismatched{};
        platform::AudioClipPtr sndDeselect{};
        platform::AudioClipPtr sndCompleted{};
        platform::AudioClipPtr sndDeadLocked{};
        platform::Ref<platform::Button> btnNewGame{};  // on once a game has ended
        platform::Ref<platform::Button>
            btnRandomize{};  // re-deal: on from the first loaded frame to the first move
        platform::Ref<platform::Button> btnHints{};  // on while playing
        platform::Ref<platform::Button> btnUndo{};   // on while a removed pair can be put back
        platform::Ref<platform::Text> txtRemaining{};
        platform::Ref<platform::Text> txtDuration{};
        platform::Ref<platform::Text> txtAttempts{};
        platform::Ref<platform::Text> txtPairs{};  // the free pairs the player can take
        platform::Ref<MenuFailed> mnuFailed{};     // shown on deadlock
        platform::Ref<MenuBase> mnuScoreBoard{};   // shown on completion
        // The pause menu, which a game screen must have: a controller created without one reports it and
        // stays switched off.
        platform::Ref<MenuPaused> menuPaused{};
    };
    TileGameManager() = default;
    explicit TileGameManager(Settings settings) : settings_(std::move(settings)) {}

    // Does what a touch on `tile` does: while the board is Loaded or Playing and the pause menu is hidden, a
    // free tile is selected, deselected or compared with the selected one (and the counters show the
    // result at once). False, with nothing changed, when the tile was not taken. The keyboard selects
    // through here too, so keys and touches keep the same rules.
    bool TouchTile(MahjongPiece& tile);
    // Highlights the current hint pair for hintsDisplayDuration seconds of real time.
    void ShowHints();
    // A new game: the music the player switched off stays off, the head picture changes, the counters reset
    // and a new board is laid.
    void ReloadLevel();
    // Gives the screen's sleep back to the system and quits the application.
    void QuitGame();
    // Asks the pause menu to show (it keeps to its own delay between two requests).
    void ShowPauseMenu();
    // The reward of the rewarded promotion on the failed panel: deals the faces left on a deadlocked board
    // anew so that a free pair exists, and play goes on (the failed panel hides, moves and clock carry on, a
    // later deadlock is reacted to again). False, with nothing changed, when the board is not deadlocked or
    // no deal can free a pair.
    bool ReshuffleBoard();
    // Whether ReshuffleBoard would work now; the failed panel offers the reward only then.
    bool CanReshuffle() const;
    // Puts the pair removed last back where it was, with its faces, and deselects the selected tile. Again
    // and again, back to the deal. A stuck board plays on (the failed panel hides; a later deadlock is
    // reacted to again). Moves and clock carry on: an undo is no free move. False, with nothing changed,
    // while the board is being laid, once it is cleared, under the pause menu, or with nothing to put back
    // (a new game, a re-deal and a reshuffle start with nothing).
    bool Undo();
    // Whether Undo would put a pair back now; the undo button is on only then.
    bool CanUndo() const;
    // The board was cleared or is stuck: the game is over (until a reshuffle lets a stuck one go on).
    bool GameEnded() const;

    std::int32_t Moves() const { return numAttempts_; }
    MahjongPiece* SelectedTile() const { return candidateOne_.get(); }
    // The two tiles of the hint on show (both absent when none is).
    std::pair<MahjongPiece*, MahjongPiece*> HintTiles() const { return {hintsOne_.get(), hintsTwo_.get()}; }

    // Told of every compared pair with both its tiles, before either changes: whether they matched (and
    // are about to leave the board) or not. For the board's look; it must not change the game.
    std::function<void(MahjongPiece& one, MahjongPiece& two, bool matched)> onPairCompared;

    void VisitLinks(platform::LinkVisitor& visit) override {
        visit(settings_.layoutBoardManager);
        visit(settings_.scoreBoardManager);
        visit(settings_.imgHead);
        visit(settings_.musicPlayer);
        visit(settings_.btnNewGame);
        visit(settings_.btnRandomize);
        visit(settings_.btnHints);
        visit(settings_.btnUndo);
        visit(settings_.txtRemaining);
        visit(settings_.txtDuration);
        visit(settings_.txtAttempts);
        visit(settings_.txtPairs);
        visit(settings_.mnuFailed);
        visit(settings_.mnuScoreBoard);
        visit(settings_.menuPaused);
        visit(audsrc_);
        visit(candidateOne_);
        visit(candidateTwo_);
        visit(hintsOne_);
        visit(hintsTwo_);
    }

protected:
    void OnCreated() override;
    void OnStart() override;
    void OnFrame() override;

private:
    void Initialize();
    void FirstSightOfLoadedBoard();
    void ReactToCompletion();
    void ReactToDeadlock();
    void ResumeAfterDeadlock();
    void ClearSelectionAndHints();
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
    bool musicPaused_ = false;  // the music was off when the player started a new game: it stays off
    bool firstLoaded_ = true;
    platform::Ref<MahjongPiece> candidateOne_;
    platform::Ref<MahjongPiece> candidateTwo_;
    platform::Ref<MahjongPiece> hintsOne_;
    platform::Ref<MahjongPiece> hintsTwo_;
    std::int32_t numAttempts_ = 0;
    std::uint64_t pairsCountedAt_ = 0;  // the board's revision the pairs counter shows; 0: none yet
    // What the other counters show: written again only when it changes (they are looked at every frame).
    struct CountersShown {
        int remaining = -1;
        double seconds = -1;  // the clock as its label rounds it; -1: none yet
        std::int32_t attempts = -1;
    };
    CountersShown shown_;
    bool completedShown_ = false;
    bool deadlockedShown_ = false;
};

}  // namespace verdel
