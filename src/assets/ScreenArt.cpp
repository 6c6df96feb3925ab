#include "assets/ScreenArt.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <string_view>

#include "assets/ArtKit.hpp"
#include "assets/FaceCanvas.hpp"
#include "assets/Lettering.hpp"

namespace verdel::assets {

namespace {

using platform::FontFace;
using platform::FontRasterizer;
using Ink = FaceCanvas::Ink;
using Point = FaceCanvas::Point;

// The palette, the noise and the tile and lettering helpers are shared with the promotions' pictures.
using namespace art;

// The pictures' names, shared by the real pictures and the stand-ins; icons in the order of Icons::All.
constexpr const char* kHeadNames[kHeadPictureCount] = {"head_bamboo_grove", "head_plum_blossom",
                                                       "head_lotus_pond", "head_cranes_over_hills"};
constexpr const char* kIconNames[kIconCount] = {"icon_music",    "icon_sound", "icon_pause",
                                                "icon_new_game", "icon_home",  "icon_about",
                                                "icon_privacy",  "icon_qr",    "icon_store"};
constexpr const char* kFailedName = "failed_knotted_tile";
constexpr const char* kLogoName = "title_logo";

// A smooth function of the position, sampled every kStep pixels over a box and interpolated in between: for
// washes and wobbles whose detail is far coarser than a pixel, at a small part of the cost of evaluating
// them at every pixel (the grounds would otherwise take most of the time of the whole set).
class CoarseField {
public:
    static constexpr float kStep = 4;

    template <class F>
    CoarseField(float x0, float y0, float width, float height, F f)
        : x0_(x0),
          y0_(y0),
          columns_(static_cast<int>(width / kStep) + 2),
          rows_(static_cast<int>(height / kStep) + 2),
          values_(static_cast<std::size_t>(columns_) * rows_) {
        for (int j = 0; j < rows_; ++j)
            for (int i = 0; i < columns_; ++i)
                values_[static_cast<std::size_t>(j) * columns_ + i] = f(x0 + i * kStep, y0 + j * kStep);
    }

    float At(float x, float y) const {
        const float u = std::clamp((x - x0_) / kStep, 0.f, columns_ - 1.001f);
        const float v = std::clamp((y - y0_) / kStep, 0.f, rows_ - 1.001f);
        const int i = static_cast<int>(u), j = static_cast<int>(v);
        const float fu = u - i, fv = v - j;
        const float* row = &values_[static_cast<std::size_t>(j) * columns_ + i];
        const float top = row[0] + (row[1] - row[0]) * fu;
        const float bottom = row[columns_] + (row[columns_ + 1] - row[columns_]) * fu;
        return top + (bottom - top) * fv;
    }

private:
    float x0_, y0_;
    int columns_, rows_;
    std::vector<float> values_;
};

// A cubic Bézier curve sampled at `steps` + 1 points.
std::vector<Point> Curve(Point a, Point b, Point c, Point d, int steps = 16) {
    std::vector<Point> points;
    for (int i = 0; i <= steps; ++i) {
        const float t = static_cast<float>(i) / steps, u = 1 - t;
        const float wa = u * u * u, wb = 3 * u * u * t, wc = 3 * u * t * t, wd = t * t * t;
        points.push_back(
            {wa * a.x + wb * b.x + wc * c.x + wd * d.x, wa * a.y + wb * b.y + wc * c.y + wd * d.y});
    }
    return points;
}

// A stroke along the points whose width runs from `from` at the first point to `to` at the last, like a
// brush lifted as it goes. Opaque inks only: the round joints overlap.
void Brush(FaceCanvas& c, const std::vector<Point>& path, float from, float to, Ink ink) {
    for (std::size_t i = 1; i < path.size(); ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(path.size() - 1);
        c.Line(path[i - 1].x, path[i - 1].y, path[i].x, path[i].y, from + (to - from) * t, ink);
    }
}

// A leaf or petal from its base to its tip: widest at a third of the way, pointed at the tip. `fullness`
// rounds it (1 a slim leaf, 2 a broad petal).
void Leaf(FaceCanvas& c, Point base, Point tip, float width, Ink ink, float fullness = 1) {
    const float dx = tip.x - base.x, dy = tip.y - base.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    if (length <= 0) return;
    const float nx = -dy / length, ny = dx / length;
    constexpr int kSteps = 8;
    std::vector<Point> points;
    for (int side : {1, -1})
        for (int i = 0; i <= kSteps; ++i) {
            const float t = side > 0 ? static_cast<float>(i) / kSteps : 1 - static_cast<float>(i) / kSteps;
            const float half =
                width / 2 * std::pow(std::max(0.f, std::sin(kPi * std::pow(t, 0.75f))), 1 / fullness);
            points.push_back({base.x + dx * t + nx * half * side, base.y + dy * t + ny * half * side});
        }
    c.Polygon(points, ink);
}

// ---- Head pictures ---------------------------------------------------------------------------------------

constexpr float kHeadW = kHeadPictureWidth;
constexpr float kHeadH = kHeadPictureHeight;

// The lacquer ground: a vertical gradient lit softly in the middle, with a slow mottle like ink on silk.
void HeadGround(FaceCanvas& c, Ink top, Ink bottom, int seed) {
    const CoarseField light(0, 0, kHeadW, kHeadH, [&](float x, float y) {
        const float dx = (x - kHeadW / 2) / (kHeadW / 2), dy = (y - kHeadH * 0.45f) / kHeadH;
        return 0.07f * std::exp(-(dx * dx * 1.5f + dy * dy * 4));
    });
    const CoarseField mottle(0, 0, kHeadW, kHeadH, [&](float x, float y) {
        return Noise(x / 80, y / 40, seed) * 0.65f + Noise(x / 23, y / 13, seed + 1) * 0.35f;
    });
    c.Shade(0, 0, kHeadPictureWidth, kHeadPictureHeight, [&](float x, float y) {
        Ink ink = Mix(Mix(top, bottom, y / kHeadH), kCaption, light.At(x, y));
        const float m = mottle.At(x, y);
        ink = Mix(ink, m > 0.5f ? kCaption : kBar, std::abs(m - 0.5f) * 0.12f);
        ink.a = 1;
        return ink;
    });
}

// A band of mist around `y`, `height` tall, thinning where the noise says.
void Mist(FaceCanvas& c, float y, float height, float strength, int seed) {
    const CoarseField noise(0, y - height, kHeadW, 2 * height + 1,
                            [&](float px, float py) { return Noise(px / 70, py / 18, seed); });
    c.Shade(0, static_cast<int>(y - height), kHeadPictureWidth, static_cast<int>(y + height) + 1,
            [&](float px, float py) {
                const float d = (py - y) / height;
                const float wisp = SmoothStep(0.3f, 0.8f, noise.At(px, py));
                return kCaption.WithAlpha(strength * std::exp(-d * d * 3) * wisp);
            });
}

// A moon or sun: a disc with a soft glow around it.
void Moon(FaceCanvas& c, float cx, float cy, float radius, Ink disc, float glow) {
    const int reach = static_cast<int>(radius * 3);
    c.Shade(
        static_cast<int>(cx) - reach, static_cast<int>(cy) - reach, static_cast<int>(cx) + reach,
        static_cast<int>(cy) + reach, [&](float x, float y) {
            const float d = std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy));
            return kGold.WithAlpha(glow * std::exp(-std::pow(std::max(0.f, d - radius) / radius, 2) * 2.5f));
        });
    c.Circle(cx, cy, radius, disc);
}

