// The free-tile rule, hints and the deadlock test, on real boards seen through a camera in front of them.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>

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

// A seeded game played by removing the hint pair each time, with one reshuffle when the board sticks: which
// tiles (by the order they were laid) the hints name, the first dozen of them and those after the reshuffle,
// and how many pairs went in all.
std::string HintsOfASeededGame(Style style, std::uint64_t seed) {
    testing::BoardFixture scene({.style = style, .interval = 0, .seed = seed});
    EXPECT_TRUE(scene.RunUntilLoaded());
    std::map<const MahjongPiece*, std::size_t> laidAs;
    for (const MahjongPiece* tile : scene.Tiles()) laidAs.emplace(tile, laidAs.size());
    LayoutBoardManager& board = scene.Board();
    std::string hints;
    std::size_t pairs = 0;
    bool reshuffled = false;
    // The deal ran the first test; each removed pair runs the next one.
    bool more = board.GetHints(Order::First) != nullptr;
    while (more) {
        MahjongPiece* one = board.GetHints(Order::First);
        MahjongPiece* two = board.GetHints(Order::Second);
        if (pairs < 12 || reshuffled)
            hints += std::to_string(laidAs[one]) + "-" + std::to_string(laidAs[two]) + " ";
        board.RemoveMahjongPiece(one);
        board.RemoveMahjongPiece(two);
        ++pairs;
        more = board.CheckDeadLock();
        if (!more && !reshuffled && board.MahjongPiecesCount() > 0) {
            reshuffled = true;
            more = board.ReshuffleRemainingTiles() == LayoutBoardManager::ReshuffleResult::Reshuffled;
            hints += more ? "reshuffled: " : "stuck ";
        }
    }
    return hints + std::to_string(pairs);
}

// The deadlock test draws its random numbers in a fixed order; seeded games keep their hints however the ray
// casts and the shuffle are done.
TEST(DeadlockTest, SeededGamesGiveTheSameHints) {
    struct Case {
        Style style;
        std::uint64_t seed;
        std::string hints;
    };
    const Case cases[] = {
        {Style::Pyramid, 7,
         "143-102 141-66 15-48 133-32 70-122 0-69 68-55 67-1 115-125 139-108 117-134 121-131 72"},
        {Style::Pyramid, 31,
         "116-47 130-69 81-132 77-24 1-76 67-114 4-7 63-65 56-0 14-71 84-133 103-6 reshuffled: 117-83 143-22 "
         "61"},
        {Style::Flat, 7, "71-112 9-65 10-125 82-101 120-58 86-15 67-1 80-61 7-36 89-63 116-90 103-115 72"},
    };
    for (const Case& c : cases) {
        const std::string hints = HintsOfASeededGame(c.style, c.seed);
        EXPECT_EQ(hints, c.hints) << "seed " << c.seed;
    }
}

}  // namespace
}  // namespace verdel
