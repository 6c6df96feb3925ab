#include "TileGameManager.hpp"

#include <cmath>
#include <cstdio>
#include <string>

#include "platform/Camera.hpp"
#include "platform/Engine.hpp"
#include "platform/NumberFormat.hpp"
#include "platform/Physics.hpp"
#include "ui/CommonUtility.hpp"
#include "ui/UISettings.hpp"

namespace verdel {

using BoardStatus = LayoutBoardManager::BoardStatusValues;
using Status = MahjongPiece::Status;

namespace {

// The local date and time as the score tables keep it: "yyyy/MM/dd HH:mm:ss".
std::string DateTimeText(const platform::LocalDateTime& now) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d/%02d/%02d %02d:%02d:%02d", now.year, now.month, now.day, now.hour,
                  now.minute, now.second);
    return text;
}

}  // namespace

void TileGameManager::OnCreated() {
    if (settings_.menuPaused) return;
    // Touches on the board are taken only while the pause menu is hidden, and the back key opens it: a game
    // screen without one cannot be played as it should, so it is refused rather than half run.
    GetEngine().GetApplication().Report("the game screen has no pause menu; its game controller '" +
                                        Owner().Name() + "' stays switched off");
    SetEnabled(false);
}

void TileGameManager::OnStart() {
    UISettings::CheckAudioSetting(GetEngine(), true);
    Initialize();
}

void TileGameManager::Initialize() {
    audsrc_ = GetComponent<platform::AudioSource>();
    candidateOne_ = nullptr;
    candidateTwo_ = nullptr;
    hintsOne_ = nullptr;
    hintsTwo_ = nullptr;
    numAttempts_ = 0;
    completedShown_ = false;
    deadlockedShown_ = false;
    firstLoaded_ = true;
    if (settings_.txtRemaining) settings_.txtRemaining->SetText("000");
    if (settings_.txtDuration) settings_.txtDuration->SetText("0");
    if (settings_.txtAttempts) settings_.txtAttempts->SetText("0");
    if (settings_.txtPairs) settings_.txtPairs->SetText("0");
    pairsCountedAt_ = 0;
    shown_ = {};
    for (const platform::Ref<platform::Button>* button :
         {&settings_.btnNewGame, &settings_.btnRandomize, &settings_.btnHints, &settings_.btnUndo})
        if (*button) (*button)->SetInteractable(false);
    if (settings_.mnuFailed) settings_.mnuFailed->Show(false);
    if (settings_.mnuScoreBoard) settings_.mnuScoreBoard->Show(false);
    if (settings_.menuPaused) settings_.menuPaused->Show(false);
    CommonUtility::DisableScreenDimming(GetEngine());
    if (settings_.musicPlayer) settings_.musicPlayer->Stop();
}

void TileGameManager::OnFrame() {
    if (GetEngine().GetInput().GetKey(platform::Key::Escape)) {
        ShowPauseMenu();
        return;
    }
    LayoutBoardManager* board = settings_.layoutBoardManager.get();
    if (!board) return;
    if (board->BoardStatus() == BoardStatus::Loaded && firstLoaded_) FirstSightOfLoadedBoard();
    if (settings_.btnHints) settings_.btnHints->SetInteractable(board->BoardStatus() == BoardStatus::Playing);
    if (settings_.btnUndo) settings_.btnUndo->SetInteractable(CanUndo());
    switch (board->BoardStatus()) {
        case BoardStatus::Loaded:
        case BoardStatus::Playing:
            // The pause menu is the one link taken without a test: a controller without it is switched off
            // when it is created.
            if (!settings_.menuPaused->IsShown()) HandleTouch();
            UpdateCounters();
            break;
        case BoardStatus::Completed:
            if (!completedShown_) ReactToCompletion();
            break;
        case BoardStatus::Deadlocked:
            if (!deadlockedShown_) ReactToDeadlock();
            break;
        case BoardStatus::NotLoaded:
            break;
    }
}

void TileGameManager::FirstSightOfLoadedBoard() {
    firstLoaded_ = false;
    // The music comes back with each new board, unless the player had switched it off.
    MusicListPlayer* music = settings_.musicPlayer.get();
    if (music && UISettings::CheckMusicListPlayerSetting(GetEngine()) && !musicPaused_ && music->IsIdle())
        music->SetCurrentMode(MusicListPlayer::Mode::Sequential);
    if (settings_.btnRandomize) settings_.btnRandomize->SetInteractable(true);
}