// The name with a gold rule under it, centred on a layer of the head pictures' width, for every head
// picture to carry (lettered once: it is the same on all four).
constexpr int kNameLayerHeight = 100;
constexpr float kNameLayerY = 40;  // the name's centre on the layer

FaceCanvas NameLayer(FontRasterizer* fonts) {
    FaceCanvas layer(kHeadPictureWidth, kNameLayerHeight);
    Lettering lettering(layer, fonts);
    const std::string spaced = Spaced(kGameName);
    const float width =
        Lettered(lettering, FontFace::LatinBold, lettering.HasLatin() ? std::string_view(spaced) : kGameName,
                 kHeadW / 2, kNameLayerY, 430, 48, kIvory, kBar.WithAlpha(0.5f), 4);
    GoldRule(layer, kHeadW / 2, kNameLayerY + 34, std::max(60.f, width / 2 - 20), kGold.WithAlpha(0.9f));
    return layer;
}

// The finishing of every head picture: a gold hairline frame, the name centred on `nameY`, and a soft
// transparent edge (alpha falls to 0 over the outer four pixels, corners rounded).
void FrameAndName(FaceCanvas& c, const FaceCanvas& name, float nameY) {
    c.RoundRectFrame(9, 9, kHeadW - 9, kHeadH - 9, 10, 1.4f, kGold.WithAlpha(0.5f));
    c.Place(name, 0, static_cast<int>(nameY - kNameLayerY));
    c.Keep(0, 0, kHeadPictureWidth, kHeadPictureHeight, [](float x, float y) {
        constexpr float kRadius = 14, kFade = 4;
        const float qx = std::max(0.f, std::abs(x - kHeadW / 2) - (kHeadW / 2 - kRadius));
        const float qy = std::max(0.f, std::abs(y - kHeadH / 2) - (kHeadH / 2 - kRadius));
        return SmoothStep(0, kFade, kRadius - std::sqrt(qx * qx + qy * qy));
    });
}

// A bamboo stalk leaning `lean` pixels over the picture's height, in segments `segment` long.
void Stalk(FaceCanvas& c, float x, float lean, float width, float segment, float phase, Ink body, Ink light,
           Ink joint) {
    auto xAt = [&](float y) { return x + lean * (y - kHeadH) / kHeadH; };
    for (float top = phase - segment; top < kHeadH + 10; top += segment) {
        const float y0 = top + 2.5f, y1 = top + segment - 2.5f;
        c.Line(xAt(y0), y0, xAt(y1), y1, width, body);
        c.Line(xAt(y0 + 4) - width * 0.22f, y0 + 4, xAt(y1 - 4) - width * 0.22f, y1 - 4, width * 0.2f,
               light.WithAlpha(0.7f));
        const float yj = top + segment;
        c.Line(xAt(yj) - width / 2 - 1.5f, yj, xAt(yj) + width / 2 + 1.5f, yj, 2.6f, joint);
    }
}

// A spray of bamboo leaves hanging from (x, y), fanned about `angle`.
void LeafSpray(FaceCanvas& c, float x, float y, float angle, float length, Ink ink, Ink light, int count) {
    for (int i = 0; i < count; ++i) {
        const float a = angle + (i - (count - 1) / 2.f) * 0.32f;
        const float l = length * (1 - 0.12f * std::abs(i - (count - 1) / 2.f));
        const Point tip = Around(x, y, l, a);
        Leaf(c, {x, y}, tip, l * 0.2f, i % 2 ? light : ink);
    }
}

