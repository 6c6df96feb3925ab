// Plays a game by itself, as a player would: it picks a free matching pair and touches both tiles at their
// screen points. The first pair of a game is found by looking over the free tiles; after that the board's
// hint pair (refreshed by every removal) names the next one.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "board/LayoutBoardManager.hpp"
#include "game/TileGameManager.hpp"
#include "platform/Camera.hpp"
#include "platform/Math.hpp"

namespace verdel::app {

class AutoPlayer {
public:
    AutoPlayer(LayoutBoardManager& board, TileGameManager& game, platform::Camera& camera)
        : board_(board), game_(game), camera_(camera) {}

    // The screen point to touch next, or nothing while the board is not in play or no pair is left.
    std::optional<platform::Vec2> NextTouch();
    // True once the board is Completed or Deadlocked.
    bool GameOver() const;
    // "result=Completed|Deadlocked moves=M removed=R remaining=T seconds=S seed=N", with a newline: the
    // deal's seed last, so the same game can be replayed with --seed N.
    std::string ResultLine(std::uint64_t seed) const;

private:
    // A free matching pair, by the hint pair when it is still on the board, else by looking for one.
    bool ChoosePair();
    platform::Vec2 ScreenPointOf(const MahjongPiece& tile) const;

    LayoutBoardManager& board_;
    TileGameManager& game_;
    platform::Camera& camera_;
    platform::Ref<MahjongPiece> first_;
    platform::Ref<MahjongPiece> second_;
};

}  // namespace verdel::app
