// What the player sees: the dealt board rendered off-screen, checked by properties of its pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "InstalledAssets.hpp"
#include "platform/sdl/SdlBackend.hpp"
#include "scene/GameScene.hpp"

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
float Distance(Rgb a, Rgb b) {
    return std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b));
}
float Distance(Rgb a, Color b) { return Distance(a, Rgb{b.r, b.g, b.b}); }

struct Screen {
    Screen() : engine(21) {
        platform::WindowOptions options;
        options.offscreen = true;
        window = platform::SdlBackend::Create(options).backend;
        if (!window) return;
        window->Attach(engine);
        scene::GameSceneOptions scene;
        scene.tileCreateInterval = 0;
        scene.faces = testing::InstalledAssets().faces;
        engine.LoadScene([&](platform::Engine& e) { handles = scene::BuildGameScene(e, scene); });
        look = scene.look;
        for (int i = 0;
             i < 400 && handles.board->BoardStatus() != LayoutBoardManager::BoardStatusValues::Loaded; ++i)
            engine.Frame(1.0 / 60);
        engine.Frame(1.0 / 60);
    }
    Texture Shot() {
        engine.Frame(1.0 / 60);
        return window->Capture(engine);
    }
    struct Box {
        int x0, y0, x1, y1;
        bool Contains(int x, int y) const { return x >= x0 && x < x1 && y >= y0 && y < y1; }
        Box Grown(int by) const { return {x0 - by, y0 - by, x1 + by, y1 + by}; }
    };
    // Where a tile's quad (the part at `path`, inset by `inset` from the tile's front) lies on the screen:
    // the bounding box of its projected corners.
    Box QuadBox(const MahjongPiece& tile, const char* path, float inset) {
        const platform::SceneObject& quad = *tile.Owner().Find(path);
        const float w = (scene::kTileBody.x - inset) / 2, h = (scene::kTileBody.y - inset) / 2;
        Box box{1 << 30, 1 << 30, -(1 << 30), -(1 << 30)};
        for (const Vec3 corner : {Vec3{-w, -h, 0}, Vec3{w, -h, 0}, Vec3{-w, h, 0}, Vec3{w, h, 0}}) {
            const Vec3 p = handles.camera->WorldToScreenPoint(quad.TransformPoint(corner));
            box.x0 = std::min(box.x0, static_cast<int>(p.x));
            box.y0 = std::min(box.y0, static_cast<int>(p.y));
            box.x1 = std::max(box.x1, static_cast<int>(p.x));
            box.y1 = std::max(box.y1, static_cast<int>(p.y));
        }
        return box;
    }
    // Where the tile's face picture lies on the screen.
    Box FaceBox(const MahjongPiece& tile) {
        return QuadBox(tile, "Face/Engraving", scene::kFacePictureInset);
    }
    // The most common colour in the box: the face plate around the picture.
    static Rgb Plate(const Texture& shot, Box box) {
        std::map<std::uint32_t, int> counts;
        for (int y = box.y0; y < box.y1; ++y)
            for (int x = box.x0; x < box.x1; ++x) ++counts[shot.At(x, y) & 0xfcfcfc];
        return Unpack(std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) {
                          return a.second < b.second;
                      })->first);
    }
    // Which share of each cell of a grid over the picture is ink: on the screen (pixels unlike the plate)...
    static std::vector<float> InkGrid(const Texture& shot, Box box) {
        const Rgb plate = Plate(shot, box);
        std::vector<float> grid(kCols * kRows, 0);
        std::vector<int> counts(kCols * kRows, 0);
        for (int y = box.y0; y < box.y1; ++y)
            for (int x = box.x0; x < box.x1; ++x) {
                const int cell = (y - box.y0) * kRows / (box.y1 - box.y0) * kCols +
                                 (x - box.x0) * kCols / (box.x1 - box.x0);
                grid[cell] += Distance(Unpack(shot.At(x, y)), plate) > 0.2f;
                ++counts[cell];
            }
        for (int i = 0; i < kCols * kRows; ++i) grid[i] /= std::max(1, counts[i]);
        return grid;
    }
    // ... and in the face picture itself (its opaque pixels).
    static std::vector<float> InkGrid(const Texture& face) {
        std::vector<float> grid(kCols * kRows, 0);
        for (int y = 0; y < face.height; ++y)
            for (int x = 0; x < face.width; ++x)
                grid[y * kRows / face.height * kCols + x * kCols / face.width] += (face.At(x, y) >> 24) > 128;
        for (float& g : grid) g /= static_cast<float>(face.width * face.height) / (kCols * kRows);
        return grid;
    }
    // How unlike a face picture's ink the box's ink is (0: the same).
    static float Misfit(const Texture& shot, Box box, int face) {
        const std::vector<float> seen = InkGrid(shot, box);
        const std::vector<float> ink =
            InkGrid(*testing::InstalledAssets().faces[static_cast<std::size_t>(face)]);
        float score = 0;
        for (int c = 0; c < kCols * kRows; ++c) score += (seen[c] - ink[c]) * (seen[c] - ink[c]);
        return score;
    }
    // The face picture whose ink the box shows: the best fit among all 42.
    static int FaceShownIn(const Texture& shot, Box box) {
        int best = 0;
        for (int i = 1; i < assets::kTileFaceCount; ++i)
            if (Misfit(shot, box, i) < Misfit(shot, box, best)) best = i;
        return best;
    }
    static int FaceIndex(const MahjongPiece& tile) { return tile.FaceTextureController()->GetCurrentIndex(); }
    static constexpr int kCols = 6, kRows = 8;

    platform::Engine engine;
    std::unique_ptr<platform::SdlBackend> window;
    scene::GameSceneHandles handles;
    scene::TileLook look;
};