void BambooGrove(FaceCanvas& c) {
    HeadGround(c, FaceCanvas::Hex(0x133f32), FaceCanvas::Hex(0x0a261e), 11);
    Moon(c, 628, 46, 21, kPaleGold.WithAlpha(0.92f), 0.22f);
    // Far stalks, faint in the mist.
    const Ink far = Mix(kJadeDeep, kCaption, 0.08f).WithAlpha(0.55f);
    const float farXs[] = {150, 188, 236, 292, 474, 530, 562, 640};
    for (std::size_t i = 0; i < std::size(farXs); ++i)
        Stalk(c, farXs[i], (i % 2 ? -6.f : 8.f), 7, 46, 17.f + 13 * i, far, kJadeDeep, kBar.WithAlpha(0.5f));
    Mist(c, 150, 30, 0.16f, 12);
    // The grove's edge at both ends.
    struct Near {
        float x, lean, width, segment, phase;
    };
    const Near nears[] = {{24, 10, 19, 58, 30},   {66, -5, 15, 52, 8},  {104, 14, 11, 48, 40},
                          {664, -12, 11, 48, 22}, {706, 6, 16, 54, 45}, {748, -8, 20, 60, 12}};
    for (const Near& n : nears)
        Stalk(c, n.x, n.lean, n.width, n.segment, n.phase, kJade, kJadeLight, kGold.WithAlpha(0.8f));
    // Twigs and sprays of leaves reaching inwards.
    struct Spray {
        float x0, y0, x1, y1, angle, length;
        int count;
    };
    const Spray sprays[] = {
        {70, 60, 120, 40, 0.7f, 44, 5},    {108, 100, 150, 92, 0.95f, 40, 4},
        {26, 128, 70, 142, 1.2f, 38, 4},   {104, 28, 146, 18, 0.45f, 36, 3},
        {24, 40, 52, 22, 0.3f, 30, 3},     {66, 150, 112, 164, 1.3f, 30, 3},
        {664, 86, 626, 96, 2.2f, 42, 5},   {706, 128, 668, 146, 2.05f, 40, 4},
        {748, 60, 716, 70, 2.1f, 34, 3},   {706, 40, 680, 24, 2.6f, 30, 3},
        {748, 170, 724, 180, 1.9f, 28, 3},
    };
    for (const Spray& s : sprays) {
        c.Line(s.x0, s.y0, s.x1, s.y1, 2.2f, kJade);
        LeafSpray(c, s.x1, s.y1, s.angle, s.length, kJade, kJadeLight, s.count);
    }
}

// Five round petals with a blush at the heart, gold stamens; `open` 0 a bud, 1 a full flower.
void Blossom(FaceCanvas& c, float cx, float cy, float radius, float turn, float open) {
    if (open <= 0) {
        c.Circle(cx, cy, radius * 0.45f, kIvory);
        c.Circle(cx + radius * 0.12f, cy + radius * 0.25f, radius * 0.25f, kJadeLight);
        return;
    }
    for (int i = 0; i < 5; ++i) {
        const Point p = Around(cx, cy, radius * 0.5f * open, turn + 2 * kPi * i / 5);
        c.Circle(p.x, p.y, radius * 0.52f, kTileEdge);
        c.Circle(p.x, p.y, radius * 0.47f, kIvory);
    }
    c.Circle(cx, cy, radius * 0.42f, kBlush.WithAlpha(0.55f));
    for (int i = 0; i < 9; ++i) {
        const float a = turn + 2 * kPi * i / 9 + 0.2f;
        const Point p = Around(cx, cy, radius * 0.48f, a);
        c.Line(cx, cy, p.x, p.y, 0.9f, kDeepGold);
        c.Circle(p.x, p.y, 1.3f, kGold);
    }
    c.Circle(cx, cy, radius * 0.14f, kDeepGold);
}

// A branch: bronze wood with a gold light along its top edge.
void Branch(FaceCanvas& c, const std::vector<Point>& path, float from, float to) {
    Brush(c, path, from, to, kBronze);
    std::vector<Point> lit = path;
    for (std::size_t i = 0; i < lit.size(); ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(lit.size() - 1);
        lit[i].y -= (from + (to - from) * t) * 0.22f;
    }
    Brush(c, lit, from * 0.3f, to * 0.3f, kDeepGold);
}

void PlumBlossom(FaceCanvas& c) {
    HeadGround(c, FaceCanvas::Hex(0x113a2d), FaceCanvas::Hex(0x0a251d), 21);
    // A round window behind the right branch, a thin gold ring with a faint moonlit fill.
    Moon(c, 688, 74, 56, kPaleGold.WithAlpha(0.07f), 0.05f);
    c.Ring(688, 74, 56, 1.6f, kGold.WithAlpha(0.45f));
    c.Ring(688, 74, 50, 0.9f, kGold.WithAlpha(0.25f));
    Mist(c, 165, 26, 0.12f, 22);
    // Two boughs, from the top left corner and from the bottom right one, with twigs growing from points
    // along them and blossoms and buds on both.
    const auto left = Curve({-10, 34}, {70, 14}, {92, 110}, {178, 150});
    const auto right = Curve({780, 172}, {700, 176}, {700, 80}, {622, 50});
    const std::vector<Point> twigs[] = {
        Curve(left[4], {84, 34}, {116, 22}, {150, 22}, 8),
        Curve(left[3], {40, 50}, {30, 80}, {22, 112}, 8),
        Curve(left[9], {110, 100}, {128, 96}, {158, 90}, 8),
        Curve(left[11], {96, 128}, {84, 150}, {70, 172}, 8),
        Curve(left[14], {168, 148}, {190, 162}, {218, 170}, 8),
        Curve(right[4], {720, 130}, {736, 100}, {752, 70}, 8),
        Curve(right[9], {690, 100}, {672, 120}, {640, 140}, 8),
        Curve(right[12], {664, 62}, {672, 40}, {690, 22}, 8),
        Curve(right[2], {736, 150}, {744, 128}, {758, 116}, 6),
    };
    Branch(c, left, 16, 4);
    Branch(c, right, 16, 4);
    for (const auto& twig : twigs) Branch(c, twig, 5, 1.5f);
    struct Flower {
        Point at;
        float radius, turn, open;
    };
    const Flower flowers[] = {
        {left[2], 12, 0.2f, 1},         {left[6], 14, 0.9f, 1},       {left[8], 10, 0.1f, 0.8f},
        {left[12], 13, 1.4f, 1},        {left[16], 7, 0, 0},          {twigs[0][3], 12, 0.4f, 1},
        {twigs[0][6], 9, 1.0f, 0.8f},   {twigs[1][4], 11, 0.7f, 1},   {twigs[2][5], 10, 0.3f, 0.85f},
        {twigs[3][5], 10, 0.6f, 1},     {twigs[4][4], 11, 0.3f, 1},   {right[3], 14, 0.3f, 1},
        {right[7], 13, 1.1f, 1},        {right[11], 12, 0.8f, 1},     {right[14], 9, 0.2f, 0.8f},
        {right[16], 7, 0, 0},           {twigs[5][4], 12, 0.5f, 1},   {twigs[6][4], 11, 0.1f, 1},
        {twigs[7][5], 10, 0.9f, 0.85f}, {twigs[8][3], 8, 0.4f, 0.8f},
    };
    for (const Flower& f : flowers) Blossom(c, f.at.x, f.at.y, f.radius, f.turn, f.open);
    for (const auto& twig : twigs) Blossom(c, twig.back().x, twig.back().y, 6, 0, 0);  // a bud at each tip
    // A few petals in the air.
    const Point drifting[] = {{262, 140}, {300, 160}, {520, 150}, {488, 170}, {268, 58}};
    for (std::size_t i = 0; i < std::size(drifting); ++i)
        c.Ellipse(drifting[i].x, drifting[i].y, 3.6f, 2.2f, 0.6f * i, kIvory.WithAlpha(0.7f));
}

