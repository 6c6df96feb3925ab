// Reshuffling the tiles left on a stuck board: small boards built from a laid flat board, seen through its
// camera. A tile at z = -1 lies over the tile at the same x and y with z = 0 and hides it.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "BoardFixture.hpp"

namespace verdel {
namespace {

using Style = LayoutBoardManager::BoardTilingStyle;
using Result = LayoutBoardManager::ReshuffleResult;
using Order = LayoutBoardManager::HintsOrder;
using Type = MahjongPiece::TileType;
using Status = MahjongPiece::Status;
using Face = MahjongPiece::Face;

// Checks that a reshuffle deals the same faces over the same places, and only when some deal can
// free a pair. Each case loads a flat scene, replaces its tiles with a small list, sets a
// highlight if it wants one and takes a snapshot, in that order; later snapshots are compared with
// that one. After a successful reshuffle the statuses are Normal and the hints name a free pair,
// while after a refusal nothing may have changed.
struct StuckBoard {
    std::string name;
    std::vector<testing::PlacedTile> tiles;
    int highlighted = -1;  // a tile left highlighted, which the deadlock test passes over
};

// Each tile with its place and face, in list order.
struct Snapshot {
    std::vector<platform::Vec3> positions;
    std::vector<Face> faces;
    std::vector<Status> statuses;
    friend bool operator==(const Snapshot&, const Snapshot&) = default;
};
// Copies values rather than tile pointers, so an earlier snapshot keeps the old state when the
// tiles change. Entry i of each list is the same tile, and comparing snapshots relies on Tiles()
// keeping its order.
Snapshot Take(testing::BoardFixture& scene) {
    Snapshot snapshot;
    for (const MahjongPiece* tile : scene.Tiles()) {
        snapshot.positions.push_back(tile->Owner().LocalPosition());
        snapshot.faces.push_back(tile->GetFace());
        snapshot.statuses.push_back(tile->GetStatus());
    }
    return snapshot;
}

// Two tall stacks with only their tops free, one matching pair among thirty faces that otherwise match
// nothing: a random deal frees the pair about once in 435 draws, so the bounded draws nearly always miss.
std::vector<testing::PlacedTile> TwoTallStacksWithOnePair() {
    std::vector<testing::PlacedTile> tiles;
    const std::pair<Type, int> classes[] = {
        {Type::TenThousand, 9}, {Type::Chain, 9}, {Type::Coin, 9}, {Type::Grade, 7}, {Type::Season, 4}};
    // The limit of 29 is reached at Grade 1 (9 + 9 + 9 + 2), so no season gets in and the faces so
    // far all differ.
    for (const auto& [type, count] : classes)
        for (int value = 0; value < count && tiles.size() < 29; ++value) tiles.push_back({{}, type, value});
    tiles.push_back({{}, Type::Coin, 0});  // the one pair: Coin 0 twice
    // Even indices go left and odd ones right, fifteen to a stack, later tiles on top. The second
    // Coin 0, index 29, tops the right stack at z = -14; the first, index 18, lies in the left one
    // at z = -9 under five tiles, so the board starts stuck.
    for (std::size_t i = 0; i < tiles.size(); ++i)
        tiles[i].position = {i % 2 ? 3.0f : -3.0f, 0, -static_cast<float>(i / 2)};
    return tiles;
}

TEST(Reshuffle, AStuckBoardIsDealtAnewOverTheSamePlacesWithAFreePairAsTheHint) {
    const StuckBoard boards[] = {
        {"two tiles side by side, one left highlighted",
         {{{-3, 0, 0}, Type::Coin, 1}, {{3, 0, 0}, Type::Coin, 1}},
         1},
        {"a stack of three beside one free tile",
         {{{-3, 0, 0}, Type::Coin, 1},
          {{-3, 0, -1}, Type::Chain, 2},
          {{-3, 0, -2}, Type::Coin, 1},
          {{3, 0, 0}, Type::Chain, 2}}},
        {"two stacks of two, each pair split between them",
         {{{-3, 0, 0}, Type::Coin, 1},
          {{-3, 0, -1}, Type::Chain, 2},
          {{3, 0, 0}, Type::Chain, 2},
          {{3, 0, -1}, Type::Coin, 1}}},
        {"a season and its flower the only pair, the season covered",
         {{{-3, 0, 0}, Type::Season, 2}, {{-3, 0, -1}, Type::Coin, 1}, {{3, 0, 0}, Type::Flower, 2}}},
        {"every face kind: six stacks of two, no two tops matching",
         {{{-4.5f, -4, 0}, Type::TenThousand, 3},
          {{-4.5f, -4, -1}, Type::Chain, 5},
          {{0, -4, 0}, Type::Chain, 5},
          {{0, -4, -1}, Type::Coin, 8},
          {{4.5f, -4, 0}, Type::Coin, 8},
          {{4.5f, -4, -1}, Type::Grade, 0},
          {{-4.5f, 4, 0}, Type::Grade, 0},
          {{-4.5f, 4, -1}, Type::Grade, 6},
          {{0, 4, 0}, Type::Grade, 6},
          {{0, 4, -1}, Type::Season, 3},
          {{4.5f, 4, 0}, Type::Flower, 3},
          {{4.5f, 4, -1}, Type::TenThousand, 3}}},
        {"two tall stacks, one pair among thirty faces", TwoTallStacksWithOnePair()},
    };
    for (const StuckBoard& stuck : boards) {
        SCOPED_TRACE(stuck.name);
        testing::BoardFixture scene({.style = Style::Flat, .interval = 0});
        ASSERT_TRUE(scene.RunUntilLoaded());
        scene.Arrange(stuck.tiles);
        // Both tiles of the first board are free and match; only this highlight makes the board
        // count as stuck.
        if (stuck.highlighted >= 0)
            scene.Tiles()[static_cast<std::size_t>(stuck.highlighted)]->SetStatus(Status::Highlight);
        LayoutBoardManager& board = scene.Board();
        // False is the answer for a stuck board, whatever the name suggests.
        ASSERT_FALSE(board.CheckDeadLock()) << "the board is stuck";
        ASSERT_TRUE(board.CanReshuffleFreeAPair());
        const Snapshot before = Take(scene);
        const std::multiset<Face> faces(before.faces.begin(), before.faces.end());
        std::set<std::vector<Face>> deals;
        // After the first round the board is no longer stuck, yet a reshuffle must still deal. On
        // the tall stacks, ten successes in a row need more than lucky draws.
        for (int reshuffle = 0; reshuffle < 10; ++reshuffle) {
            ASSERT_EQ(board.ReshuffleRemainingTiles(), Result::Reshuffled) << "reshuffle " << reshuffle;
            const Snapshot after = Take(scene);
            EXPECT_EQ(after.positions, before.positions);
            EXPECT_EQ(std::multiset<Face>(after.faces.begin(), after.faces.end()), faces);
            EXPECT_EQ(after.statuses, std::vector<Status>(before.statuses.size(), Status::Normal));
            deals.insert(after.faces);
            MahjongPiece* one = board.GetHints(Order::First);
            MahjongPiece* two = board.GetHints(Order::Second);
            ASSERT_TRUE(one && two && one != two);
            EXPECT_TRUE(one->CheckMatching(*two));
            EXPECT_TRUE(board.IsPieceAccessible(*one) && board.IsPieceAccessible(*two));
        }
        // Smaller boards have too few deals to demand variety: two equal tiles allow one, and the
        // season board two, with season and flower swapped on the free places and the coin
        // underneath.
        if (stuck.tiles.size() > 3) {
            EXPECT_GT(deals.size(), 1u) << "the deals differ";
        }
    }
}

// Freeing a pair takes two free places and two matching faces. A single stack has one free place
// however its faces are ordered, and Coin 1 and Season 1 share a value but do not match.
TEST(Reshuffle, ABoardNoDealCanFreeIsReportedAndLeftAsItWas) {
    const StuckBoard boards[] = {
        {"two tiles in one stack", {{{0, 0, 0}, Type::Coin, 1}, {{0, 0, -1}, Type::Coin, 1}}},
        {"the last four in one stack",
         {{{0, 0, 0}, Type::Coin, 1},
          {{0, 0, -1}, Type::Chain, 2},
          {{0, 0, -2}, Type::Coin, 1},
          {{0, 0, -3}, Type::Chain, 2}}},
        {"two tiles side by side that do not match",
         {{{-3, 0, 0}, Type::Coin, 1}, {{3, 0, 0}, Type::Season, 1}}},
        {"one tile", {{{0, 0, 0}, Type::Grade, 4}}},
        {"an empty board", {}},
    };
    for (const StuckBoard& stuck : boards) {
        SCOPED_TRACE(stuck.name);
        testing::BoardFixture scene({.style = Style::Flat, .interval = 0});
        ASSERT_TRUE(scene.RunUntilLoaded());
        scene.Arrange(stuck.tiles);
        // A successful reshuffle sets statuses to Normal, so a highlighted tile makes a partial
        // change visible. The guard is needed because back() on an empty list is undefined.
        if (!stuck.tiles.empty()) scene.Tiles().back()->SetStatus(Status::Highlight);
        LayoutBoardManager& board = scene.Board();
        const Snapshot before = Take(scene);
        EXPECT_FALSE(board.CanReshuffleFreeAPair());
        EXPECT_EQ(board.ReshuffleRemainingTiles(), Result::NoPairPossible);
        EXPECT_EQ(Take(scene), before) << "faces, places and statuses untouched";
    }
}

}  // namespace
}  // namespace verdel
