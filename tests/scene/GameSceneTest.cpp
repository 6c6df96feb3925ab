// The shipped game scene: its tile template against the generated faces, its camera angle against the
// free-tile rule, and its HUD's hint button.
#include <gtest/gtest.h>

#include <set>

#include "SceneFixture.hpp"
#include "assets/TileFaceArt.hpp"

namespace verdel {
namespace {

TEST(GameScene, EveryDealNumberShowsAPictureOfItsOwn) {
    testing::SceneFixture scene(LayoutBoardManager::BoardTilingStyle::Flat, 0, 3,
                                [](scene::GameSceneOptions& o) { o.faces = assets::MakeTileFaces(nullptr); });
    scene.Frames(1);
    MahjongPiece& tile = scene.engine.Instantiate(*scene.handles.tileTemplate);
    scene.engine.FlushStarts();
    std::set<int> pictures;
    for (int number = 0; number < 144; ++number) {
        tile.SetTile(number);
        const int picture = tile.FaceTextureController()->GetCurrentIndex();
        ASSERT_GE(picture, 0);
        ASSERT_LT(picture, static_cast<int>(scene.options.faces.size())) << number;
        const platform::Texture& face = *scene.options.faces[static_cast<std::size_t>(picture)];
        int ink = 0;
        for (std::uint32_t p : face.pixels) ink += (p >> 24) > 128;
        EXPECT_GT(ink, static_cast<int>(face.pixels.size()) / 50) << "face " << picture << " is blank";
        pictures.insert(picture);
    }
    EXPECT_EQ(pictures.size(), 42u) << "the 42 faces each show up";
}

TEST(GameScene, TheCameraAngleLetsOnlyTheStackAboveATileHideIt) {
    // A tile under another is never free, and whatever is left of the pyramid, a tile with nothing directly
    // over it must be: with every other tile of the board in place, no tile but those of its own stack cuts
    // the line from the camera. In portrait, in landscape and in a tiny window: the camera refits to each.
    testing::SceneFixture scene(LayoutBoardManager::BoardTilingStyle::Pyramid, 0);
    ASSERT_TRUE(scene.RunUntilLoaded());
    const auto tiles = scene.Tiles();
    for (const auto& [width, height] :
         {std::pair{540, 960}, std::pair{1920, 1080}, std::pair{3000, 600}, std::pair{90, 70}}) {
        scene.engine.GetScreen().SetSize(width, height);
        scene.Frames(1);
        for (MahjongPiece* tile : tiles) {
            const platform::Vec3 p = tile->Owner().LocalPosition();
            std::vector<MahjongPiece*> stack;
            for (MahjongPiece* other : tiles) {
                const platform::Vec3 q = other->Owner().LocalPosition();
                if (q.x == p.x && q.y == p.y && q.z < p.z) stack.push_back(other);
            }
            EXPECT_EQ(scene.Board().IsPieceAccessible(*tile), stack.empty())
                << p.x << "," << p.y << "," << p.z << " at " << width << "x" << height;
            for (MahjongPiece* above : stack) above->Owner().SetActive(false);
            EXPECT_TRUE(scene.Board().IsPieceAccessible(*tile))
                << p.x << "," << p.y << "," << p.z << " at " << width << "x" << height;
            for (MahjongPiece* above : stack) above->Owner().SetActive(true);
        }
    }
}

TEST(GameScene, TheHintButtonTouchedWhereItShowsHighlightsAFreePairFromTheFirstMove) {
    testing::SceneFixture scene(LayoutBoardManager::BoardTilingStyle::Pyramid, 0, 5);
    ASSERT_TRUE(scene.RunUntilLoaded());
    scene.Frames(1);
    MahjongPiece* first = nullptr;
    for (MahjongPiece* tile : scene.Tiles())
        if (scene.Board().IsPieceAccessible(*tile)) first = tile;
    ASSERT_NE(first, nullptr);
    scene.Touch(*first);
    scene.Release();
    const platform::Ref<platform::Button>& hint = scene.handles.hud.hint;
    ASSERT_TRUE(hint->IsInteractable());
    scene.Press(*hint);
    MahjongPiece* one = scene.Board().GetHints(LayoutBoardManager::HintsOrder::First);
    MahjongPiece* two = scene.Board().GetHints(LayoutBoardManager::HintsOrder::Second);
    ASSERT_TRUE(one && two);
    EXPECT_TRUE(one->CheckMatching(*two));
    EXPECT_EQ(one->GetStatus(), MahjongPiece::Status::Highlight);
    EXPECT_EQ(two->GetStatus(), MahjongPiece::Status::Highlight);
    EXPECT_EQ(scene.Board().BoardStatus(), LayoutBoardManager::BoardStatusValues::Playing);
}

}  // namespace
}  // namespace verdel