// A lily pad seen from the side: a flattened disc with a notch, darker at the rim, and its veins.
void LilyPad(FaceCanvas& c, float cx, float cy, float rx, float ry, float notch) {
    std::vector<Point> points{{cx, cy}};
    for (int i = 0; i <= 24; ++i) {
        const float a = notch + 0.22f + (2 * kPi - 0.44f) * i / 24;
        points.push_back({cx + std::cos(a) * rx, cy + std::sin(a) * ry});
    }
    c.Polygon(points, kJadeDeep);
    for (Point& p : points) p = {cx + (p.x - cx) * 0.9f, cy + (p.y - cy) * 0.86f - 1};
    c.Polygon(points, kJade);
    for (int i = 1; i < 9; ++i) {
        const float a = notch + 2 * kPi * i / 9;
        c.Line(cx, cy, cx + std::cos(a) * rx * 0.82f, cy + std::sin(a) * ry * 0.8f, 1.1f,
               kJadeLight.WithAlpha(0.45f));
    }
}

// A lotus flower opening upwards from (cx, cy): pointed petals, ivory with blushed tips, and a gold heart.
void Lotus(FaceCanvas& c, float cx, float cy, float size) {
    auto petal = [&](float angle, float length, float width) {
        const Point tip = Around(cx, cy, length, angle);
        Leaf(c, {cx, cy}, tip, width + 2.5f, kTileEdge, 1.6f);
        Leaf(c, {cx, cy}, tip, width, kIvory, 1.6f);
        const Point from = Around(cx, cy, length * 0.55f, angle);
        Leaf(c, from, tip, width * 0.55f, kBlush.WithAlpha(0.7f), 1.4f);
    };
    for (float a : {-2.75f, -0.39f, -2.25f, -0.89f}) petal(a, size * 0.9f, size * 0.34f);
    c.Ellipse(cx, cy - size * 0.18f, size * 0.26f, size * 0.12f, 0, kDeepGold);
    for (int i = 0; i < 7; ++i)
        c.Circle(cx - size * 0.2f + i * size * 0.066f, cy - size * 0.24f, size * 0.035f, kGold);
    for (float a : {-1.95f, -1.18f, -1.57f}) petal(a, size, size * 0.36f);
}

void LotusPond(FaceCanvas& c) {
    HeadGround(c, FaceCanvas::Hex(0x103829), FaceCanvas::Hex(0x0d3a2d), 31);
    // Ripples: thin bright lines on the water, closer together towards the viewer.
    const CoarseField wobble(0, 96, kHeadW, kHeadH - 96,
                             [](float x, float y) { return Noise(x / 55, y / 14, 32); });
    const CoarseField breaks(0, 96, kHeadW, kHeadH - 96,
                             [](float x, float y) { return Noise(x / 40, y / 6, 33); });
    c.Shade(0, 96, kHeadPictureWidth, kHeadPictureHeight, [&](float x, float y) {
        const float depth = (y - 96) / (kHeadH - 96);
        const float wave = std::sin((y + 7 * wobble.At(x, y)) * (0.32f + depth * 0.25f));
        // |wave| to the 40th power: a sharp crest of light on each wave.
        const float w2 = wave * wave, w8 = w2 * w2 * w2 * w2, w32 = w8 * w8 * w8 * w8;
        return kCaption.WithAlpha(w32 * w8 * 0.2f * SmoothStep(0, 0.35f, depth) *
                                  SmoothStep(0.35f, 0.7f, breaks.At(x, y)));
    });
    // Far pads, then the flowers' stems and reflections, then the near pads.
    for (const Point p : {Point{250, 122}, Point{300, 128}, Point{470, 126}, Point{548, 120}})
        LilyPad(c, p.x, p.y, 22, 5, 0.6f);
    c.Line(122, 122, 130, 176, 3, kJadeDeep);
    c.Line(652, 114, 644, 170, 3, kJadeDeep);
    c.Line(40, 104, 46, 170, 2.4f, kJadeDeep);
    c.Shade(96, 150, 150, 192, [](float x, float y) {
        return kIvory.WithAlpha(0.08f * std::exp(-std::pow((x - 124) / 12, 2)) * (1 - (y - 150) / 42));
    });
    struct Pad {
        float x, y, rx, ry, notch;
    };
    const Pad pads[] = {{64, 168, 52, 14, 4.2f}, {178, 182, 46, 12, 1.0f}, {340, 190, 58, 12, 4.5f},
                        {430, 176, 34, 9, 0.2f}, {560, 186, 50, 12, 5.0f}, {676, 170, 56, 14, 1.6f},
                        {150, 146, 30, 7, 5.6f}, {600, 144, 28, 7, 3.4f},  {744, 150, 30, 8, 4.4f}};
    for (const Pad& p : pads) LilyPad(c, p.x, p.y, p.rx, p.ry, p.notch);
    Lotus(c, 122, 118, 44);
    Lotus(c, 652, 110, 50);
    // A bud on its stem.
    Leaf(c, {40, 106}, {34, 70}, 18, kTileEdge, 1.5f);
    Leaf(c, {40, 106}, {34, 70}, 15, kIvory, 1.5f);
    Leaf(c, {38, 90}, {34, 70}, 9, kBlush.WithAlpha(0.7f), 1.3f);
    // Fireflies over the water.
    const Point flies[] = {{172, 40}, {226, 128}, {318, 98}, {446, 132},
                           {548, 96}, {600, 36},  {730, 64}, {86, 60}};
    for (const Point f : flies) {
        c.Circle(f.x, f.y, 7, kGold.WithAlpha(0.12f));
        c.Circle(f.x, f.y, 2, kPaleGold);
    }
}

