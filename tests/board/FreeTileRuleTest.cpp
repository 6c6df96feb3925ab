// The free-tile rule, hints and the deadlock test, on real boards seen through a camera in front of them.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "BoardFixture.hpp"

namespace verdel {
namespace {

using Style = LayoutBoardManager::BoardTilingStyle;
using Type = MahjongPiece::TileType;
using Order = LayoutBoardManager::HintsOrder;

TEST(FreeTileRule, OnThePyramidATileIsFreeExactlyWhenNoTileLiesOverIt) {
    testing::BoardFixture scene({.style = Style::Pyramid, .interval = 0});
    ASSERT_TRUE(scene.RunUntilLoaded());
    const auto tiles = scene.Tiles();
    int free = 0;
    for (const MahjongPiece* tile : tiles) {
        const bool expected = !testing::HasTileAbove(tiles, *tile);
        EXPECT_EQ(scene.Board().IsPieceAccessible(*tile), expected)
            << tile->Owner().LocalPosition().x << "," << tile->Owner().LocalPosition().y << ","
            << tile->Owner().LocalPosition().z;
        free += expected;
    }
    EXPECT_EQ(free, 72 - 42 + 42 - 20 + 20 - 6 + 6 - 2 + 2);  // every layer's uncovered rim, and the top two
    // The tile under the top of the pyramid is freed once the two tiles above it go.
    MahjongPiece* underTop = tiles[tiles.size() - 3];
    ASSERT_EQ(underTop->Owner().LocalPosition(), (platform::Vec3{0.75f, 0, -4}));
    EXPECT_FALSE(scene.Board().IsPieceAccessible(*underTop));
    scene.Board().RemoveMahjongPiece(tiles.back());
    EXPECT_TRUE(scene.Board().IsPieceAccessible(*underTop));
}

TEST(FreeTileRule, EveryTileOfTheFlatBoardIsFreeButOneBeyondReachIsNot) {
    testing::BoardFixture scene({.style = Style::Flat, .interval = 0});
    ASSERT_TRUE(scene.RunUntilLoaded());
    for (const MahjongPiece* tile : scene.Tiles()) EXPECT_TRUE(scene.Board().IsPieceAccessible(*tile));
    // Nothing lies between the camera and this tile, but it is more than 500 units away.
    MahjongPiece& far = scene.engine.Instantiate(*scene.tileTemplate);
    far.Owner().SetWorldPosition({0, 0, 520});
    EXPECT_FALSE(scene.Board().IsPieceAccessible(far));
    // Behind a tile of the board, on the line from the camera: hidden.
    const platform::Vec3 eye = scene.camera->Owner().WorldPosition();
    const platform::Vec3 middle = scene.Tiles()[70]->Owner().WorldPosition();
    far.Owner().SetWorldPosition(eye + (middle - eye) * 3.0f);
    EXPECT_FALSE(scene.Board().IsPieceAccessible(far)) << "behind the board: hidden";
    far.Owner().SetWorldPosition({40, 0, 0});
    EXPECT_TRUE(scene.Board().IsPieceAccessible(far));
}

// A small board built from a laid flat board: the tiles kept are moved to the given slots and faces.
std::vector<MahjongPiece*> SmallBoard(testing::BoardFixture& scene,
                                      const std::vector<testing::PlacedTile>& placed) {
    EXPECT_TRUE(scene.RunUntilLoaded());
    return scene.Arrange(placed);
}

TEST(DeadlockTest, ExactlyOneFreeMatchingPairBecomesTheHint) {
    testing::BoardFixture scene({.style = Style::Flat, .interval = 0});
    auto tiles = SmallBoard(scene, {{{-3, 0, 0}, Type::Coin, 1},
                                    {{0, 0, 0}, Type::Chain, 2},
                                    {{3, 0, 0}, Type::Coin, 1},
                                    {{0, 4, 0}, Type::Coin, 3}});
    ASSERT_TRUE(scene.Board().CheckDeadLock());
    const std::set<MahjongPiece*> hint{scene.Board().GetHints(Order::First),
                                       scene.Board().GetHints(Order::Second)};
    EXPECT_EQ(hint, (std::set<MahjongPiece*>{tiles[0], tiles[2]}));
    EXPECT_EQ(scene.Board().GetHints(static_cast<Order>(2)), nullptr);
    // A hint tile that leaves the board counts as absent.
    scene.Board().RemoveMahjongPiece(tiles[0]);
    EXPECT_FALSE(scene.Board().GetHints(Order::First) == tiles[0]);
}

TEST(DeadlockTest, PairsThatAreEachHalfCoveredGiveNoHint) {
    testing::BoardFixture scene({.style = Style::Flat, .interval = 0});
    // Coin 1 lies under a Chain 2 and the other Chain 2 under the other Coin 1.
    SmallBoard(scene, {{{-3, 0, 0}, Type::Coin, 1},
                       {{-3, 0, -1}, Type::Chain, 2},
                       {{3, 0, 0}, Type::Chain, 2},
                       {{3, 0, -1}, Type::Coin, 1}});
    EXPECT_FALSE(scene.Board().CheckDeadLock());
    EXPECT_EQ(scene.Board().GetHints(Order::First), nullptr);
    EXPECT_EQ(scene.Board().GetHints(Order::Second), nullptr);
}

TEST(DeadlockTest, AHighlightedTileIsNoCandidate) {
    testing::BoardFixture scene({.style = Style::Flat, .interval = 0});
    auto tiles = SmallBoard(scene, {{{-3, 0, 0}, Type::Season, 1}, {{3, 0, 0}, Type::Flower, 1}});
    EXPECT_TRUE(scene.Board().CheckDeadLock());
    tiles[0]->SetStatus(MahjongPiece::Status::Highlight);
    EXPECT_FALSE(scene.Board().CheckDeadLock());
    scene.KeepOnly([](const MahjongPiece&) { return false; });
    EXPECT_FALSE(scene.Board().CheckDeadLock()) << "an empty board";
}

TEST(DeadlockTest, ConsecutiveTestsPickDifferentPairs) {
    testing::BoardFixture scene({.style = Style::Flat, .interval = 0});
    ASSERT_TRUE(scene.RunUntilLoaded());
    std::set<std::pair<MahjongPiece*, MahjongPiece*>> pairs;
    for (int i = 0; i < 10; ++i) {
        ASSERT_TRUE(scene.Board().CheckDeadLock());
        MahjongPiece* one = scene.Board().GetHints(Order::First);
        MahjongPiece* two = scene.Board().GetHints(Order::Second);
        ASSERT_TRUE(one && two && one != two && one->CheckMatching(*two));
        pairs.insert({one, two});
    }
    EXPECT_GT(pairs.size(), 1u);
}

}  // namespace
}  // namespace verdel
