// The drawing helpers the game's pictures share: the table's palette, colour mixing, smooth noise, tiles
// standing on the table and the lettering of names over the art.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <numbers>
#include <string>
#include <string_view>

#include "assets/FaceCanvas.hpp"
#include "assets/Lettering.hpp"
#include "platform/FontRasterizer.hpp"
#include "platform/LazyTexture.hpp"

namespace verdel::assets::art {

using Ink = FaceCanvas::Ink;
using Point = FaceCanvas::Point;

inline constexpr float kPi = std::numbers::pi_v<float>;
inline constexpr std::string_view kGameName = "Verdel Mahjong Tile";

// The table's palette: the colours the game's own screens use.
inline constexpr Ink kIvory{0.98f, 0.95f, 0.86f};
inline constexpr Ink kGold{1.00f, 0.80f, 0.25f};
inline constexpr Ink kCaption{0.70f, 0.82f, 0.76f};
inline constexpr Ink kBar{0.03f, 0.10f, 0.08f};
// Shades painted with it: jade greens lighter than the table (the art is gold and jade on dark lacquer, so
// every motif stands out from the ground by its lightness as well as its hue).
inline const Ink kJadeDeep = FaceCanvas::Hex(0x1f5443);
inline const Ink kJade = FaceCanvas::Hex(0x33785d);
inline const Ink kJadeLight = FaceCanvas::Hex(0x6fb392);
inline const Ink kBronze = FaceCanvas::Hex(0x8a6a35);
inline const Ink kDeepGold = FaceCanvas::Hex(0xc0902f);
inline const Ink kPaleGold = FaceCanvas::Hex(0xf3dc96);
inline const Ink kBlush = FaceCanvas::Hex(0xeab9a8);
inline const Ink kTileBack = FaceCanvas::Hex(0x1d5c45);
inline const Ink kTileEdge = FaceCanvas::Hex(0xd9ccae);

// Inline: the grounds call these at every pixel.

// `t` of the way from `a` to `b`, alpha included.
inline Ink Mix(Ink a, Ink b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

inline float Clamp01(float v) { return std::clamp(v, 0.f, 1.f); }

// 0 below edge0, 1 above edge1, a smooth S between.
inline float SmoothStep(float edge0, float edge1, float x) {
    const float t = Clamp01((x - edge0) / (edge1 - edge0));
    return t * t * (3 - 2 * t);
}

// A repeatable value in [0, 1) for a grid point and a seed.
inline float Hash(int x, int y, int seed) {
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u +
                      static_cast<std::uint32_t>(y) * 668265263u +
                      static_cast<std::uint32_t>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xffffff) / 16777216.f;
}

// Smooth value noise in 0..1 with features about one unit apart. Floors by conversion: std::floor is a
// library call on the baseline x86-64 target, and the grounds ask for noise at every pixel.
inline float Noise(float x, float y, int seed) {
    const int ix = static_cast<int>(x) - (x < 0), iy = static_cast<int>(y) - (y < 0);
    const float fx = static_cast<float>(ix), fy = static_cast<float>(iy);
    const float tx = (x - fx) * (x - fx) * (3 - 2 * (x - fx)), ty = (y - fy) * (y - fy) * (3 - 2 * (y - fy));
    const float a = Hash(ix, iy, seed), b = Hash(ix + 1, iy, seed);
    const float c = Hash(ix, iy + 1, seed), d = Hash(ix + 1, iy + 1, seed);
    const float top = a + (b - a) * tx, bottom = c + (d - c) * tx;
    return top + (bottom - top) * ty;
}

// The point `radius` away from (cx, cy) in the direction `angle` (radians, clockwise on screen from +x).
Point Around(float cx, float cy, float radius, float angle);
// `text` fitted to the box and centred on (cx, cy) in the Latin face, over a dark halo `haloWidth` pixels
// wide that keeps it readable over the art; the built-in capitals when there is no font. Returns the ink
// width.
float Lettered(Lettering& lettering, platform::FontFace face, std::string_view text, float cx, float cy,
               float boxWidth, float boxHeight, Ink ink, Ink halo, float haloWidth);
// Letter-spaced text: hair spaces between the letters (the fonts have them; the strokes leave them out).
std::string Spaced(std::string_view text);
// A gold rule with a diamond at its middle, `halfWidth` each side of (cx, y).
void GoldRule(FaceCanvas& c, float cx, float y, float halfWidth, Ink ink);
// A one-pixel grey picture named `name`: the stand-in of a picture in runs that draw nothing.
// A lettered picture that `draw` makes whenever it is asked for (see platform::LazyTexture), and now as
// well when `ahead`. Fitting the lettering opens the fonts at many sizes: a picture made on demand lets them
// go again (play draws its text at a few); one made ahead, beside the start-up's other pictures, leaves them
// to the start-up's end.
using Drawing = std::function<platform::TexturePtr(platform::FontRasterizer* fonts)>;
platform::LazyTexture LetteredOnDemand(const std::shared_ptr<platform::FontRasterizer>& fonts, Drawing draw,
                                       bool ahead = false);

platform::TexturePtr StandIn(const char* name, int shade);
// An upright tile: its deep green back showing below and to the right, the ivory face with a fine rim.
void Tile(FaceCanvas& c, float x0, float y0, float width, float height, float depth);

}  // namespace verdel::assets::art