// A ridge of hills whose top follows a sum of waves, filled below in `ink`, with mist rising from its foot
// onto the ridge behind and a gold line along its crest.
void Ridge(FaceCanvas& c, float base, float amplitude, float scale, int seed, Ink ink, float goldLine) {
    auto crest = [=](float x) {
        return base - amplitude * (0.55f * std::sin(x / (90 * scale) + seed) +
                                   0.3f * std::sin(x / (37 * scale) + 2 * seed) +
                                   0.35f * (Noise(x / (60 * scale), 0.5f, seed) - 0.5f) * 2);
    };
    std::vector<float> crests(kHeadPictureWidth);
    for (int x = 0; x < kHeadPictureWidth; ++x) crests[x] = crest(x + 0.5f);
    const int top = static_cast<int>(base - amplitude * 1.3f) - 2;
    c.Shade(0, top - 24, kHeadPictureWidth, kHeadPictureHeight, [&](float x, float y) {
        const float edge = crests[static_cast<std::size_t>(x)];
        if (y < edge - 0.5f) return kCaption.WithAlpha(0.1f * std::exp(-(edge - y) / 10));
        Ink fill = ink;
        fill.a = Clamp01(y - edge + 0.5f);
        // The mist of the valley below lies at the ridge's foot.
        fill = Mix(fill, kCaption.WithAlpha(fill.a), 0.07f * SmoothStep(edge + 10, kHeadH, y));
        return fill;
    });
    if (goldLine > 0)
        for (float x = 0; x < kHeadW; x += 3)
            c.Line(x, crest(x), x + 3, crest(x + 3), 1.3f, kGold.WithAlpha(goldLine));
}

// A crane in flight at (x, y), `span` wide, facing right (left when `mirror`), its wings raised by `lift`
// (0 level, 1 high): a long neck stretched out, the legs trailing, wing tips and tail of a darker grey.
void Crane(FaceCanvas& c, float x, float y, float span, bool mirror, float lift) {
    const float s = span / 100;
    auto at = [&](Point p) { return Point{x + (mirror ? -p.x : p.x) * s, y + p.y * s}; };
    auto outline = [&](std::vector<Point> points) {
        for (Point& p : points) p = at(p);
        return points;
    };
    auto line = [&](Point a, Point b, float width, Ink ink) {
        const Point pa = at(a), pb = at(b);
        c.Line(pa.x, pa.y, pb.x, pb.y, width * s, ink);
    };
    // A wing from its root on the back (front and back end) to its tip, each edge a curve through two
    // control points; the outer part and the fingered primaries in `tips`.
    auto wing = [&](Point front, Point c1, Point c2, Point back, Point d1, Point d2, Point tip, Ink ink,
                    Ink tips) {
        const auto leading = Curve(front, c1, c2, tip, 14), trailing = Curve(back, d1, d2, tip, 14);
        std::vector<Point> whole = leading, outer(leading.begin() + 10, leading.end());
        whole.insert(whole.end(), trailing.rbegin(), trailing.rend());
        outer.insert(outer.end(), trailing.rbegin(), trailing.rbegin() + 6);
        c.Polygon(outline(whole), ink);
        c.Polygon(outline(outer), tips);
        const Point from = trailing[8];
        for (int i = 0; i < 4; ++i) {
            const Point base = trailing[9 + i];
            const float spread = 0.5f - 0.2f * i;
            const float dx = tip.x - from.x, dy = tip.y - from.y;
            const Point end{base.x + (dx * std::cos(spread) - dy * std::sin(spread)) * (0.95f - 0.1f * i),
                            base.y + (dx * std::sin(spread) + dy * std::cos(spread)) * (0.95f - 0.1f * i)};
            Leaf(c, at(base), at(end), 5 * s, tips);
        }
    };
    const Ink shade = Mix(kIvory, kCaption, 0.45f);
    const Ink tips = Mix(kCaption, kJadeDeep, 0.5f);
    // Far wing, behind the body and foreshortened.
    const float farTip = -34 - 16 * lift, nearTip = -40 - 22 * lift;
    wing({12, -3}, {16, -14}, {20, farTip * 0.75f}, {-2, -2}, {0, -14}, {10, farTip * 0.8f}, {20, farTip},
         shade, tips);
    // Legs trailing behind, tail, body.
    line({-14, 3}, {-50, 8}, 1.8f, kDeepGold);
    line({-14, 4}, {-49, 12}, 1.8f, kDeepGold);
    c.Polygon(outline({{-16, -1}, {-32, 2}, {-30, 6}, {-14, 5}}), tips);
    const Point body = at({0, 1});
    c.Ellipse(body.x, body.y, 21 * s, 6.5f * s, mirror ? 0.1f : -0.1f, kIvory);
    // Near wing.
    wing({10, -2}, {8, nearTip * 0.4f}, {-4, nearTip * 0.85f}, {-14, 0}, {-26, nearTip * 0.25f},
         {-34, nearTip * 0.6f}, {-26, nearTip}, kIvory, tips);
    // Neck, head with its crown, and beak.
    line({14, -2}, {38, -11}, 3.2f, kIvory);
    const Point head = at({40, -12}), crown = at({40, -14});
    c.Circle(head.x, head.y, 3.8f * s, kIvory);
    c.Circle(crown.x, crown.y, 1.6f * s, kGold);
    line({42, -12}, {55, -9}, 1.5f, kDeepGold);
}