TEST(Screenshot, FreeTilesShowTheirFacesHighlightsShowAndCoveredTilesAreHidden) {
    Screen screen;
    ASSERT_TRUE(screen.window) << "no off-screen renderer";
    const Texture shot = screen.Shot();
    const auto& tiles = screen.handles.board->Pieces();
    const Color table = scene::kTableColor;

    // A tile on top and a few of the uncovered rim of the bottom layer: each shows its own face picture on
    // the normal face colour, not the table and not the colour of entry 0.
    for (std::size_t index : {std::size_t{0}, std::size_t{7}, std::size_t{71}, tiles.size() - 1}) {
        MahjongPiece& tile = *tiles[index];
        const Screen::Box box = screen.FaceBox(tile);
        ASSERT_GT(box.x1 - box.x0, 10);
        EXPECT_EQ(screen.FaceShownIn(shot, box), Screen::FaceIndex(tile)) << "tile " << index;
        const Rgb normal = Screen::Plate(shot, box);
        EXPECT_GT(Distance(normal, table), 0.3f) << "tile " << index;
        tile.SetStatus(MahjongPiece::Status::Inactive);
        const Rgb inactive = Screen::Plate(screen.Shot(), box);
        tile.SetStatus(MahjongPiece::Status::Normal);
        EXPECT_GT(Distance(normal, inactive), 0.05f) << "tile " << index << " shows entry 0's colour";
    }

    // A highlighted tile looks different from itself when normal.
    MahjongPiece& chosen = *tiles.back();
    const Screen::Box box = screen.FaceBox(chosen);
    const Texture before = screen.Shot();
    chosen.SetStatus(MahjongPiece::Status::Highlight);
    const Texture lit = screen.Shot();
    chosen.SetStatus(MahjongPiece::Status::Normal);
    float change = 0;
    int pixels = 0;
    for (int y = box.y0; y < box.y1; ++y)
        for (int x = box.x0; x < box.x1; ++x, ++pixels)
            change += Distance(Unpack(before.At(x, y)), Unpack(lit.At(x, y)));
    EXPECT_GT(change / static_cast<float>(pixels), 0.05f);

    // The tile under the top tile: its face shows once the top tile is lifted off, and not before.
    MahjongPiece& top = *tiles.back();
    const MahjongPiece& under = *tiles[tiles.size() - 3];
    ASSERT_EQ(under.Owner().LocalPosition(), (Vec3{0.75f, 0, -4}));
    const Screen::Box underBox = screen.FaceBox(under);
    const Texture covered = screen.Shot();
    top.Owner().SetActive(false);
    const Texture uncovered = screen.Shot();
    top.Owner().SetActive(true);
    EXPECT_EQ(Screen::FaceShownIn(uncovered, underBox), Screen::FaceIndex(under));
    float hidden = 0;
    int area = 0;
    for (int y = underBox.y0; y < underBox.y1; ++y)
        for (int x = underBox.x0; x < underBox.x1; ++x, ++area)
            hidden += Distance(Unpack(covered.At(x, y)), Unpack(uncovered.At(x, y)));
    EXPECT_GT(hidden / static_cast<float>(area), 0.05f) << "the covered tile's face shows through";
}

