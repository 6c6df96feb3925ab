#include "assets/PromoArt.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "assets/ArtKit.hpp"
#include "assets/FaceCanvas.hpp"
#include "assets/Lettering.hpp"

namespace verdel::assets {

namespace {

using namespace art;
using platform::FontFace;
using platform::FontRasterizer;

constexpr const char* kBannerNames[kPromoBannerCount] = {"promo_banner_pyramid", "promo_banner_open_field",
                                                         "promo_banner_pyramid_sprint"};
constexpr const char* kInterstitialPortraitName = "promo_interstitial_portrait";
constexpr const char* kInterstitialLandscapeName = "promo_interstitial_landscape";
constexpr const char* kRewardedPortraitName = "promo_rewarded_portrait";
constexpr const char* kRewardedLandscapeName = "promo_rewarded_landscape";

// The levels as the promotions tell them.
struct Level {
    const char* number;
    const char* name;
    const char* pitch;  // one line for the banner
    const char* gist;   // a few words for the list on the full-screen picture
};
constexpr Level kLevels[kPromoBannerCount] = {
    {"101", "Pyramid", "Six layers high: only the tiles on top are free", "Six layers: free the top tiles"},
    {"102", "Open Field", "One layer of sixteen rows: every tile is free", "Sixteen rows: every tile free"},
    {"103", "Pyramid Sprint", "Six layers, and the hints flash for a blink", "Six layers, hints in a blink"},
};

const Ink kInk = FaceCanvas::Hex(0x10261f);  // dark lettering on gold and ivory
const Ink kHalo = kBar.WithAlpha(0.5f);
constexpr Ink kNoHalo{0, 0, 0, 0};  // small lines: a halo would only blur them

// ---- Grounds, pills and tiles -----------------------------------------------------------------------------

// The lacquer ground of every promotion: a vertical gradient with a soft light around (lightX, lightY), a
// hairline gold frame inset by `inset`, opaque to the edge.
void Ground(FaceCanvas& c, Ink top, Ink bottom, float lightX, float lightY, float lightRadius, float inset) {
    const float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height());
    const float inverse = 1 / (lightRadius * lightRadius);
    // The gradient once per row: the ground covers every pixel of the largest pictures.
    std::vector<Ink> rows(static_cast<std::size_t>(c.Height()));
    for (std::size_t y = 0; y < rows.size(); ++y) rows[y] = Mix(top, bottom, (y + 0.5f) / h);
    c.Shade(0, 0, c.Width(), c.Height(), [&](float x, float y) {
        const Ink row = rows[static_cast<std::size_t>(y)];
        const float d2 = ((x - lightX) * (x - lightX) + (y - lightY) * (y - lightY)) * inverse;
        if (d2 >= 1) return Ink{row.r, row.g, row.b, 1};
        Ink ink = Mix(row, kCaption, (1 - d2) * (1 - d2) * 0.09f);
        ink.a = 1;
        return ink;
    });
    if (inset > 0) {
        c.RoundRectFrame(inset, inset, w - inset, h - inset, inset, 1.4f, kGold.WithAlpha(0.55f));
        c.RoundRectFrame(inset + 5, inset + 5, w - inset - 5, h - inset - 5, inset - 3, 0.8f,
                         kGold.WithAlpha(0.25f));
    }
}

// A gold pill with its label lettered dark on it, centred on (cx, cy): the promotions' call to act.
void Pill(FaceCanvas& c, Lettering& lettering, std::string_view label, float cx, float cy, float width,
          float height) {
    const float x0 = cx - width / 2, y0 = cy - height / 2, x1 = cx + width / 2, y1 = cy + height / 2;
    c.RoundRect(x0 + 1, y0 + 3, x1 + 1, y1 + 3, height / 2, kBar.WithAlpha(0.55f));
    c.RoundRect(x0, y0, x1, y1, height / 2, kDeepGold);
    c.RoundRect(x0 + 2, y0 + 2, x1 - 2, y1 - 2, height / 2 - 2, kGold);
    c.RoundRect(x0 + height * 0.3f, y0 + 4, x1 - height * 0.3f, cy - height * 0.1f, height / 4,
                kPaleGold.WithAlpha(0.45f));
    Lettered(lettering, FontFace::LatinBold, label, cx, cy, width - height * 0.9f, height * 0.5f, kInk,
             kNoHalo, 0);
}

// The marks engraved on the little tiles: the one of dots, a bamboo stalk, a plum blossom, the red dragon's
// frame. Drawn in the tile faces' own colours, each also with a dark part so they differ in greyscale too.
enum class Mark { Dots, Bamboo, Blossom, Dragon };

void TileMark(FaceCanvas& c, Mark mark, float cx, float cy, float s) {
    switch (mark) {
        case Mark::Dots:
            c.Circle(cx, cy, s * 0.34f, FaceCanvas::Hex(0x13804a));
            c.Ring(cx, cy, s * 0.26f, s * 0.04f, kIvory);
            c.Circle(cx, cy, s * 0.18f, FaceCanvas::Hex(0x1d56a8));
            c.Circle(cx, cy, s * 0.09f, FaceCanvas::Hex(0xc2261f));
            break;
        case Mark::Bamboo:
            c.Line(cx, cy - s * 0.36f, cx, cy + s * 0.36f, s * 0.2f, FaceCanvas::Hex(0x0a4a27));
            c.Line(cx, cy - s * 0.36f, cx, cy + s * 0.36f, s * 0.12f, FaceCanvas::Hex(0x1c8a4c));
            for (float t : {-0.36f, 0.f, 0.36f})
                c.Line(cx - s * 0.12f, cy + t * s, cx + s * 0.12f, cy + t * s, s * 0.07f,
                       FaceCanvas::Hex(0x0a4a27));
            break;
        case Mark::Blossom:
            for (int i = 0; i < 5; ++i) {
                const Point p = Around(cx, cy, s * 0.2f, -kPi / 2 + 2 * kPi * i / 5);
                c.Circle(p.x, p.y, s * 0.16f, FaceCanvas::Hex(0xc2261f));
            }
            c.Circle(cx, cy, s * 0.11f, kGold);
            break;
        case Mark::Dragon:
            c.RoundRectFrame(cx - s * 0.26f, cy - s * 0.36f, cx + s * 0.26f, cy + s * 0.36f, s * 0.06f,
                             s * 0.07f, FaceCanvas::Hex(0x1d56a8));
            c.Line(cx, cy - s * 0.24f, cx, cy + s * 0.24f, s * 0.09f, FaceCanvas::Hex(0xc2261f));
            c.Line(cx - s * 0.14f, cy - s * 0.08f, cx + s * 0.14f, cy - s * 0.08f, s * 0.08f,
                   FaceCanvas::Hex(0xc2261f));
            break;
    }
}

// A tile with a mark on its face; `w` wide, 4/3 as tall.
void MarkedTile(FaceCanvas& c, float x0, float y0, float w, Mark mark) {
    const float h = w * 4 / 3;
    Tile(c, x0, y0, w, h, w * 0.12f);
    TileMark(c, mark, x0 + w / 2, y0 + h / 2, w);
}

Mark MarkAt(int i, int j, int seed) { return static_cast<Mark>(static_cast<int>(Hash(i, j, seed) * 4)); }

// Layers of tiles as on the board, each laid over the one below it and shifted up and left by its depth:
// `layers[k]` is (columns, rows) of layer k, centred on (cx, cy). Each upper layer casts a shadow on the one
// below, so the layers part in greyscale too.
void TileStack(FaceCanvas& c, float cx, float cy, float w, const std::vector<std::pair<int, int>>& layers,
               int seed) {
    const float h = w * 4 / 3, lift = w * 0.24f;
    for (std::size_t k = 0; k < layers.size(); ++k) {
        const auto [columns, rows] = layers[k];
        const float x0 = cx - columns * w / 2 - k * lift, y0 = cy - rows * h / 2 - k * lift;
        if (k > 0)
            c.RoundRect(x0 + lift * 0.5f, y0 + lift * 0.5f, x0 + columns * w + lift * 1.2f,
                        y0 + rows * h + lift * 1.2f, w * 0.2f, kBar.WithAlpha(0.4f));
        for (int j = 0; j < rows; ++j)
            for (int i = 0; i < columns; ++i)
                MarkedTile(c, x0 + i * w, y0 + j * h, w - 1, MarkAt(i + 7 * static_cast<int>(k), j, seed));
    }
}

// A soft shadow under a stack, so it stands on the table: darkest under its middle, fading to nothing at the
// ellipse's rim (shaded over the ellipse's own box: the shadows are wide and flat).
void StackShadow(FaceCanvas& c, float cx, float cy, float rx, float ry) {
    c.Shade(static_cast<int>(cx - rx), static_cast<int>(cy - ry), static_cast<int>(cx + rx) + 1,
            static_cast<int>(cy + ry) + 1, [&](float x, float y) {
                const float d2 = ((x - cx) * (x - cx)) / (rx * rx) + ((y - cy) * (y - cy)) / (ry * ry);
                return kBar.WithAlpha(d2 < 1 ? 0.6f * (1 - d2) * (1 - d2) : 0.f);
            });
}

// A pyramid seen from the front, for the banners: rows of `w`-wide tiles narrowing to one, each row standing
// on the one below; its foot centred on (cx, footY).
void FrontPyramid(FaceCanvas& c, float cx, float footY, float w, int seed) {
    const float h = w * 4 / 3;
    StackShadow(c, cx + 3, footY + 3, w * 2, 6);
    for (int row = 0; row < 3; ++row) {
        const int count = 3 - row;
        const float y0 = footY - h - row * h * 0.58f - w * 0.12f;
        for (int i = 0; i < count; ++i)
            MarkedTile(c, cx - count * w / 2 + i * w, y0, w - 1, MarkAt(i, row, seed));
    }
}

// The level's motif for its banner, centred on (cx, cy) in a box about 110 x 90.
void LevelMotif(FaceCanvas& c, int level, float cx, float cy) {
    constexpr float kW = 22;
    switch (level) {
        case 0:  // a pyramid: rows narrowing to one tile on top
            FrontPyramid(c, cx, cy + 36, kW, 3);
            break;
        case 1:  // an open field: one flat row of tiles, every one free
            StackShadow(c, cx + 2, cy + 28, 60, 7);
            TileStack(c, cx, cy + 4, kW, {{4, 1}}, 5);
            break;
        default: {  // the sprint: the pyramid with its top tile flashing as a hint does
            FrontPyramid(c, cx, cy + 36, kW, 7);
            const float h = kW * 4 / 3, top = cy + 36 - h - 2 * h * 0.58f - kW * 0.12f;
            c.RoundRectFrame(cx - kW / 2 - 3, top - 3, cx + kW / 2 + 2, top + h + 2, 5, 3, kGold);
            for (const float a : {-2.6f, -2.1f, -1.57f, -1.04f, -0.54f}) {
                const Point from = Around(cx, top + h / 2, h * 0.78f, a), to = Around(cx, top + h / 2, h, a);
                c.Line(from.x, from.y, to.x, to.y, 2.6f, kGold);
            }
            break;
        }
    }
}

// ---- Banners ----------------------------------------------------------------------------------------------

void Banner(FaceCanvas& c, Lettering& lettering, int level) {
    constexpr float kW = kPromoBannerWidth, kH = kPromoBannerHeight;
    const Ink tops[] = {FaceCanvas::Hex(0x153f33), FaceCanvas::Hex(0x173a2a), FaceCanvas::Hex(0x1a3533)};
    Ground(c, tops[level], FaceCanvas::Hex(0x0a231c), 120, 40, 260, 0);
    c.RoundRectFrame(5, 5, kW - 5, kH - 5, 8, 1.4f, kGold.WithAlpha(0.55f));
    LevelMotif(c, level, 70, 46);
    const Level& l = kLevels[level];
    // "Level 101" small and letter-spaced, the name large, the pitch under it.
    const std::string tag = std::string("LEVEL ") + l.number;
    Lettered(lettering, FontFace::LatinBold, lettering.HasLatin() ? std::string_view(Spaced(tag)) : tag, 296,
             20, 120, 13, kGold, kNoHalo, 0);
    Lettered(lettering, FontFace::LatinBold, l.name, 296, 45, 240, 30, kIvory, kHalo, 3);
    Lettered(lettering, FontFace::Latin, l.pitch, 296, 76, 300, 17, kCaption, kNoHalo, 0);
    c.Line(472, 22, 472, 78, 1, kGold.WithAlpha(0.35f));
    Pill(c, lettering, "Play now", 552, 50, 128, 44);
}

// ---- Full-screen promotion --------------------------------------------------------------------------------

// The game's name on two lines as on the title: "Verdel Mahjong" and "TILE" in gold between rules.
void Name(FaceCanvas& c, Lettering& lettering, float cx, float cy, float width) {
    const float drawn = Lettered(lettering, FontFace::LatinBold, "Verdel Mahjong", cx, cy, width,
                                 width * 0.17f, kIvory, kHalo, 4);
    const std::string tile = Spaced("TILE");
    const float tileY = cy + width * 0.15f;
    const float tileWidth =
        Lettered(lettering, FontFace::LatinBold, lettering.HasLatin() ? std::string_view(tile) : "TILE", cx,
                 tileY, width * 0.4f, width * 0.075f, kGold, kHalo, 2);
    const float half = std::max(80.f, drawn / 2);
    c.Line(cx - half, tileY, cx - tileWidth / 2 - 18, tileY, 2, kGold);
    c.Line(cx + tileWidth / 2 + 18, tileY, cx + half, tileY, 2, kGold);
    for (float side : {-1.f, 1.f}) {
        const float x = cx + side * half;
        c.Polygon({{x - 7, tileY}, {x, tileY - 5}, {x + 7, tileY}, {x, tileY + 5}}, kGold);
    }
}

// The list of levels: for each a medallion with its number, the name and a few words, `step` apart.
void LevelList(FaceCanvas& c, Lettering& lettering, float x0, float y0, float width, float step) {
    for (int i = 0; i < kPromoBannerCount; ++i) {
        const float y = y0 + i * step;
        c.RoundRect(x0, y - step * 0.42f, x0 + width, y + step * 0.42f, 12, kBar.WithAlpha(0.45f));
        c.RoundRectFrame(x0, y - step * 0.42f, x0 + width, y + step * 0.42f, 12, 1, kGold.WithAlpha(0.3f));
        const float mx = x0 + step * 0.5f;
        c.Circle(mx, y, step * 0.3f, kDeepGold);
        c.Circle(mx, y, step * 0.3f - 2.5f, kGold);
        Lettered(lettering, FontFace::LatinBold, kLevels[i].number, mx, y, step * 0.4f, step * 0.2f, kInk,
                 kNoHalo, 0);
        const float tx = mx + step * 0.45f, textWidth = width - (tx - x0) - 14;
        // Each line centred in the space right of the medallion.
        auto textLine = [&](FontFace face, std::string_view text, float cy, float boxHeight, Ink ink) {
            Lettered(lettering, face, text, tx + textWidth / 2, cy, textWidth, boxHeight, ink, kNoHalo, 0);
        };
        textLine(FontFace::LatinBold, kLevels[i].name, y - step * 0.13f, step * 0.26f, kIvory);
        textLine(FontFace::Latin, kLevels[i].gist, y + step * 0.17f, step * 0.18f, kCaption);
    }
}

struct FullScreenLayout {
    float nameX, nameY, nameWidth;
    float tilesX, tilesY, tileWidth;
    float listX, listY, listWidth, listStep;
    float pillX, pillY, pillWidth;
};

void Interstitial(FaceCanvas& c, Lettering& lettering, const FullScreenLayout& l) {
    Ground(c, FaceCanvas::Hex(0x164536), FaceCanvas::Hex(0x081f18), l.tilesX, l.tilesY, 340, 14);
    Name(c, lettering, l.nameX, l.nameY, l.nameWidth);
    StackShadow(c, l.tilesX + 10, l.tilesY + l.tileWidth * 3.5f, l.tileWidth * 4.4f, l.tileWidth * 0.5f);
    TileStack(c, l.tilesX, l.tilesY, l.tileWidth, {{7, 5}, {5, 3}, {3, 1}}, 11);
    LevelList(c, lettering, l.listX, l.listY, l.listWidth, l.listStep);
    Pill(c, lettering, "Get it on the store page", l.pillX, l.pillY, l.pillWidth, 62);
}

// ---- Rewarded promotion ----------------------------------------------------------------------------------

// The reward shown: a stuck row of tiles, a gold circular arrow, and the row dealt anew with a free pair
// lit. `across` lays the three side by side, else one above the other.
void Reshuffle(FaceCanvas& c, float cx, float cy, float w, bool across) {
    const Mark before[] = {Mark::Dots, Mark::Bamboo, Mark::Blossom, Mark::Dragon};
    const Mark after[] = {Mark::Blossom, Mark::Dots, Mark::Blossom, Mark::Bamboo};
    const float h = w * 4 / 3, rowWidth = 4 * w;
    // The rows leave room for the arrow between them.
    const float gap = across ? rowWidth / 2 + w * 1.5f : h * 1.35f;
    const Point first = across ? Point{cx - gap, cy} : Point{cx, cy - gap};
    const Point second = across ? Point{cx + gap, cy} : Point{cx, cy + gap};
    for (const Point p : {first, second}) StackShadow(c, p.x + 6, p.y + h * 0.62f, rowWidth * 0.58f, 9);
    for (int i = 0; i < 4; ++i) {
        const float x = first.x - rowWidth / 2 + i * w;
        MarkedTile(c, x, first.y - h / 2, w - 1, before[i]);
    }
    // The stuck row is dimmed: no pair in it.
    c.RoundRect(first.x - rowWidth / 2 - 2, first.y - h / 2 - 2, first.x + rowWidth / 2 + w * 0.14f,
                first.y + h / 2 + w * 0.14f, w * 0.14f, kBar.WithAlpha(0.45f));
    for (int i = 0; i < 4; ++i) {
        const float x = second.x - rowWidth / 2 + i * w;
        MarkedTile(c, x, second.y - h / 2, w - 1, after[i]);
        if (after[i] == Mark::Blossom)
            c.RoundRectFrame(x - 3, second.y - h / 2 - 3, x + w + 2, second.y + h / 2 + 3, w * 0.16f, 4,
                             kGold);
    }
    // The arrow between them, turning clockwise.
    const float r = across ? w * 0.9f : w * 0.75f;
    const float start = -kPi / 2 + 0.7f, end = -kPi / 2 + 2 * kPi - 0.5f;
    c.Arc(cx, cy, r, w * 0.2f + 2, start, end, kDeepGold);
    c.Arc(cx, cy, r, w * 0.2f, start, end, kGold);
    const Point p = Around(cx, cy, r, end);
    const Point t{-std::sin(end), std::cos(end)}, n{std::cos(end), std::sin(end)};
    const float a = w * 0.42f;
    c.Polygon({{p.x + t.x * a, p.y + t.y * a},
               {p.x + n.x * a * 0.8f, p.y + n.y * a * 0.8f},
               {p.x - n.x * a * 0.8f, p.y - n.y * a * 0.8f}},
              kGold);
}

struct RewardedLayout {
    float headX, headY, headWidth;
    float pictureX, pictureY, tileWidth;
    bool across;
    float textY, textWidth, lineHeight;  // the text centred on the head's x
    float pillY, pillWidth;
};

void Rewarded(FaceCanvas& c, Lettering& lettering, const RewardedLayout& l) {
    Ground(c, FaceCanvas::Hex(0x1a4a3a), FaceCanvas::Hex(0x0a221b), l.pictureX, l.pictureY, 360, 14);
    Lettered(lettering, FontFace::LatinBold, "Stuck? Watch to reshuffle", l.headX, l.headY, l.headWidth,
             l.headWidth * 0.09f, kIvory, kHalo, 4);
    GoldRule(c, l.headX, l.headY + l.headWidth * 0.08f, l.headWidth * 0.35f, kGold.WithAlpha(0.9f));
    Reshuffle(c, l.pictureX, l.pictureY, l.tileWidth, l.across);
    const float x = l.headX, line = l.lineHeight;
    Lettered(lettering, FontFace::Latin, "The tiles left are dealt anew,", x, l.textY, l.textWidth, line,
             kIvory, kNoHalo, 0);
    Lettered(lettering, FontFace::Latin, "so a free pair is there again.", x, l.textY + line * 1.5f,
             l.textWidth, line, kIvory, kNoHalo, 0);
    Lettered(lettering, FontFace::Latin, "Your time and moves carry on.", x, l.textY + line * 3, l.textWidth,
             line * 0.75f, kCaption, kNoHalo, 0);
    Pill(c, lettering, "Reward: a fresh deal", x, l.pillY, l.pillWidth, 58);
}

// The full-screen pictures' layouts: [0] for a portrait window, [1] for a landscape one.
constexpr FullScreenLayout kInterstitialLayouts[2] = {
    // name x, y, width; tiles x, y, tile width; list x, y, width, step; pill x, y, width
    {270, 118, 440, 266, 376, 40, 40, 584, 460, 96, 270, 878, 400},
    {250, 92, 400, 256, 346, 34, 520, 150, 400, 104, 720, 468, 400},
};
constexpr RewardedLayout kRewardedLayouts[2] = {
    // head x, y, width; picture x, y, tile width; rows across; text y, width, line height; pill y, width
    {270, 120, 470, 270, 430, 62, false, 690, 440, 34, 870, 380},
    {480, 84, 620, 480, 224, 50, true, 336, 560, 30, 468, 380},
};

// One full-screen picture, drawn when it is asked for.
platform::LazyTexture FullScreen(const std::shared_ptr<FontRasterizer>& fonts, bool portrait,
                                 void (*draw)(FaceCanvas&, Lettering&, bool portrait), const char* name) {
    return LetteredOnDemand(fonts, [portrait, draw, name](FontRasterizer* text) {
        FaceCanvas canvas(portrait ? kPromoPortraitWidth : kPromoLandscapeWidth,
                          portrait ? kPromoPortraitHeight : kPromoLandscapeHeight);
        Lettering lettering(canvas, text);
        draw(canvas, lettering, portrait);
        return canvas.ToTexture(name);
    });
}

}  // namespace

