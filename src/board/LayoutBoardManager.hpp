// Owns the board: lays out the 144 tiles one after another in a flat grid or a six-layer pyramid, deals
// them at random, removes matched tiles (and puts them back on undo), keeps the board status and the
// elapsed-time clock, and decides which tiles are free, which free pair to hint, how many free pairs there
// are and whether the board is deadlocked.
#pragma once

#include <cstdint>
#include <vector>

#include "board/LockToken.hpp"
#include "board/MahjongPiece.hpp"
#include "platform/AudioClip.hpp"
#include "platform/AudioSource.hpp"
#include "platform/Component.hpp"
#include "platform/Math.hpp"
#include "platform/Ref.hpp"
#include "platform/Routine.hpp"
#include "platform/SceneObject.hpp"

namespace verdel {

class LayoutBoardManager : public platform::ComponentOf<LayoutBoardManager> {
public:
    enum class LevelOfDifficulty : std::int32_t { Easy = 0, Normal = 1, Hard = 2 };
    enum class BoardStatusValues : std::int32_t {
        NotLoaded = 0,
        Loaded = 1,
        Playing = 2,
        Completed = 3,
        Deadlocked = 4
    };
    enum class BoardTilingStyle : std::int32_t { Flat = 0, Pyramid = 1 };
    enum class HintsOrder : std::int32_t { First = 0, Second = 1 };
    enum class ReshuffleResult : std::int32_t {
        Reshuffled = 0,      // the faces were dealt anew and a free matching pair is the hint pair
        NoPairPossible = 1,  // no deal of the faces left frees a pair: nothing was changed
    };

    // Seconds of game time before each tile of a fill: 7.2 s for the 144 tiles.
    static constexpr float kDefaultTileCreateInterval = 0.05f;
    // Deals a reshuffle draws before, should all of them miss, it puts a matching pair of faces on two free
    // tiles itself.
    static constexpr int kMaxReshuffleDeals = 64;
    // How far apart the layers lie, along negative z in the board's space (towards the camera).
    static constexpr float kLayerStep = 1.0f;

    struct Settings {
        platform::Ref<platform::SceneObject> board;   // parent of every tile; without it nothing is laid
        platform::Ref<MahjongPiece> mahjongTempalte;  // the tile copied for every slot
        LevelOfDifficulty difficulty = LevelOfDifficulty::Easy;
        bool autoLoad = false;  // fill and deal whenever the board is initialised
        // Seconds of game time before each tile; 0 or less lays the whole board in one frame.
        float tileCreateInterval = kDefaultTileCreateInterval;
        BoardTilingStyle boardStyle = BoardTilingStyle::Pyramid;
        platform::AudioClipPtr sndLaidPiece;
        platform::AudioClipPtr sndBoardReady;
    };
    LayoutBoardManager() = default;
    explicit LayoutBoardManager(Settings settings) : settings_(std::move(settings)) {}

    // Clears the board (destroying every tile), stops every fill still laying tiles, resets status, clock and
    // hints; with autoLoad lays and deals.
    void Initialize();
    void LoadBoard();
    // Deals new faces to the tiles (at once when Loaded, else when the board is next Loaded) and then finds
    // the deal's hint pair, so a hint is there from the first move on.
    void RandomizeBoard();
    void RemoveMahjongPiece(MahjongPiece* tile);
    // Removes a pair the player matched, as RemoveMahjongPiece does, and remembers it for
    // RestoreLastRemovedPair: each tile's place, face and place in the tile list.
    void RemoveMatchedPair(MahjongPiece* one, MahjongPiece* two);
    // Puts the pair removed last back where it lay, with its faces, Normal and at its places in the tile
    // list, then runs the deadlock test (a new hint pair). False, with nothing changed, when no pair is
    // remembered. A new board, a deal and a reshuffle forget every pair: after a reshuffle the faces lie
    // elsewhere than when the pairs were taken.
    bool RestoreLastRemovedPair();
    bool HasRemovedPairs() const { return !removedPairs_.empty(); }
    // Deals the faces of the tiles left anew over the same tiles, so that a free matching pair exists, sets
    // every tile Normal and makes that pair the hint. Tiles stay where they are and the faces left stay the
    // same faces; only which tile shows which changes. Refused, with nothing changed, when no deal can free a
    // pair (fewer than two free tiles, or no two faces that match). Whether play resumes is the caller's.
    ReshuffleResult ReshuffleRemainingTiles();
    // Whether some deal of the faces left gives two free tiles a matching pair.
    bool CanReshuffleFreeAPair() const;
    // From Deadlocked back to Playing: the clock goes on from the time it stopped at, so the time the board
    // lay stuck is not counted. Nothing in any other status.
    void ResumePlaying();