// The flag is set first so that later frames in Completed do not submit the score again. OnFrame
// calls this only with a board present, so the board is used without a test.
void TileGameManager::ReactToCompletion() {
    completedShown_ = true;
    if (settings_.btnNewGame) settings_.btnNewGame->SetInteractable(true);
    PlayOneShot(settings_.sndCompleted);
    if (settings_.mnuScoreBoard) settings_.mnuScoreBoard->Show(true);
    if (settings_.scoreBoardManager)
        settings_.scoreBoardManager->SubmitNewScores(settings_.levelCode,
                                                     settings_.layoutBoardManager->TimeLapsed(), numAttempts_,
                                                     DateTimeText(GetEngine().GetTime().Now()), true);
}

// Unlike completion, this submits no score, and ReshuffleBoard can take it back by clearing the
// flag and hiding the menu.
void TileGameManager::ReactToDeadlock() {
    deadlockedShown_ = true;
    if (settings_.btnNewGame) settings_.btnNewGame->SetInteractable(true);
    PlayOneShot(settings_.sndDeadLocked);
    if (settings_.mnuFailed) settings_.mnuFailed->Show(true);
}

void TileGameManager::ReloadLevel() {
    // Must be read before Initialize, which stops the player; read afterwards it would no longer
    // tell whether music was playing.
    if (settings_.musicPlayer) musicPaused_ = settings_.musicPlayer->IsIdle();
    Initialize();
    if (settings_.imgHead) settings_.imgHead->ChooseAndApplyTexture();
    // Comes last: the board destroys its tiles here, and Initialize has by then dropped the
    // selected and hinted ones.
    if (settings_.layoutBoardManager) settings_.layoutBoardManager->Initialize();
}

// Asks without changing anything, under the same status condition that ReshuffleBoard enforces.
bool TileGameManager::CanReshuffle() const {
    const LayoutBoardManager* board = settings_.layoutBoardManager.get();
    return board && board->BoardStatus() == BoardStatus::Deadlocked && board->CanReshuffleFreeAPair();
}

bool TileGameManager::ReshuffleBoard() {
    LayoutBoardManager* board = settings_.layoutBoardManager.get();
    if (!board || board->BoardStatus() != BoardStatus::Deadlocked) return false;
    if (board->ReshuffleRemainingTiles() != LayoutBoardManager::ReshuffleResult::Reshuffled) return false;
    // Every tile is Normal again, so nothing is selected or hinted any more.
    candidateOne_ = nullptr;
    candidateTwo_ = nullptr;
    hintsOne_ = nullptr;
    hintsTwo_ = nullptr;
    ResumeAfterDeadlock();
    return true;
}

void TileGameManager::ResumeAfterDeadlock() {
    LayoutBoardManager* board = settings_.layoutBoardManager.get();
    if (!board || board->BoardStatus() != BoardStatus::Deadlocked) return;
    board->ResumePlaying();
    // The game has not ended after all: the next deadlock gets its own reaction, and a new game is again
    // for when this one ends.
    deadlockedShown_ = false;
    if (settings_.mnuFailed) settings_.mnuFailed->Show(false);
    if (settings_.btnNewGame) settings_.btnNewGame->SetInteractable(false);
}

bool TileGameManager::CanUndo() const {
    const LayoutBoardManager* board = settings_.layoutBoardManager.get();
    if (!board || !settings_.menuPaused || settings_.menuPaused->IsShown() || !Enabled()) return false;
    const BoardStatus status = board->BoardStatus();
    return (status == BoardStatus::Playing || status == BoardStatus::Deadlocked) && board->HasRemovedPairs();
}

bool TileGameManager::Undo() {
    if (!CanUndo()) return false;
    LayoutBoardManager* board = settings_.layoutBoardManager.get();
    ClearSelectionAndHints();
    if (!board->RestoreLastRemovedPair()) return false;
    ResumeAfterDeadlock();
    UpdateCounters();
    return true;
}

void TileGameManager::ClearSelectionAndHints() {
    if (MahjongPiece* selected = candidateOne_.get()) selected->SetStatus(Status::Normal);
    candidateOne_ = nullptr;
    candidateTwo_ = nullptr;
    CleanUpHints();
}

