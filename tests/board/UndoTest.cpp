// Putting removed pairs back (undo) and counting the free pairs, on laid boards and on small boards made from
// a laid flat board. A tile at z = -1 lies over the tile at the same x and y with z = 0 and hides it.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>

#include "BoardFixture.hpp"
#include "platform/Renderer.hpp"

namespace verdel {
namespace {

using Style = LayoutBoardManager::BoardTilingStyle;
using Order = LayoutBoardManager::HintsOrder;
using Type = MahjongPiece::TileType;
using Status = MahjongPiece::Status;

// Everything the player sees of each tile, in list order: where it lies, its face and the picture shown for
// it, its status and the colour shown for it, and whether it is free.
struct Snapshot {
    std::vector<platform::Vec3> positions;
    std::vector<MahjongPiece::Face> faces;
    std::vector<int> pictures;
    std::vector<Status> statuses;
    std::vector<platform::Color> colours;
    std::vector<bool> free;
    friend bool operator==(const Snapshot&, const Snapshot&) = default;
};
Snapshot Take(testing::BoardFixture& scene) {
    Snapshot s;
    for (const MahjongPiece* tile : scene.Tiles()) {
        s.positions.push_back(tile->Owner().LocalPosition());
        s.faces.push_back(tile->GetFace());
        s.pictures.push_back(tile->FaceTextureController()->GetCurrentIndex());
        s.statuses.push_back(tile->GetStatus());
        s.colours.push_back(
            tile->Owner().Find("Base")->Get<platform::Renderer>()->GetMaterial().GetColor("_Color"));
        s.free.push_back(scene.Board().IsPieceAccessible(*tile));
    }
    return s;
}

// The `which`-th free matching pair of Normal tiles (counting around), as the game would take it.
std::pair<MahjongPiece*, MahjongPiece*> FreePair(testing::BoardFixture& scene, std::size_t which) {
    std::vector<std::pair<MahjongPiece*, MahjongPiece*>> pairs;
    std::vector<MahjongPiece*> free;
    for (MahjongPiece* tile : scene.Tiles())
        if (tile->GetStatus() == Status::Normal && scene.Board().IsPieceAccessible(*tile))
            free.push_back(tile);
    for (std::size_t i = 0; i < free.size(); ++i)
        for (std::size_t j = i + 1; j < free.size(); ++j)
            if (free[i]->CheckMatching(*free[j])) pairs.emplace_back(free[i], free[j]);
    if (pairs.empty()) return {nullptr, nullptr};
    return pairs[which % pairs.size()];
}

void TakePair(LayoutBoardManager& board, MahjongPiece* one, MahjongPiece* two) {
    one->SetStatus(Status::Inactive);
    two->SetStatus(Status::Inactive);
    board.RemoveMatchedPair(one, two);
}

// The free pairs as the player counts them, from the layout alone: tiles with none over them, sorted into
// kinds (a season and the flower of its number are one kind), two of a kind to a pair.
int CountFreePairsByKind(testing::BoardFixture& scene) {
    const std::vector<MahjongPiece*> tiles = scene.Tiles();
    std::map<std::pair<int, int>, int> kinds;
    for (const MahjongPiece* tile : tiles) {
        if (tile->GetStatus() == Status::Inactive || testing::HasTileAbove(tiles, *tile)) continue;
        const Type type = tile->GetTileType() == Type::Flower ? Type::Season : tile->GetTileType();
        ++kinds[{static_cast<int>(type), tile->GetTileValueOffset()}];
    }
    int pairs = 0;
    for (const auto& [kind, count] : kinds) pairs += count / 2;
    return pairs;
}

TEST(Undo, PairsComeBackWhereTheyLayWithTheirFacesAndFreedomOneAfterAnotherBackToTheDeal) {
    testing::BoardFixture scene({.style = Style::Pyramid, .interval = 0, .seed = 21});
    ASSERT_TRUE(scene.RunUntilLoaded());
    LayoutBoardManager& board = scene.Board();
    EXPECT_FALSE(board.RestoreLastRemovedPair()) << "nothing removed yet";
    // Eight pairs, taken from all over the list (which frees tiles of the layers below).
    std::vector<Snapshot> before;
    for (std::size_t move = 0; move < 8; ++move) {
        const auto [one, two] = FreePair(scene, move * 5);
        ASSERT_TRUE(one && two) << move;
        before.push_back(Take(scene));
        TakePair(board, one, two);
        scene.Frames(1);
    }
    ASSERT_EQ(board.MahjongPiecesCount(), 144 - 16);
    for (std::size_t move = before.size(); move-- > 0;) {
        ASSERT_TRUE(board.RestoreLastRemovedPair()) << move;
        EXPECT_EQ(Take(scene), before[move]) << "as before move " << move;
        // The deadlock test ran again: the hint is a free matching pair of the board as it is now.
        MahjongPiece* one = board.GetHints(Order::First);
        MahjongPiece* two = board.GetHints(Order::Second);
        ASSERT_TRUE(one && two);
        EXPECT_TRUE(one->CheckMatching(*two));
        EXPECT_TRUE(board.IsPieceAccessible(*one) && board.IsPieceAccessible(*two));
        scene.Frames(1);
        EXPECT_EQ(Take(scene), before[move]) << "the copies' controllers started before the faces were set";
    }
    EXPECT_EQ(board.MahjongPiecesCount(), 144);
    EXPECT_FALSE(board.HasRemovedPairs());
    EXPECT_FALSE(board.RestoreLastRemovedPair());
    EXPECT_EQ(scene.engine.FindRoot("Board")->Find("Tiles")->ChildCount(), 144u) << "no tile left over";
}

TEST(Undo, ANewBoardADealAndAReshuffleForgetTheRemovedPairs) {
    testing::BoardFixture scene({.style = Style::Flat, .interval = 0, .seed = 4});
    ASSERT_TRUE(scene.RunUntilLoaded());
    LayoutBoardManager& board = scene.Board();
    const auto take = [&] {
        const auto [one, two] = FreePair(scene, 0);
        ASSERT_TRUE(one && two);
        TakePair(board, one, two);
        ASSERT_TRUE(board.HasRemovedPairs());
    };
    // A tile removed by other means than a matched pair is nothing to put back.
    board.RemoveMahjongPiece(scene.Tiles().front());
    EXPECT_FALSE(board.HasRemovedPairs());

    take();
    board.RandomizeBoard();  // a re-deal, while the board is still Loaded
    EXPECT_FALSE(board.HasRemovedPairs());
    EXPECT_FALSE(board.RestoreLastRemovedPair());
    EXPECT_EQ(board.MahjongPiecesCount(), 141);

    take();
    ASSERT_EQ(board.ReshuffleRemainingTiles(), LayoutBoardManager::ReshuffleResult::Reshuffled);
    EXPECT_FALSE(board.HasRemovedPairs()) << "undo starts afresh from the reshuffled board";
    EXPECT_EQ(board.MahjongPiecesCount(), 139);

    take();
    board.Initialize();
    EXPECT_FALSE(board.HasRemovedPairs());
    ASSERT_TRUE(scene.RunUntilLoaded());
    EXPECT_FALSE(board.RestoreLastRemovedPair());
    EXPECT_EQ(board.MahjongPiecesCount(), 144);
}

TEST(FreePairs, EachFreeTileCountsInOnePairAtMost) {
    struct Case {
        std::string name;
        std::vector<testing::PlacedTile> tiles;
        int pairs;
        int highlighted = -1, inactive = -1;  // a tile given that status
    };
    const Case cases[] = {
        {"a pair", {{{-3, 0, 0}, Type::Coin, 1}, {{3, 0, 0}, Type::Coin, 1}}, 1},
        {"three of a kind",
         {{{-3, 0, 0}, Type::Coin, 1}, {{0, 0, 0}, Type::Coin, 1}, {{3, 0, 0}, Type::Coin, 1}},
         1},
        {"four of a kind",
         {{{-3, 0, 0}, Type::Coin, 1},
          {{0, 0, 0}, Type::Coin, 1},
          {{3, 0, 0}, Type::Coin, 1},
          {{3, 4, 0}, Type::Coin, 1}},
         2},
        {"the same value of two suits", {{{-3, 0, 0}, Type::Coin, 1}, {{3, 0, 0}, Type::Chain, 1}}, 0},
        {"seasons with the flowers of their numbers",
         {{{-3, 0, 0}, Type::Season, 0},
          {{0, 0, 0}, Type::Flower, 0},
          {{3, 0, 0}, Type::Season, 2},
          {{3, 4, 0}, Type::Flower, 2},
          {{0, 4, 0}, Type::Flower, 3}},
         2},
        {"a partner under another tile",
         {{{-3, 0, 0}, Type::Coin, 1}, {{3, 0, 0}, Type::Coin, 1}, {{3, 0, -1}, Type::Grade, 2}},
         0},
        {"the covering tile's partner beside it",
         {{{-3, 0, 0}, Type::Coin, 1},
          {{3, 0, 0}, Type::Coin, 1},
          {{3, 0, -1}, Type::Grade, 2},
          {{0, 4, 0}, Type::Grade, 2}},
         1},
        {"a selected tile still counts", {{{-3, 0, 0}, Type::Coin, 1}, {{3, 0, 0}, Type::Coin, 1}}, 1, 0},
        {"a tile on its way out does not",
         {{{-3, 0, 0}, Type::Coin, 1}, {{3, 0, 0}, Type::Coin, 1}},
         0,
         -1,
         1},
    };
    for (const Case& c : cases) {
        testing::BoardFixture scene({.style = Style::Flat, .interval = 0, .seed = 2});
        ASSERT_TRUE(scene.RunUntilLoaded());
        const std::vector<MahjongPiece*> tiles = scene.Arrange(c.tiles);
        if (c.highlighted >= 0) tiles[static_cast<std::size_t>(c.highlighted)]->SetStatus(Status::Highlight);
        if (c.inactive >= 0) tiles[static_cast<std::size_t>(c.inactive)]->SetStatus(Status::Inactive);
        EXPECT_EQ(scene.Board().FreePairsCount(), c.pairs) << c.name;
        EXPECT_EQ(CountFreePairsByKind(scene), c.pairs) << c.name << " (the count by kinds agrees)";
    }
}

TEST(FreePairs, AgreesWithACountByKindsFromTheDealToTheLastPair) {
    {
        testing::BoardFixture flat({.style = Style::Flat, .interval = 0, .seed = 8});
        ASSERT_TRUE(flat.RunUntilLoaded());
        EXPECT_EQ(flat.Board().FreePairsCount(), 72) << "every tile of the flat board is free";
    }
    for (const std::uint64_t seed : {3u, 17u, 40u}) {
        testing::BoardFixture scene({.style = Style::Pyramid, .interval = 0, .seed = seed});
        ASSERT_TRUE(scene.RunUntilLoaded());
        for (std::size_t move = 0;; ++move) {
            EXPECT_EQ(scene.Board().FreePairsCount(), CountFreePairsByKind(scene))
                << "seed " << seed << " after " << move << " pairs";
            const auto [one, two] = FreePair(scene, move * 7 + seed);
            if (!one) break;
            TakePair(scene.Board(), one, two);
        }
        // Undone all the way, the count comes back with the pairs.
        while (scene.Board().RestoreLastRemovedPair())
            ASSERT_EQ(scene.Board().FreePairsCount(), CountFreePairsByKind(scene)) << "seed " << seed;
        EXPECT_EQ(scene.Board().MahjongPiecesCount(), 144);
    }
}

}  // namespace
}  // namespace verdel
