// Undo in the play loop, driven as the player drives it: touches at the tiles' screen points through the
// camera, then the controller's Undo (which the HUD's button and keys call).
#include <gtest/gtest.h>

#include <algorithm>

#include "GameFixture.hpp"

namespace verdel {
namespace {

using Style = LayoutBoardManager::BoardTilingStyle;
using BoardStatus = LayoutBoardManager::BoardStatusValues;
using Status = MahjongPiece::Status;

// A tile as the player saw it: where it lay and its face.
struct Seen {
    platform::Vec3 position;
    MahjongPiece::Face face;
    friend bool operator==(const Seen&, const Seen&) = default;
};

struct UndoGame : testing::GameFixture {
    explicit UndoGame(Style style) : GameFixture({.board = {.style = style, .interval = 0, .seed = 13}}) {
        EXPECT_TRUE(RunUntilLoaded());
        Frames(1);
    }
    std::pair<MahjongPiece*, MahjongPiece*> FreePair() {
        std::vector<MahjongPiece*> free;
        for (MahjongPiece* tile : Tiles())
            if (Board().IsPieceAccessible(*tile) && tile->GetStatus() == Status::Normal) free.push_back(tile);
        for (MahjongPiece* a : free)
            for (MahjongPiece* b : free)
                if (a != b && a->CheckMatching(*b)) return {a, b};
        return {nullptr, nullptr};
    }
    // Takes a free matching pair with two touches; returns what the two tiles were.
    std::vector<Seen> TakePair() {
        const auto [one, two] = FreePair();
        EXPECT_TRUE(one && two);
        if (!one || !two) return {};
        std::vector<Seen> seen = {{one->Owner().LocalPosition(), one->GetFace()},
                                  {two->Owner().LocalPosition(), two->GetFace()}};
        Touch(*one);
        Release();
        Touch(*two);
        Release();
        return seen;
    }
    // The tile lying at `seen`'s place with its face, Normal and free; null when there is none.
    MahjongPiece* TileLike(const Seen& seen) {
        for (MahjongPiece* tile : Tiles())
            if (Seen{tile->Owner().LocalPosition(), tile->GetFace()} == seen &&
                tile->GetStatus() == Status::Normal && Board().IsPieceAccessible(*tile))
                return tile;
        return nullptr;
    }
    int Highlighted() {
        const auto tiles = Tiles();
        return static_cast<int>(std::count_if(tiles.begin(), tiles.end(), [](const MahjongPiece* t) {
            return t->GetStatus() == Status::Highlight;
        }));
    }
};

TEST(GameUndo, PutsPairsBackOneAfterAnotherDeselectingFirstWhileMovesAndClockCarryOn) {
    UndoGame game(Style::Pyramid);
    std::vector<std::vector<Seen>> taken;
    for (int i = 0; i < 3; ++i) taken.push_back(game.TakePair());
    ASSERT_EQ(game.Board().MahjongPiecesCount(), 138);
    // A tile selected and the hint on show: the undo leaves neither behind.
    game.Touch(*game.FreePair().first);
    game.Release();
    game.Game().ShowHints();
    ASSERT_EQ(game.Highlighted(), 3);
    const float before = game.Board().TimeLapsed();

    for (int i = 2; i >= 0; --i) {
        ASSERT_TRUE(game.Game().Undo()) << i;
        EXPECT_EQ(game.Game().SelectedTile(), nullptr);
        EXPECT_EQ(game.Highlighted(), 0);
        for (const Seen& tile : taken[static_cast<std::size_t>(i)])
            EXPECT_NE(game.TileLike(tile), nullptr) << "pair " << i << " is back where it lay, free";
        EXPECT_EQ(game.Remaining(), std::to_string(144 - 2 * i)) << "in the same frame";
        EXPECT_EQ(game.Moves(), "4") << "an undo is no free move";
        EXPECT_EQ(game.Board().BoardStatus(), BoardStatus::Playing);
        MahjongPiece* one = game.Board().GetHints(LayoutBoardManager::HintsOrder::First);
        MahjongPiece* two = game.Board().GetHints(LayoutBoardManager::HintsOrder::Second);
        ASSERT_TRUE(one && two) << "a new hint pair";
        EXPECT_TRUE(one->CheckMatching(*two));
        game.Frames(30);
    }
    EXPECT_NEAR(game.Board().TimeLapsed(), before + 1.5f, 0.05) << "the clock ran on";
    EXPECT_FALSE(game.Game().Undo()) << "back at the deal";
    EXPECT_EQ(game.Board().MahjongPiecesCount(), 144);
    // Play goes on from the deal.
    game.TakePair();
    EXPECT_EQ(game.Board().MahjongPiecesCount(), 142);
    EXPECT_EQ(game.Moves(), "5");
}

TEST(GameUndo, AStuckBoardPlaysOnAndALaterDeadlockIsReactedToAgain) {
    UndoGame game(Style::Flat);
    game.Arrange(testing::OnePairThenStuck());
    const std::vector<Seen> pair = game.TakePair();
    ASSERT_EQ(game.Board().BoardStatus(), BoardStatus::Deadlocked);
    ASSERT_TRUE(game.failed->IsShown());
    game.Frames(120);  // two seconds on the failed panel, which the clock does not count
    const float stopped = game.Board().TimeLapsed();

    ASSERT_TRUE(game.Game().Undo());
    EXPECT_EQ(game.Board().BoardStatus(), BoardStatus::Playing);
    EXPECT_FALSE(game.failed->IsShown());
    EXPECT_NE(game.TileLike(pair[0]), nullptr);
    EXPECT_NE(game.TileLike(pair[1]), nullptr);
    EXPECT_EQ(game.Remaining(), "005");
    game.Frames(60);
    EXPECT_FALSE(game.failed->IsShown()) << "the deadlock that was lifted is not reacted to";
    EXPECT_NEAR(game.Board().TimeLapsed(), stopped + 1, 0.05) << "the clock goes on from where it stopped";

    // The same pair taken again: stuck again, and the panel shows again.
    game.TakePair();
    EXPECT_EQ(game.Board().BoardStatus(), BoardStatus::Deadlocked);
    EXPECT_TRUE(game.failed->IsShown());
    EXPECT_EQ(game.Moves(), "2");
    // A reshuffle deals the faces anew: the pairs taken before it are not put back on top of them.
    ASSERT_TRUE(game.Game().ReshuffleBoard());
    EXPECT_FALSE(game.Game().CanUndo());
    EXPECT_FALSE(game.Game().Undo());
    EXPECT_EQ(game.Board().MahjongPiecesCount(), 3);
}

TEST(GameUndo, RefusedOnAClearedBoardUnderThePauseMenuAndForANewBoard) {
    {
        UndoGame game(Style::Flat);
        const auto [a, b] = game.FreePair();
        game.KeepOnly([&](const MahjongPiece& t) { return &t == a || &t == b; });
        game.TakePair();
        ASSERT_EQ(game.Board().BoardStatus(), BoardStatus::Completed);
        EXPECT_FALSE(game.Game().CanUndo());
        EXPECT_FALSE(game.Game().Undo());
        EXPECT_EQ(game.Board().BoardStatus(), BoardStatus::Completed);
        EXPECT_EQ(game.Board().MahjongPiecesCount(), 0);
    }
    {
        UndoGame game(Style::Pyramid);
        game.Frames(40);  // past the delay the start's hide request began
        game.TakePair();
        game.Game().ShowPauseMenu();
        game.Frames(1);
        ASSERT_TRUE(game.pause->IsShown());
        EXPECT_FALSE(game.Game().Undo());
        EXPECT_EQ(game.Board().MahjongPiecesCount(), 142);
        game.Frames(40);
        game.pause->Show(false);
        ASSERT_FALSE(game.pause->IsShown());
        EXPECT_TRUE(game.Game().Undo()) << "once the menu is closed";

        game.TakePair();
        game.Game().ReloadLevel();
        EXPECT_EQ(game.Board().BoardStatus(), BoardStatus::NotLoaded);
        EXPECT_FALSE(game.Game().Undo()) << "not while the board is laid";
        ASSERT_TRUE(game.RunUntilLoaded());
        EXPECT_FALSE(game.Game().Undo()) << "a new game starts with nothing to undo";
        EXPECT_EQ(game.Board().MahjongPiecesCount(), 144);
    }
}

}  // namespace
}  // namespace verdel