void TileGameManager::ShowPauseMenu() {
    if (settings_.menuPaused) settings_.menuPaused->Show(true);
}

void TileGameManager::QuitGame() {
    // Undoes the dimming lock set in Initialize before the application goes away.
    CommonUtility::FollowSystemScreenDimming(GetEngine());
    GetEngine().GetApplication().Quit();
}

void TileGameManager::HandleTouch() {
    const auto& touches = GetEngine().GetInput().Touches();
    if (touches.empty() || touches.front().phase != platform::TouchPhase::Began) return;
    const platform::Camera* camera = platform::Camera::Main(GetEngine());
    if (!camera) return;
    const auto hit = GetEngine().GetPhysics().Raycast(camera->ScreenPointToRay(touches.front().position));
    if (!hit || !hit->object) return;
    if (MahjongPiece* tile = hit->object->Get<MahjongPiece>()) TouchTile(*tile);
}

bool TileGameManager::TouchTile(MahjongPiece& tile) {
    LayoutBoardManager* board = settings_.layoutBoardManager.get();
    if (!board || !Enabled()) return false;
    const BoardStatus status = board->BoardStatus();
    if (status != BoardStatus::Loaded && status != BoardStatus::Playing) return false;
    if (settings_.menuPaused->IsShown() || !board->IsPieceAccessible(tile)) return false;
    CleanUpHints();
    AddCandidate(&tile);
    if (settings_.btnRandomize) settings_.btnRandomize->SetInteractable(false);
    UpdateCounters();
    return true;
}

void TileGameManager::PlayOneShot(const platform::AudioClipPtr& clip) {
    if (audsrc_ && clip) audsrc_->PlayOneShot(clip);
}

void TileGameManager::AddCandidate(MahjongPiece* candidate) {
    if (!candidate) return;
    LayoutBoardManager* board = settings_.layoutBoardManager.get();
    // The first touch starts play, which also lets OnFrame enable the hints button.
    if (board && board->BoardStatus() == BoardStatus::Loaded) board->SetBoardStatus(BoardStatus::Playing);
    switch (candidate->GetStatus()) {
        case Status::Highlight:
            // The selected tile touched again. (A hint tile is un-highlighted before this step, so only the
            // selected tile can arrive here highlighted.)
            PlayOneShot(settings_.sndDeselect);
            candidate->SetStatus(Status::Normal);
            candidateOne_ = nullptr;
            candidateTwo_ = nullptr;
            break;
        case Status::Normal:
            if (!candidateOne_) {
                PlayOneShot(settings_.sndSelected);
                candidateOne_ = candidate;
                // Counts first picks, not pairs: selecting a tile, deselecting it, selecting it
                // again and then matching it makes two attempts.
                ++numAttempts_;
                candidate->SetStatus(Status::Highlight);
            } else if (!candidateTwo_) {
                candidateTwo_ = candidate;
                candidate->SetStatus(Status::Highlight);
                // Both slots are filled only during this call, since CheckCandidateMatch empties
                // them whatever the result. Completion is checked only after a match, because a
                // mismatch removes nothing.
                if (CheckCandidateMatch()) CheckCompleted();
            }
            break;
        case Status::Inactive:
            break;
    }
}

bool TileGameManager::CheckCandidateMatch() {
    MahjongPiece* one = candidateOne_.get();
    MahjongPiece* two = candidateTwo_.get();
    if (one && two) {
        const bool matched = one->CheckMatching(*two);
        if (onPairCompared) onPairCompared(*one, *two, matched);
        if (matched) {
            PlayOneShot(settings_.sndMatching);
            if (LayoutBoardManager* board = settings_.layoutBoardManager.get()) {
                one->SetStatus(Status::Inactive);
                two->SetStatus(Status::Inactive);
                board->RemoveMatchedPair(one, two);
                if (!board->CheckDeadLock()) board->SetBoardStatus(BoardStatus::Deadlocked);
            }
            candidateOne_ = nullptr;
            candidateTwo_ = nullptr;
            return true;
        }
        PlayOneShot(settings_.sndMismatched);
        one->SetStatus(Status::Normal);
        two->SetStatus(Status::Normal);
    }
    candidateOne_ = nullptr;
    candidateTwo_ = nullptr;
    return false;
}

