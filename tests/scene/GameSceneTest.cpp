// The shipped tile template against the generated faces: every face a deal can give has a picture.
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

}  // namespace
}  // namespace verdel