void CranesOverHills(FaceCanvas& c) {
    HeadGround(c, FaceCanvas::Hex(0x0f3628), FaceCanvas::Hex(0x1a4a3a), 41);
    Moon(c, 650, 70, 28, kGold.WithAlpha(0.9f), 0.28f);
    // Cloud bands, drawn in gold hairlines as on lacquer.
    const Ink cloud = kGold.WithAlpha(0.35f);
    c.Line(586, 96, 700, 96, 2, cloud);
    c.Line(614, 104, 736, 104, 2, cloud);
    c.Line(22, 132, 110, 132, 2, cloud);
    c.Line(44, 140, 150, 140, 2, cloud);
    Ridge(c, 130, 18, 1.3f, 1, FaceCanvas::Hex(0x1d5746), 0.35f);
    Ridge(c, 152, 16, 1.0f, 3, FaceCanvas::Hex(0x154434), 0.2f);
    Ridge(c, 174, 10, 0.8f, 5, FaceCanvas::Hex(0x0c2c22), 0);
    Crane(c, 82, 96, 112, false, 0.6f);
    Crane(c, 136, 40, 44, false, 0.2f);
    Crane(c, 716, 136, 56, true, 0.9f);
    Crane(c, 672, 150, 34, true, 0.1f);
}

// ---- Icons -----------------------------------------------------------------------------------------------

void MusicIcon(FaceCanvas& c) {
    c.Ellipse(29, 72, 12, 8.5f, -0.4f, kIvory);
    c.Ellipse(67, 64, 12, 8.5f, -0.4f, kIvory);
    c.Line(37.5f, 69, 37.5f, 24, 6, kIvory);
    c.Line(75.5f, 61, 75.5f, 16, 6, kIvory);
    c.Polygon({{34.5f, 18}, {78.5f, 8}, {78.5f, 22}, {34.5f, 32}}, kIvory);
}

void SoundIcon(FaceCanvas& c) {
    c.RoundRect(10, 35, 30, 61, 3, kIvory);
    c.Polygon({{27, 35}, {50, 16}, {50, 80}, {27, 61}}, kIvory);
    c.Arc(50, 48, 17, 7, -0.85f, 0.85f, kIvory);
    c.Arc(50, 48, 32, 7, -0.9f, 0.9f, kIvory);
}

void PauseIcon(FaceCanvas& c) {
    c.RoundRect(22, 16, 40, 80, 4, kIvory);
    c.RoundRect(56, 16, 74, 80, 4, kIvory);
}

void NewGameIcon(FaceCanvas& c) {
    constexpr float kCx = 48, kCy = 50, kR = 30;
    const float start = -kPi / 2 + 0.8f, end = -kPi / 2 + 2 * kPi - 0.25f;
    c.Arc(kCx, kCy, kR, 9, start, end, kIvory);
    // The arrowhead at the end, pointing along the circle (clockwise).
    const Point p = Around(kCx, kCy, kR, end);
    const Point tangent{-std::sin(end), std::cos(end)}, radial{std::cos(end), std::sin(end)};
    c.Polygon({{p.x + tangent.x * 18, p.y + tangent.y * 18},
               {p.x + radial.x * 14 - tangent.x * 2, p.y + radial.y * 14 - tangent.y * 2},
               {p.x - radial.x * 14 - tangent.x * 2, p.y - radial.y * 14 - tangent.y * 2}},
              kIvory);
}

void HomeIcon(FaceCanvas& c) {
    c.RoundRect(62, 16, 73, 40, 1.5f, kIvory);
    c.Polygon({{48, 10}, {90, 48}, {80, 52}, {48, 23}, {16, 52}, {6, 48}}, kIvory);
    c.Polygon({{48, 28}, {76, 53}, {76, 86}, {20, 86}, {20, 53}}, kIvory);
    FaceCanvas door(kIconSize, kIconSize);
    door.RoundRect(40, 58, 56, 92, 5, kIvory);
    c.Cut(door);
}

void AboutIcon(FaceCanvas& c) {
    c.Ring(48, 48, 38, 7.5f, kIvory);
    c.Circle(48, 28, 6, kIvory);
    c.RoundRect(42, 40, 54, 72, 3, kIvory);
    c.RoundRect(37, 66, 59, 73, 2, kIvory);
}

void PrivacyIcon(FaceCanvas& c) {
    std::vector<Point> shield = Curve({48, 6}, {62, 14}, {74, 16}, {84, 16}, 8);
    for (const Point p : Curve({84, 16}, {86, 52}, {70, 76}, {48, 90}, 12)) shield.push_back(p);
    for (const Point p : Curve({48, 90}, {26, 76}, {10, 52}, {12, 16}, 12)) shield.push_back(p);
    for (const Point p : Curve({12, 16}, {22, 16}, {34, 14}, {48, 6}, 8)) shield.push_back(p);
    c.Polygon(shield, kIvory);
    FaceCanvas tick(kIconSize, kIconSize);
    tick.Line(31, 48, 43, 60, 9, kIvory);
    tick.Line(43, 60, 65, 36, 9, kIvory);
    c.Cut(tick);
}