std::vector<platform::TexturePtr> PromoArt::All() const {
    std::vector<platform::TexturePtr> all;
    for (const platform::LazyTexture& banner : banners) all.push_back(banner.Get());
    for (const platform::LazyTexture* picture :
         {&interstitial.portrait, &interstitial.landscape, &rewarded.portrait, &rewarded.landscape})
        all.push_back(picture->Get());
    return all;
}

PromoArt PromoArt::Make(const std::shared_ptr<FontRasterizer>& fonts) {
    PromoArt art;
    // Made now for the title screen's banner, which shows from its first frame.
    for (int i = 0; i < kPromoBannerCount; ++i)
        art.banners.push_back(LetteredOnDemand(
            fonts,
            [i](FontRasterizer* text) {
                FaceCanvas banner(kPromoBannerWidth, kPromoBannerHeight);
                Lettering lettering(banner, text);
                Banner(banner, lettering, i);
                return banner.ToTexture(kBannerNames[i]);
            },
            true));
    const auto interstitial = [](FaceCanvas& c, Lettering& lettering, bool portrait) {
        Interstitial(c, lettering, kInterstitialLayouts[portrait ? 0 : 1]);
    };
    const auto rewarded = [](FaceCanvas& c, Lettering& lettering, bool portrait) {
        Rewarded(c, lettering, kRewardedLayouts[portrait ? 0 : 1]);
    };
    art.interstitial = {FullScreen(fonts, true, interstitial, kInterstitialPortraitName),
                        FullScreen(fonts, false, interstitial, kInterstitialLandscapeName)};
    art.rewarded = {FullScreen(fonts, true, rewarded, kRewardedPortraitName),
                    FullScreen(fonts, false, rewarded, kRewardedLandscapeName)};
    return art;
}

void PromoArt::LetGoOfMadeAhead() const {
    for (const platform::LazyTexture& banner : banners) banner.LetGoOfAhead();
}

PromoArt PromoArt::StandIns() {
    PromoArt art;
    for (int i = 0; i < kPromoBannerCount; ++i) art.banners.push_back(StandIn(kBannerNames[i], 60 + 30 * i));
    art.interstitial = {StandIn(kInterstitialPortraitName, 150), StandIn(kInterstitialLandscapeName, 170)};
    art.rewarded = {StandIn(kRewardedPortraitName, 190), StandIn(kRewardedLandscapeName, 210)};
    return art;
}

}  // namespace verdel::assets
