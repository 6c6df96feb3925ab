// What the player sees: the dealt board rendered off-screen, checked by properties of its pixels.
#include <gtest/gtest.h>

#include <cmath>

#include "app/GameAssets.hpp"
#include "app/GameScene.hpp"
#include "platform/sdl/SdlBackend.hpp"

namespace verdel {
namespace {

using platform::Color;
using platform::Texture;
using platform::Vec3;

struct Rgb {
    float r = 0, g = 0, b = 0;
};
Rgb Unpack(std::uint32_t p) {
    return {(p & 0xff) / 255.0f, ((p >> 8) & 0xff) / 255.0f, ((p >> 16) & 0xff) / 255.0f};
}
float Distance(Rgb a, Rgb b) { return std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b)); }
float Distance(Rgb a, Color b) { return Distance(a, Rgb{b.r, b.g, b.b}); }

struct Screen {
    Screen() : engine(21) {
        platform::WindowOptions options;
        options.offscreen = true;
        std::string error;
        window = platform::SdlBackend::Create(options, error);
        if (!window) return;
        window->Attach(engine);
        app::GameSceneOptions scene;
        scene.tileCreateInterval = 0;
        scene.faces = app::GameAssets::Shared().faces;
        engine.LoadScene([&](platform::Engine& e) { handles = app::BuildGameScene(e, scene); });
        look = scene.look;
        for (int i = 0; i < 400 && handles.board->BoardStatus() != LayoutBoardManager::BoardStatusValues::Loaded; ++i)
            engine.Frame(1.0 / 60);
        engine.Frame(1.0 / 60);
    }
    Texture Shot() {
        engine.Frame(1.0 / 60);
        return window->Capture(engine);
    }
    // The pixels of the middle of a tile's face as seen on the screen (a square of half the face's width).
    std::vector<Rgb> FacePixels(const Texture& shot, const MahjongPiece& tile) {
        const Vec3 pivot = tile.Owner().TransformPoint({0, 0, -app::kTileBody.z / 2});
        const Vec3 centre = handles.camera->WorldToScreenPoint(pivot);
        const Vec3 edge = handles.camera->WorldToScreenPoint(tile.Owner().TransformPoint({0.5f, 0, -app::kTileBody.z / 2}));
        const int half = std::max(2, static_cast<int>(std::abs(edge.x - centre.x) * 0.7f));
        std::vector<Rgb> pixels;
        for (int y = static_cast<int>(centre.y) - half; y <= static_cast<int>(centre.y) + half; ++y)
            for (int x = static_cast<int>(centre.x) - half; x <= static_cast<int>(centre.x) + half; ++x)
                if (x >= 0 && y >= 0 && x < shot.width && y < shot.height) pixels.push_back(Unpack(shot.At(x, y)));
        return pixels;
    }
    // The mean colour of the face picture's ink (its opaque pixels).
    static Rgb InkOf(const Texture& face) {
        Rgb sum;
        int n = 0;
        for (std::uint32_t p : face.pixels)
            if ((p >> 24) > 200) {
                const Rgb c = Unpack(p);
                sum.r += c.r, sum.g += c.g, sum.b += c.b;
                ++n;
            }
        return n ? Rgb{sum.r / n, sum.g / n, sum.b / n} : Rgb{};
    }
    // The mean of the pixels that are not the plate's colour: the ink as it shows on the screen.
    Rgb InkOn(const std::vector<Rgb>& pixels, Color plate) {
        Rgb sum;
        int n = 0;
        for (const Rgb& p : pixels)
            if (Distance(p, plate) > 0.25f) {
                sum.r += p.r, sum.g += p.g, sum.b += p.b;
                ++n;
            }
        return n ? Rgb{sum.r / n, sum.g / n, sum.b / n} : Rgb{-1, -1, -1};
    }
    const Texture& FaceOf(const MahjongPiece& tile) {
        return *app::GameAssets::Shared().faces[static_cast<std::size_t>(tile.FaceTextureController()->GetCurrentIndex())];
    }

    platform::Engine engine;
    std::unique_ptr<platform::SdlBackend> window;
    app::GameSceneHandles handles;
    app::TileLook look;
};

TEST(Screenshot, FreeTilesShowTheirFacesHighlightsShowAndCoveredTilesAreHidden) {
    Screen screen;
    ASSERT_TRUE(screen.window) << "no off-screen renderer";
    const Texture shot = screen.Shot();
    const auto& tiles = screen.handles.board->Pieces();

    // A tile on top and a few of the uncovered rim of the bottom layer: each shows its own face picture.
    for (std::size_t index : {std::size_t{0}, std::size_t{7}, std::size_t{71}, tiles.size() - 1}) {
        const MahjongPiece& tile = *tiles[index];
        const auto pixels = screen.FacePixels(shot, tile);
        ASSERT_FALSE(pixels.empty());
        const Rgb ink = screen.InkOn(pixels, screen.look.face[1]);
        ASSERT_GE(ink.r, 0) << "tile " << index << " shows no picture";
        EXPECT_LT(Distance(ink, Screen::InkOf(screen.FaceOf(tile))), 0.3f) << "tile " << index << " shows another picture";
        int plate = 0;
        for (const Rgb& p : pixels) {
            EXPECT_GT(Distance(p, screen.look.face[0]), 0.02f) << "the inactive colour shows on tile " << index;
            plate += Distance(p, screen.look.face[1]) < 0.12f;
        }
        EXPECT_GT(plate, static_cast<int>(pixels.size()) / 10) << "the normal face colour shows on tile " << index;
    }

    // A highlighted tile looks different from itself when normal.
    MahjongPiece& chosen = *tiles.back();
    const auto normal = screen.FacePixels(shot, chosen);
    chosen.SetStatus(MahjongPiece::Status::Highlight);
    const Texture highlighted = screen.Shot();
    const auto lit = screen.FacePixels(highlighted, chosen);
    ASSERT_EQ(normal.size(), lit.size());
    float change = 0;
    for (std::size_t i = 0; i < lit.size(); ++i) change += Distance(normal[i], lit[i]);
    EXPECT_GT(change / static_cast<float>(lit.size()), 0.05f);
    chosen.SetStatus(MahjongPiece::Status::Normal);

    // The tile under the top tile: where its face would be, the player sees the top tile's face.
    const MahjongPiece& top = *tiles.back();
    const MahjongPiece& under = *tiles[tiles.size() - 3];
    ASSERT_EQ(under.Owner().LocalPosition(), (Vec3{0.75f, 0, -4}));
    const Texture again = screen.Shot();
    const Rgb seen = screen.InkOn(screen.FacePixels(again, under), screen.look.face[1]);
    EXPECT_LT(Distance(seen, Screen::InkOf(screen.FaceOf(top))), 0.3f);
}

}  // namespace
}  // namespace verdel
