// The software renderer draws the faces that lie upright on the screen as rectangles and picture copies and
// redraws only what changed; it must show what drawing every face as triangles, whole, shows: the dealt
// board at several window sizes, after changes of colour, veil, picture, place, after a tile came or went,
// was turned or shrunk, and after a resize.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <ostream>
#include <string>

#include "InstalledAssets.hpp"
#include "platform/Renderer.hpp"
#include "platform/sdl/SdlBackend.hpp"
#include "scene/GameScene.hpp"

namespace verdel {
namespace {

using platform::Texture;

// Two off-screen windows of one size on one game: the one under test (pictures, kept between frames,
// attached to the engine) and the reference (every face as triangles, drawn whole each time).
struct TwoWays {
    TwoWays(int width, int height) : engine(21) {
        pictures =
            platform::SdlBackend::Create({.width = width, .height = height, .offscreen = true}).backend;
        triangles = platform::SdlBackend::Create({.width = width,
                                                  .height = height,
                                                  .offscreen = true,
                                                  .cacheScene = false,
                                                  .drawPictures = false})
                        .backend;
        if (!pictures || !triangles) return;
        pictures->Attach(engine);
        scene::GameSceneOptions options;
        options.tileCreateInterval = 0;
        options.faces = testing::InstalledAssets().faces;
        engine.LoadScene([&](platform::Engine& e) { handles = scene::BuildGameScene(e, options); });
        for (int i = 0;
             i < 400 && handles.board->BoardStatus() != LayoutBoardManager::BoardStatusValues::Loaded; ++i)
            engine.Frame(1.0 / 60);
        engine.Frame(1.0 / 60);
    }
    MahjongPiece& Tile(std::size_t index) { return *handles.board->Pieces()[index]; }
    platform::Material& MaterialOf(std::size_t tile, const char* path) {
        return Tile(tile).Owner().Find(path)->Get<platform::Renderer>()->GetMaterial();
    }
    void Resize(int width, int height) {
        for (platform::SdlBackend* backend : {pictures.get(), triangles.get()})
            SDL_SetWindowSize(SDL_GetWindowFromID(backend->WindowId()), width, height);
        pictures->Poll(engine);
    }

    platform::Engine engine;
    std::unique_ptr<platform::SdlBackend> pictures, triangles;
    scene::GameSceneHandles handles;
};

int Difference(std::uint32_t a, std::uint32_t b) {
    int most = 0;
    for (int shift = 0; shift < 24; shift += 8)
        most = std::max(
            most, std::abs(static_cast<int>((a >> shift) & 0xff) - static_cast<int>((b >> shift) & 0xff)));
    return most;
}

// Whether the (softened) pixel of `a` is clearly unlike every pixel of `b` around the same place: an edge
// that falls a pixel further, or a picture's texels taken a pixel aside, still match.
bool Unlike(const Texture& a, const Texture& b, int x, int y) {
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const int nx = std::clamp(x + dx, 0, b.width - 1), ny = std::clamp(y + dy, 0, b.height - 1);
            if (Difference(a.At(x, y), b.At(nx, ny)) <= 48) return false;
        }
    return true;
}

// The picture with each pixel the average of the 3x3 around it: a picture's texels sampled another way give
// the same averages.
Texture Softened(const Texture& t) {
    Texture soft = t;
    for (int y = 0; y < t.height; ++y)
        for (int x = 0; x < t.width; ++x) {
            int sum[3] = {0, 0, 0};
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const std::uint32_t p =
                        t.At(std::clamp(x + dx, 0, t.width - 1), std::clamp(y + dy, 0, t.height - 1));
                    for (int c = 0; c < 3; ++c) sum[c] += static_cast<int>((p >> (8 * c)) & 0xff);
                }
            soft.At(x, y) = platform::PackRgba(static_cast<std::uint8_t>(sum[0] / 9),
                                               static_cast<std::uint8_t>(sum[1] / 9),
                                               static_cast<std::uint8_t>(sum[2] / 9));
        }
    return soft;
}

// The largest share of unlike pixels in any 32x32 block of the two pictures, and where it is.
struct Worst {
    float share = 0;
    int x = 0, y = 0;
};
Worst WorstBlock(const Texture& sharpA, const Texture& sharpB) {
    constexpr int kBlock = 32;
    const Texture a = Softened(sharpA), b = Softened(sharpB);
    Worst worst;
    for (int by = 0; by < a.height; by += kBlock)
        for (int bx = 0; bx < a.width; bx += kBlock) {
            int differing = 0, pixels = 0;
            for (int y = by; y < std::min(a.height, by + kBlock); ++y)
                for (int x = bx; x < std::min(a.width, bx + kBlock); ++x, ++pixels)
                    differing += Unlike(a, b, x, y) || Unlike(b, a, x, y);
            const float share = static_cast<float>(differing) / static_cast<float>(pixels);
            if (share > worst.share) worst = {share, bx, by};
        }
    return worst;
}

