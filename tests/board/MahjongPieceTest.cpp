// A tile's face from its deal number, the matching rule and the status colours, on tiles copied from a tile
// template.
#include <gtest/gtest.h>

#include "BoardFixture.hpp"
#include "platform/Renderer.hpp"

namespace verdel {
namespace {

using Type = MahjongPiece::TileType;
using Status = MahjongPiece::Status;

// Checks one tile at a time, through the calls that set its face or status and the ones that read
// them back. The bench runs a scene for one frame, then copies the scene's template on request and
// starts the copy at once, so a test can use it without another frame. A returned tile belongs to
// the bench's scene and must not be used after the bench is gone.
struct TileBench {
    TileBench() { scene.Frames(1); }
    MahjongPiece& NewTile() {
        MahjongPiece& tile = scene.engine.Instantiate(*scene.tileTemplate);
        scene.engine.FlushStarts();
        return tile;
    }
    testing::BoardFixture scene;
};

// Numbers below 136 run in fours, one per copy of a face: 107 / 4 = 26, which is picture 26 and,
// less the 18 faces of the first two suits, Coin 8. From 136 on each number is a face of its own,
// so 139 is picture 34 + 3 and Season 3.
TEST(MahjongPiece, DealNumbersMapToTypeValueAndPicture) {
    TileBench bench;
    struct Case {
        int number;
        Type type;
        int value;
        int picture;
    };
    const Case cases[] = {
        {0, Type::TenThousand, 0, 0},  {3, Type::TenThousand, 0, 0}, {4, Type::TenThousand, 1, 1},
        {35, Type::TenThousand, 8, 8}, {36, Type::Chain, 0, 9},      {40, Type::Chain, 1, 10},
        {107, Type::Coin, 8, 26},      {108, Type::Grade, 0, 27},    {135, Type::Grade, 6, 33},
        {136, Type::Season, 0, 34},    {139, Type::Season, 3, 37},   {140, Type::Flower, 0, 38},
        {143, Type::Flower, 3, 41},
    };
    for (const auto& c : cases) {
        MahjongPiece& tile = bench.NewTile();
        tile.SetTile(c.number);
        EXPECT_EQ(tile.GetTileType(), c.type) << c.number;
        EXPECT_EQ(tile.GetTileValueOffset(), c.value) << c.number;
        EXPECT_EQ(tile.FaceTextureController()->GetCurrentIndex(), c.picture) << c.number;
    }
    MahjongPiece& tile = bench.NewTile();
    tile.SetTile(40);
    // A number outside 0 to 143 must leave all three readings as 40 set them.
    for (int bad : {144, -1}) {
        tile.SetTile(bad);
        EXPECT_EQ(tile.GetTileType(), Type::Chain);
        EXPECT_EQ(tile.GetTileValueOffset(), 1);
        EXPECT_EQ(tile.FaceTextureController()->GetCurrentIndex(), 10);
    }
    // Grade values end at 6, as number 135 shows, so 7 is refused just like a type that has no
    // faces.
    tile.SetTile(Type::Grade, 7);
    tile.SetTile(Type::Unset, 0);
    tile.SetTile(static_cast<Type>(99), 0);
    EXPECT_EQ(tile.GetTileType(), Type::Chain);
}

TEST(MahjongPiece, MatchingRule) {
    TileBench bench;
    struct Case {
        Type a;
        int va;
        Type b;
        int vb;
        bool match;
    };
    const Case cases[] = {
        {Type::Coin, 4, Type::Coin, 4, true},      {Type::Coin, 4, Type::Chain, 4, false},
        {Type::Season, 2, Type::Flower, 2, true},  {Type::Season, 2, Type::Flower, 1, false},
        {Type::Season, 1, Type::Season, 2, false}, {Type::Grade, 6, Type::Grade, 6, true},
        {Type::Coin, 3, Type::Coin, 4, false},
    };
    for (const auto& c : cases) {
        MahjongPiece& a = bench.NewTile();
        MahjongPiece& b = bench.NewTile();
        a.SetTile(c.a, c.va);
        b.SetTile(c.b, c.vb);
        EXPECT_EQ(a.CheckMatching(b), c.match);
        EXPECT_EQ(b.CheckMatching(a), c.match) << "the rule is symmetric";
    }
    MahjongPiece& unset = bench.NewTile();
    MahjongPiece& other = bench.NewTile();
    EXPECT_FALSE(unset.CheckMatching(other));
    // An unset tile does not match even itself, while a tile with a face does, so code that looks
    // for pairs has to rule out comparing a tile with itself.
    EXPECT_FALSE(unset.CheckMatching(unset));
    other.SetTile(Type::Coin, 0);
    EXPECT_TRUE(other.CheckMatching(other));
}

TEST(MahjongPiece, StatusColoursSkipControllersWithShorterLists) {
    // The body's controller here has only two entries, so a highlight leaves it as it was.
    testing::BoardOptions options;
    options.baseColors.resize(2);
    testing::BoardFixture scene(options);
    scene.Frames(1);
    MahjongPiece& tile = scene.engine.Instantiate(*scene.tileTemplate);
    scene.engine.FlushStarts();
    const auto colorOf = [&](const char* part) {
        return tile.Owner().Find(part)->Get<platform::Renderer>()->GetMaterial().GetColor("_Color");
    };
    // A status picks its colour by position in the list: Inactive 0, Normal 1, Highlight 2.
    EXPECT_EQ(tile.GetStatus(), Status::Inactive);
    EXPECT_EQ(colorOf("Face"), options.faceColors[0]);
    EXPECT_EQ(colorOf("Base"), options.baseColors[0]);
    tile.SetStatus(Status::Normal);
    EXPECT_EQ(colorOf("Base"), options.baseColors[1]);
    tile.SetStatus(Status::Highlight);
    EXPECT_EQ(tile.GetStatus(), Status::Highlight);
    EXPECT_EQ(colorOf("Face"), options.faceColors[2]);
    EXPECT_EQ(colorOf("Base"), options.baseColors[1]);
    // Neither -1 nor 7 has a colour: both calls must leave the last colour, and the status, in
    // place.
    tile.SetFaceColor(-1);
    tile.SetStatus(static_cast<Status>(7));
    EXPECT_EQ(tile.GetStatus(), Status::Highlight);
    EXPECT_EQ(colorOf("Face"), options.faceColors[2]);
}

}  // namespace
}  // namespace verdel