    // The free-tile rule: the camera sees the tile's pivot, with no collider in front of it.
    bool IsPieceAccessible(const MahjongPiece& tile) const;
    // Looks for a free matching pair of Normal tiles, keeps one at random as the hint pair; false if none.
    bool CheckDeadLock();
    MahjongPiece* GetHints(HintsOrder order);
    // How many matching pairs the player can take now: free tiles in play (Normal, or highlighted as the
    // selection or a hint), each counted in one pair at most. Four free tiles of a kind are two pairs.
    std::int32_t FreePairsCount() const;
    // Goes up whenever tiles are laid, dealt, removed, put back or reshuffled: a counter of what is on the
    // board needs to look again only when it changed.
    std::uint64_t Revision() const { return revision_; }

    LevelOfDifficulty Difficulty() const { return settings_.difficulty; }
    void SetDifficulty(LevelOfDifficulty value) { settings_.difficulty = value; }
    BoardTilingStyle BoardStyle() const { return settings_.boardStyle; }
    void SetBoardStyle(BoardTilingStyle value) { settings_.boardStyle = value; }
    BoardStatusValues BoardStatus() const { return boardStatus_; }
    void SetBoardStatus(BoardStatusValues value) { boardStatus_ = value; }
    std::int32_t MahjongPiecesCount() const { return static_cast<std::int32_t>(mahjongPieceList_.size()); }
    float TimeLapsed() const { return timeLapsed_; }
    void SetTileCreateInterval(float seconds) { settings_.tileCreateInterval = seconds; }

    // The tile list, in the order of laying.
    const std::vector<platform::Ref<MahjongPiece>>& Pieces() const { return mahjongPieceList_; }
    // The slot positions of a tiling style, in laying order, in the board object's own space.
    static std::vector<platform::Vec3> SlotPositions(BoardTilingStyle style);

    void VisitLinks(platform::LinkVisitor& visit) override {
        visit(settings_.board);
        visit(settings_.mahjongTempalte);
        visit(audsrc_);
        visit(mahjongPieceList_);
        visit(matchOne_);
        visit(matchTwo_);
    }

protected:
    void OnStart() override { Initialize(); }
    void OnFrame() override;

private:
    platform::Routine FillBoard(float interval);
    platform::Routine RandomizeTiles();
    void LayTile(platform::Vec3 position);
    // A copy of the tile template at `position` on the board; its appearance controllers start with the
    // engine's next flush of starts.
    MahjongPiece* CopyTemplateAt(platform::Vec3 position);
    void SetHintPair(MahjongPiece* one, MahjongPiece* two);

    Settings settings_;
    platform::Ref<platform::AudioSource> audsrc_;
    std::vector<platform::RoutineHandle> fillRoutines_;  // every fill started and not yet known to be over
    double startTime_ =
        -1;  // real time at which the board became Loaded; negative: the clock has not started
    float timeLapsed_ = 0;
    BoardStatusValues boardStatus_ = BoardStatusValues::NotLoaded;
    std::vector<platform::Ref<MahjongPiece>> mahjongPieceList_;
    // A removed tile as undo needs it back.
    struct RemovedTile {
        platform::Vec3 position;
        MahjongPiece::Face face;
        std::size_t index = 0;  // its place in the tile list before the pair went
    };
    std::vector<std::pair<RemovedTile, RemovedTile>> removedPairs_;  // the last removed pair last
    std::uint64_t revision_ = 0;
    LockToken matchOneToken_;
    platform::Ref<MahjongPiece> matchOne_;
    LockToken matchTwoToken_;
    platform::Ref<MahjongPiece> matchTwo_;
};

}  // namespace verdel
