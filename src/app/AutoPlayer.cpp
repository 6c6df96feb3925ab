/*
 * Plays the game through its touch input, one touch per NextTouch call. ChoosePair stores a
 * matching pair in first_ and second_; NextTouch offers the first tile, and once the game reports
 * it as selected, the partner. The caller must therefore let the game handle a touch before asking
 * for the next. GameOver and ResultLine read the outcome from the board.
 */
#include "AutoPlayer.hpp"

#include <cstdio>
#include <vector>

namespace verdel::app {

using BoardStatus = LayoutBoardManager::BoardStatusValues;
using Status = MahjongPiece::Status;

platform::Vec2 AutoPlayer::ScreenPointOf(const MahjongPiece& tile) const {
    const platform::Vec3 p = camera_.WorldToScreenPoint(tile.Owner().WorldPosition());
    return {p.x, p.y};
}

// On false, first_ and second_ keep their former values, so they may be used only after a true
// result.
bool AutoPlayer::ChoosePair() {
    MahjongPiece* one = board_.GetHints(LayoutBoardManager::HintsOrder::First);
    MahjongPiece* two = board_.GetHints(LayoutBoardManager::HintsOrder::Second);
    // The status test leaves out a highlighted tile as well as an inactive one; the null test
    // comes first because the hints may be missing.
    const auto usable = [this](const MahjongPiece* tile) {
        return tile && tile->GetStatus() == Status::Normal && board_.IsPieceAccessible(*tile);
    };
    if (usable(one) && usable(two) && one->CheckMatching(*two)) {
        first_ = one;
        second_ = two;
        return true;
    }
    // No usable hint (none kept, or a hint tile is selected): look over the free tiles.
    std::vector<MahjongPiece*> free;
    for (const auto& ref : board_.Pieces())
        if (usable(ref.get())) free.push_back(ref.get());
    // Starting j at i + 1 tries each pair once and never a tile with itself.
    for (std::size_t i = 0; i < free.size(); ++i)
        for (std::size_t j = i + 1; j < free.size(); ++j)
            if (free[i]->CheckMatching(*free[j])) {
                first_ = free[i];
                second_ = free[j];
                return true;
            }
    return false;
}

std::optional<platform::Vec2> AutoPlayer::NextTouch() {
    const BoardStatus status = board_.BoardStatus();
    if (status != BoardStatus::Loaded && status != BoardStatus::Playing) return std::nullopt;
    // A selected tile whose partner is chosen: touch the partner.
    if (MahjongPiece* selected = game_.SelectedTile()) {
        // The partner reference is tested before it is dereferenced; without a partner the
        // selected tile is touched again.
        if (selected == first_.get() && second_) return ScreenPointOf(*second_);
        if (selected == second_.get() && first_) return ScreenPointOf(*first_);
        return ScreenPointOf(*selected);  // someone else's selection: touch it again to deselect
    }
    if (!ChoosePair()) return std::nullopt;
    return ScreenPointOf(*first_);
}

}  // namespace verdel::app

namespace verdel::app {

bool AutoPlayer::GameOver() const {
    return board_.BoardStatus() == BoardStatus::Completed || board_.BoardStatus() == BoardStatus::Deadlocked;
}

std::string AutoPlayer::ResultLine(std::uint64_t seed) const {
    const int remaining = board_.MahjongPiecesCount();
    const char* result = board_.BoardStatus() == BoardStatus::Completed    ? "Completed"
                         : board_.BoardStatus() == BoardStatus::Deadlocked ? "Deadlocked"
                                                                           : "Unfinished";
    char line[192];
    // Removed tiles are counted from a full deal of 144: with 10 remaining, removed=134.
    std::snprintf(line, sizeof line, "result=%s moves=%d removed=%d remaining=%d seconds=%.1f seed=%llu\n",
                  result, game_.Moves(), 144 - remaining, remaining, static_cast<double>(board_.TimeLapsed()),
                  static_cast<unsigned long long>(seed));
    return line;
}

}  // namespace verdel::app