void QrIcon(FaceCanvas& c) {
    for (const Point corner : {Point{10, 10}, Point{58, 10}, Point{10, 58}}) {
        c.RoundRectFrame(corner.x + 3, corner.y + 3, corner.x + 25, corner.y + 25, 3, 6, kIvory);
        c.RoundRect(corner.x + 9, corner.y + 9, corner.x + 19, corner.y + 19, 1.5f, kIvory);
    }
    // Modules on a grid of 8-pixel cells in the free corner and between the finders.
    const int cells[][2] = {{7, 7},  {8, 7},   {10, 7}, {7, 8},  {9, 8}, {10, 9}, {7, 10}, {8, 10}, {10, 10},
                            {9, 11}, {11, 11}, {8, 11}, {11, 8}, {5, 1}, {5, 3},  {5, 5},  {1, 5},  {3, 5}};
    for (const auto& cell : cells) {
        const float x = 10 + (cell[0] - 1) * 8.f * 76 / 88, y = 10 + (cell[1] - 1) * 8.f * 76 / 88;
        c.RoundRect(x, y, x + 6.6f, y + 6.6f, 1.2f, kIvory);
    }
}

void StoreIcon(FaceCanvas& c) {
    c.Arc(48, 36, 15, 6.5f, kPi, 2 * kPi, kIvory);
    c.Line(33, 36, 33, 42, 6.5f, kIvory);
    c.Line(63, 36, 63, 42, 6.5f, kIvory);
    c.Polygon({{16, 36}, {80, 36}, {85, 86}, {11, 86}}, kIvory);
    FaceCanvas star(kIconSize, kIconSize);
    std::vector<Point> points;
    for (int i = 0; i < 10; ++i) points.push_back(Around(48, 63, i % 2 ? 6.5f : 15, -kPi / 2 + kPi * i / 5));
    star.Polygon(points, kIvory);
    c.Cut(star);
}

// The icons built from their pictures, in the order of Icons::All.
ScreenArt::Icons IconsFrom(const std::array<platform::TexturePtr, kIconCount>& all) {
    return {all[0], all[1], all[2], all[3], all[4], all[5], all[6], all[7], all[8]};
}

// ---- Tiles for the failed picture and the logo ------------------------------------------------------------

// A gold cord along the points: a dark edge (so it reads on ivory without its colour), the gold and a light.
void Cord(FaceCanvas& c, const std::vector<Point>& path, float width) {
    Brush(c, path, width + 3, width + 3, FaceCanvas::Hex(0x4a3410));
    Brush(c, path, width, width, kDeepGold);
    std::vector<Point> lit = path;
    for (Point& p : lit) p.y -= width * 0.22f;
    Brush(c, lit, width * 0.32f, width * 0.32f, kPaleGold);
}

}  // namespace

platform::TexturePtr MakeHeadPicture(int index, FontRasterizer* fonts) {
    struct Head {
        void (*draw)(FaceCanvas&);
        float nameY;
    };
    const Head heads[kHeadPictureCount] = {
        {BambooGrove, 88}, {PlumBlossom, 88}, {LotusPond, 74}, {CranesOverHills, 80}};
    if (index < 0 || index >= kHeadPictureCount) return nullptr;
    FaceCanvas canvas(kHeadPictureWidth, kHeadPictureHeight);
    heads[index].draw(canvas);
    FrameAndName(canvas, NameLayer(fonts), heads[index].nameY);
    return canvas.ToTexture(kHeadNames[index]);
}

ScreenArt::Icons MakeIcons() {
    void (*const draws[kIconCount])(FaceCanvas&) = {MusicIcon, SoundIcon,   PauseIcon, NewGameIcon, HomeIcon,
                                                    AboutIcon, PrivacyIcon, QrIcon,    StoreIcon};
    std::array<platform::TexturePtr, kIconCount> all;
    for (int i = 0; i < kIconCount; ++i) {
        FaceCanvas canvas(kIconSize, kIconSize);
        draws[i](canvas);
        all[i] = canvas.ToTexture(kIconNames[i]);
    }
    return IconsFrom(all);
}

platform::TexturePtr MakeFailedPicture() {
    constexpr float kSize = kFailedPictureSize, kMid = kSize / 2;
    FaceCanvas c(kFailedPictureSize, kFailedPictureSize);
    // A medallion of the table's green with a gold ring, so the picture keeps its ground on any panel.
    c.Circle(kMid, kMid, 122, FaceCanvas::Hex(0x174837));
    c.Shade(0, 0, kFailedPictureSize, kFailedPictureSize, [&](float x, float y) {
        const float d = std::sqrt((x - kMid) * (x - kMid) + (y - kMid + 30) * (y - kMid + 30));
        return kCaption.WithAlpha(0.1f * (1 - SmoothStep(0, 110, d)) * (d < 121 ? 1.f : 0.f));
    });
    c.Ring(kMid, kMid, 115, 2, kGold.WithAlpha(0.65f));
    c.Ellipse(kMid + 6, 204, 62, 10, 0, kBar.WithAlpha(0.45f));
    Tile(c, 82, 44, 90, 150, 10);
    // The face, engraved with the one of dots, quiet in green.
    c.Ring(127, 119, 30, 4, kJade.WithAlpha(0.55f));
    c.Ring(127, 119, 19, 2.5f, kJade.WithAlpha(0.45f));
    c.Circle(127, 119, 8, kJade.WithAlpha(0.5f));
    // The cord around the tile and its knot: two loops, a wrapped middle and two hanging ends.
    Cord(c, {{74, 122}, {180, 122}}, 7);
    Cord(c, Curve({126, 122}, {104, 96}, {80, 108}, {92, 124}, 14), 6);
    Cord(c, Curve({92, 124}, {100, 136}, {118, 130}, {126, 122}, 10), 6);
    Cord(c, Curve({128, 122}, {150, 96}, {174, 108}, {162, 124}, 14), 6);
    Cord(c, Curve({162, 124}, {154, 136}, {136, 130}, {128, 122}, 10), 6);
    Cord(c, Curve({122, 126}, {114, 146}, {104, 160}, {98, 178}, 12), 6);
    Cord(c, Curve({132, 126}, {142, 148}, {150, 164}, {160, 176}, 12), 6);
    c.RoundRect(117, 113, 137, 133, 5, FaceCanvas::Hex(0x4a3410));
    c.RoundRect(119.5f, 115.5f, 134.5f, 130.5f, 3.5f, kDeepGold);
    c.Line(122, 119, 132, 119, 2, kPaleGold);
    // Tassels at the ends.
    for (const Point end : {Point{98, 178}, Point{160, 176}}) {
        c.Circle(end.x, end.y, 6, FaceCanvas::Hex(0x4a3410));
        c.Circle(end.x, end.y, 4.5f, kDeepGold);
        for (int i = -2; i <= 2; ++i)
            c.Line(end.x + i * 1.6f, end.y + 4, end.x + i * 2.4f, end.y + 16, 1.4f, kDeepGold);
    }
    return c.ToTexture(kFailedName);
}