// Grey as a greyscale conversion sees it: the luma of the sRGB values (Rec. 709 weights), 0 to 1.
float Luma(std::uint32_t p) {
    const Rgb c = Unpack(p);
    return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
}

// The most common grey among the pixels of `shot` inside `outer` and outside `inner`, in steps of 1/64: the
// colour of that band, whatever ink, shading seams or neighbours' edges fall into it.
float BandLuma(const Texture& shot, Screen::Box outer, Screen::Box inner) {
    std::map<int, int> counts;
    for (int y = outer.y0; y < outer.y1; ++y)
        for (int x = outer.x0; x < outer.x1; ++x)
            if (!inner.Contains(x, y)) ++counts[static_cast<int>(Luma(shot.At(x, y)) * 64)];
    if (counts.empty()) return -1;
    return static_cast<float>(std::max_element(counts.begin(), counts.end(),
                                               [](auto& a, auto& b) { return a.second < b.second; })
                                  ->first) /
           64;
}

// Seen without colour, a highlighted tile must still stand out from a normal one: on both sides of the face
// plate's outline, the rim outside it and the plate's own edge inside it, the grey changes clearly. (A light
// rim alone, next to an ivory plate that keeps its brightness, reads as a plain tile with a thin border.)
TEST(Screenshot, HighlightsReadInGreyscale) {
    Screen screen;
    ASSERT_TRUE(screen.window) << "no off-screen renderer";
    const auto& tiles = screen.handles.board->Pieces();
    // The top tile and a tile at the foot of the pyramid's bottom layer.
    for (std::size_t index : {tiles.size() - 1, std::size_t{7}}) {
        SCOPED_TRACE(::testing::Message() << "tile " << index);
        MahjongPiece& tile = *tiles[index];
        // One pixel kept clear of every outline, for the soft edges of the drawing.
        const Screen::Box front = screen.QuadBox(tile, "Frame", 0).Grown(-1);
        const Screen::Box plate = screen.QuadBox(tile, "Face", scene::kFacePlateInset);
        const Screen::Box plateEdge = plate.Grown(-1);
        const Screen::Box plateInside = plate.Grown(-std::max(3, (plate.x1 - plate.x0) / 6));
        const Texture normal = screen.Shot();
        tile.SetStatus(MahjongPiece::Status::Highlight);
        const Texture lit = screen.Shot();
        tile.SetStatus(MahjongPiece::Status::Normal);
        ASSERT_TRUE(front.x0 >= 0 && front.y0 >= 0 && front.x1 <= normal.width && front.y1 <= normal.height);
        ASSERT_GE(plateEdge.x0 - front.x0, 2) << "the rim is too thin to measure";

        const float rimNormal = BandLuma(normal, front, plate.Grown(1));
        const float rimLit = BandLuma(lit, front, plate.Grown(1));
        const float plateNormal = BandLuma(normal, plateEdge, plateInside);
        const float plateLit = BandLuma(lit, plateEdge, plateInside);
        EXPECT_GT(std::abs(rimLit - rimNormal), 0.3f) << "rim grey " << rimNormal << " -> " << rimLit;
        EXPECT_GT(std::abs(plateLit - plateNormal), 0.2f)
            << "plate grey " << plateNormal << " -> " << plateLit;
        // The rim and the plate of the highlighted tile are told apart too, so the outline shows as a ring.
        EXPECT_GT(std::abs(rimLit - plateLit), 0.1f) << "rim " << rimLit << ", plate " << plateLit;
    }
}