bool TileGameManager::CheckCompleted() {
    LayoutBoardManager* board = settings_.layoutBoardManager.get();
    if (!board) return false;
    const BoardStatus status = board->BoardStatus();
    // Deadlocked is accepted because removing the last pair leads through it. NotLoaded is left
    // out, as a board with no tiles laid yet also has a count of zero.
    if ((status == BoardStatus::Loaded || status == BoardStatus::Playing ||
         status == BoardStatus::Deadlocked) &&
        board->MahjongPiecesCount() <= 0) {
        board->SetBoardStatus(BoardStatus::Completed);
        return true;
    }
    return false;
}

void TileGameManager::UpdateCounters() {
    LayoutBoardManager* board = settings_.layoutBoardManager.get();
    if (settings_.txtRemaining && board && board->MahjongPiecesCount() != shown_.remaining) {
        shown_.remaining = board->MahjongPiecesCount();
        settings_.txtRemaining->SetText(platform::FormatNumber("{0:D3}", shown_.remaining));
    }
    if (settings_.txtDuration) {
        // Whole seconds, rounded as the label's format rounds (half to even): the text changes with this.
        const double lapsed = board ? board->TimeLapsed() : 0;
        const double seconds = lapsed > 0 ? std::nearbyint(lapsed) : 0;
        if (seconds != shown_.seconds) {
            shown_.seconds = seconds;
            settings_.txtDuration->SetText(lapsed > 0 ? platform::FormatNumber("{0:F0}", lapsed)
                                                      : std::string("0"));
        }
    }
    if (settings_.txtAttempts && numAttempts_ != shown_.attempts) {
        shown_.attempts = numAttempts_;
        settings_.txtAttempts->SetText(platform::FormatNumber("{0:D}", numAttempts_));
    }
    // The free pairs cost a ray cast per tile: counted again only when the board changed.
    if (settings_.txtPairs && board && board->Revision() != pairsCountedAt_) {
        pairsCountedAt_ = board->Revision();
        settings_.txtPairs->SetText(platform::FormatNumber("{0:D}", board->FreePairsCount()));
    }
}

// Highlights nothing unless both tiles of the pair exist, so a single tile is never shown as a
// hint.
void TileGameManager::ShowHints() {
    LayoutBoardManager* board = settings_.layoutBoardManager.get();
    if (!board) return;
    hintsOne_ = board->GetHints(LayoutBoardManager::HintsOrder::First);
    hintsTwo_ = board->GetHints(LayoutBoardManager::HintsOrder::Second);
    if (hintsOne_ && hintsTwo_) {
        hintsOne_->SetStatus(Status::Highlight);
        hintsTwo_->SetStatus(Status::Highlight);
    }
    // Started even when there was no pair; the clean-up then finds empty slots and does nothing.
    StartRoutine(DelayedCleanUpHints(settings_.hintsDisplayDuration));
}

// The wait counts real seconds, unlike the tile laying, which uses game time. On waking it clears
// whichever pair the hint slots hold then, which may be none if a touch has already cleared them.
platform::Routine TileGameManager::DelayedCleanUpHints(float delay) {
    co_await platform::WaitRealSeconds{delay};
    CleanUpHints();
}

void TileGameManager::CleanUpHints() {
    // The selected tile stays highlighted even when it is also a hint tile: un-highlighting it would let a
    // second touch compare the tile with itself.
    for (platform::Ref<MahjongPiece>* hint : {&hintsOne_, &hintsTwo_})
        if (MahjongPiece* tile = hint->get(); tile && tile != candidateOne_.get())
            tile->SetStatus(Status::Normal);
    // Emptied so that a later delayed clean-up cannot reset tiles whose hint is already over.
    hintsOne_ = nullptr;
    hintsTwo_ = nullptr;
}

// Deadlocked counts as ended, so the answer can go back to false after a successful reshuffle.
// Without a board it is false.
bool TileGameManager::GameEnded() const {
    const LayoutBoardManager* board = settings_.layoutBoardManager.get();
    return board && (board->BoardStatus() == BoardStatus::Completed ||
                     board->BoardStatus() == BoardStatus::Deadlocked);
}

}  // namespace verdel