struct Case {
    const char* name;
    int width, height;
    std::function<void(TwoWays&)> change;  // made after the board is drawn, before the compared frame
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name << " at " << c.width << "x" << c.height; }

class PictureDrawing : public ::testing::TestWithParam<Case> {};

TEST_P(PictureDrawing, ShowsWhatTheTrianglesShow) {
    const Case& c = GetParam();
    TwoWays game(c.width, c.height);
    ASSERT_TRUE(game.pictures && game.triangles) << "no off-screen renderer";
    game.pictures->Present(game.engine);
    const Texture before = game.pictures->Capture(game.engine);
    if (c.change) c.change(game);
    game.engine.Frame(1.0 / 60);  // presents what changed, as the window's loop does
    const Texture drawn = game.pictures->Capture(game.engine);
    const Texture reference = game.triangles->Capture(game.engine);
    ASSERT_EQ(drawn.width, reference.width);
    ASSERT_EQ(drawn.height, reference.height);
    ASSERT_EQ(drawn.width, game.engine.GetScreen().Width());
    if (const char* dir = std::getenv("VERDEL_TEST_SHOT_DIR")) {
        std::string error;
        game.pictures->SaveScreenshot(game.engine, std::string(dir) + "/" + c.name + "-pictures.png", error);
        game.triangles->SaveScreenshot(game.engine, std::string(dir) + "/" + c.name + "-triangles.png",
                                       error);
    }
    const Worst worst = WorstBlock(drawn, reference);
    // Edges fall on the other side of a pixel now and then, and a picture's texels may come from the next
    // smaller copy; anything more is a face drawn wrong or a part not drawn again.
    EXPECT_LT(worst.share, 0.08f) << "the block at " << worst.x << "," << worst.y;
    // The change shows: the frame before it is unlike the reference, so a part not drawn again would fail.
    if (c.change && before.width == reference.width && before.height == reference.height) {
        EXPECT_GT(WorstBlock(before, reference).share, 0.25f);
    }
}

const Case kCases[] = {
    {"DealtPortrait", 540, 960, {}},
    {"DealtLandscape", 1280, 720, {}},
    {"DealtTiny", 200, 300, {}},
    {"Highlight", 540, 960, [](TwoWays& g) { g.Tile(143).SetStatus(MahjongPiece::Status::Highlight); }},
    {"Veil", 540, 960,
     [](TwoWays& g) {
         g.MaterialOf(142, "Veil").SetColor("_Color", {0.6f, 0.1f, 0.1f, 0.5f});
     }},
    {"Picture", 800, 600,
     [](TwoWays& g) {
         g.MaterialOf(143, "Face/Engraving").SetMainTexture(testing::InstalledAssets().faces[5]);
     }},
    {"Moved", 540, 960,
     [](TwoWays& g) {
         g.Tile(143).Owner().SetLocalPosition({1.5f, -2.0f, -6.0f});
     }},
    {"Created", 540, 960,
     [](TwoWays& g) {
         g.engine.Instantiate(g.Tile(10).Owner()).SetLocalPosition({-2.5f, 3.0f, -6.0f});
     }},
    {"Destroyed", 540, 960, [](TwoWays& g) { g.engine.Destroy(g.Tile(143).Owner()); }},
    // Faces that are not upright are drawn as triangles from the pictures' copies in the atlas: a turned
    // tile, and a small one (the shrinking pair samples the atlas's smaller copies).
    {"Turned", 540, 960,
     [](TwoWays& g) {
         g.Tile(143).Owner().SetLocalRotation(platform::Quat::FromEuler(0, 0, 25));
         g.Tile(142).Owner().SetLocalRotation(platform::Quat::FromEuler(15, 20, -10));
     }},
    {"TurnedAndShrunk", 800, 600,
     [](TwoWays& g) {
         for (std::size_t tile : {0u, 143u}) {
             g.Tile(tile).Owner().SetLocalRotation(platform::Quat::FromEuler(0, 0, 40));
             g.Tile(tile).Owner().SetLocalScale({0.45f, 0.45f, 0.45f});
         }
     }},
    {"Resized", 540, 960,
     [](TwoWays& g) {
         g.Resize(1000, 700);
         g.engine.Frame(1.0 / 60);
         g.Tile(120).SetStatus(MahjongPiece::Status::Highlight);
     }},
};

INSTANTIATE_TEST_SUITE_P(Cases, PictureDrawing, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace verdel