// Where a tile's front shows its rim: the band between the front's outline and the face plate, one pixel
// clear of each for the soft edges of the drawing.
struct Rim {
    Screen::Box outer, inner;
    Rim(Screen& screen, const MahjongPiece& tile)
        : outer(screen.QuadBox(tile, "Frame", 0).Grown(-1)),
          inner(screen.QuadBox(tile, "Face", scene::kFacePlateInset).Grown(1)) {}
    float Luma(const Texture& shot) const { return BandLuma(shot, outer, inner); }
};

// Seen without colour, the height of every stack shows on the tile that tops it: the rim around its face is
// lighter the higher the stack, a clear step for each layer, so a player tells the pyramid's stacks of one,
// two, three, four and six tiles apart at a glance.
TEST(Screenshot, EveryHeightOfStackShowsInGreyscaleAlongTheEdgeOfItsTopTile) {
    Screen screen;
    ASSERT_TRUE(screen.window) << "no off-screen renderer";
    const Texture shot = screen.Shot();
    // The rim's grey of every free tile, by the height of its stack (the layer it lies on, plus one).
    std::map<int, std::vector<float>> rims;
    for (const auto& ref : screen.handles.board->Pieces()) {
        const MahjongPiece& tile = *ref;
        if (!screen.handles.board->IsPieceAccessible(tile)) continue;
        const int height = static_cast<int>(std::lround(-tile.Owner().LocalPosition().z)) + 1;
        rims[height].push_back(Rim(screen, tile).Luma(shot));
    }
    std::vector<int> heights;
    for (const auto& [height, greys] : rims) heights.push_back(height);
    ASSERT_EQ(heights, (std::vector<int>{1, 2, 3, 4, 6}));
    float lower = -1;
    for (int height : heights) {
        std::vector<float>& greys = rims[height];
        std::sort(greys.begin(), greys.end());
        // Every tile of one height shows the same grey, whatever its face or its neighbours.
        EXPECT_LT(greys.back() - greys.front(), 0.04f) << "height " << height;
        const float median = greys[greys.size() / 2];
        EXPECT_GT(median - lower, 0.035f) << "height " << height << " after a grey of " << lower;
        lower = median;
    }
}

// A hint looks unlike a selection, though both keep the Highlight status: all through its pulse the face
// plate of a hinted tile is a lighter grey than that of the selected tile, and never the plain tile's.
TEST(Screenshot, AHintPulsesUnlikeASelectionInGreyscale) {
    Screen screen;
    ASSERT_TRUE(screen.window) << "no off-screen renderer";
    LayoutBoardManager& board = *screen.handles.board;
    MahjongPiece* hinted = board.GetHints(LayoutBoardManager::HintsOrder::First);
    ASSERT_TRUE(hinted);
    MahjongPiece* selected = nullptr;
    for (const auto& ref : board.Pieces())
        if (board.IsPieceAccessible(*ref) && ref.get() != hinted &&
            ref.get() != board.GetHints(LayoutBoardManager::HintsOrder::Second) &&
            ref->Owner().LocalPosition().z == hinted->Owner().LocalPosition().z)
            selected = ref.get();
    ASSERT_TRUE(selected);
    const auto plate = [&](const MahjongPiece& tile) {
        const Screen::Box box = screen.QuadBox(tile, "Face", scene::kFacePlateInset);
        return BandLuma(screen.Shot(), box.Grown(-1), box.Grown(-std::max(3, (box.x1 - box.x0) / 6)));
    };
    const float normal = plate(*selected);
    selected->SetStatus(MahjongPiece::Status::Highlight);
    const float selection = plate(*selected);
    screen.handles.game->ShowHints();
    float low = 1, high = 0;
    for (int step = 0; step < 6; ++step) {  // 0.8 s, a whole pulse within the hint's second
        ASSERT_EQ(hinted->GetStatus(), MahjongPiece::Status::Highlight);
        const float hint = plate(*hinted);
        EXPECT_GT(hint - selection, 0.05f) << "step " << step;
        EXPECT_GT(normal - hint, 0.05f) << "step " << step;
        low = std::min(low, hint);
        high = std::max(high, hint);
        for (int frame = 0; frame < 7; ++frame) screen.engine.Frame(1.0 / 60);
    }
    EXPECT_GT(high - low, 0.05f) << "the hint does not pulse";
}

}  // namespace
}  // namespace verdel