platform::TexturePtr MakeTitleLogo(FontRasterizer* fonts) {
    FaceCanvas c(kTitleLogoWidth, kTitleLogoHeight);
    // A little stack of tiles, two on the table and one laid across them, as on the board.
    Tile(c, 26, 108, 74, 100, 9);
    Tile(c, 104, 108, 74, 100, 9);
    // The faces below show under the top tile: the one of dots and a bamboo.
    c.Circle(63, 176, 22, FaceCanvas::Hex(0x13804a));
    c.Ring(63, 176, 17, 2, kIvory);
    c.Circle(63, 176, 12, FaceCanvas::Hex(0x1d56a8));
    c.Circle(63, 176, 7, FaceCanvas::Hex(0xc2261f));
    c.Circle(63, 176, 2.2f, kGold);
    c.Line(141, 152, 141, 196, 12, FaceCanvas::Hex(0x0a4a27));
    c.Line(141, 152, 141, 196, 8, FaceCanvas::Hex(0x1c8a4c));
    for (float y : {152.f, 174.f, 196.f}) c.Line(134, y, 148, y, 4, FaceCanvas::Hex(0x0a4a27));
    Tile(c, 62, 42, 74, 100, 9);
    // The top tile's plum blossom.
    for (int i = 0; i < 5; ++i) {
        const Point p = Around(99, 90, 15, -kPi / 2 + 2 * kPi * i / 5);
        c.Circle(p.x, p.y, 11.5f, FaceCanvas::Hex(0xc2261f));
    }
    c.Circle(99, 90, 8.5f, kGold);
    c.Circle(99, 90, 3, FaceCanvas::Hex(0xc2261f));
    // The name on two lines: "Verdel Mahjong" large, and "TILE" letter-spaced in gold between rules.
    Lettering lettering(c, fonts);
    const float textX = 470;
    const float width = Lettered(lettering, FontFace::LatinBold, "Verdel Mahjong", textX, 104, 500, 92,
                                 kIvory, kBar.WithAlpha(0.55f), 5);
    const float half = std::max(120.f, width / 2);
    const std::string tile = Spaced("TILE");
    const float tileWidth =
        Lettered(lettering, FontFace::LatinBold, lettering.HasLatin() ? std::string_view(tile) : "TILE",
                 textX, 184, 220, 40, kGold, kBar.WithAlpha(0.5f), 3);
    c.Line(textX - half, 184, textX - tileWidth / 2 - 22, 184, 2, kGold);
    c.Line(textX + tileWidth / 2 + 22, 184, textX + half, 184, 2, kGold);
    c.Polygon({{textX - half - 8, 184}, {textX - half, 179}, {textX - half + 8, 184}, {textX - half, 189}},
              kGold);
    c.Polygon({{textX + half - 8, 184}, {textX + half, 179}, {textX + half + 8, 184}, {textX + half, 189}},
              kGold);
    return c.ToTexture(kLogoName);
}

ScreenArt ScreenArt::Make(const std::shared_ptr<FontRasterizer>& fonts) {
    ScreenArt art;
    // One head picture shows at a time (600 kB each): each is made when a game shows it.
    for (int i = 0; i < kHeadPictureCount; ++i)
        art.heads.push_back(
            LetteredOnDemand(fonts, [i](FontRasterizer* text) { return MakeHeadPicture(i, text); }));
    art.icons = MakeIcons();
    // Shown only when a game is stuck (260 kB): made then.
    art.failed = platform::LazyTexture::MadeBy(MakeFailedPicture);
    // Made now as well, for a title screen shown first.
    art.logo = LetteredOnDemand(fonts, MakeTitleLogo, true);
    return art;
}

void ScreenArt::LetGoOfMadeAhead() const { logo.LetGoOfAhead(); }

ScreenArt ScreenArt::StandIns() {
    ScreenArt art;
    for (int i = 0; i < kHeadPictureCount; ++i) art.heads.push_back(StandIn(kHeadNames[i], 40 + i * 40));
    std::array<platform::TexturePtr, kIconCount> icons;
    for (int i = 0; i < kIconCount; ++i) icons[i] = StandIn(kIconNames[i], 250);
    art.icons = IconsFrom(icons);
    art.failed = StandIn(kFailedName, 200);
    art.logo = StandIn(kLogoName, 220);
    return art;
}

}  // namespace verdel::assets
