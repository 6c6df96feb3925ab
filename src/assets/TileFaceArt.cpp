/*
 * Paints the tile faces from filled shapes and lettering and returns them as finished textures.
 * MakeTileFaces goes through the face indices in order, gives each a fresh canvas, and hands it to
 * the painter of the family whose index range it falls in. The painters work in the 120 by 160
 * drawing space with y pointing down, and lay shapes over each other, so the order of their calls
 * decides what stays visible. Character sizes are measured once, before the first face, and passed
 * to the painters that use text; an empty size sends them to Latin letters or drawn shapes. Shrunk
 * then averages each drawing down to the size that is kept.
 */
#include "assets/TileFaceArt.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <optional>
#include <string>
#include <string_view>

#include "assets/FaceCanvas.hpp"
#include "assets/Lettering.hpp"

namespace verdel::assets {

namespace {

using platform::FontFace;
using Ink = FaceCanvas::Ink;
using Point = FaceCanvas::Point;

// Floats, so the centre (60, 80) and what is derived from it need no casts. Most positions below
// are plain numbers laid out around that centre, such as columns at 28, 60 and 92, and do not
// follow a change of the drawing size.
constexpr float kW = kTileFaceDrawWidth;
constexpr float kH = kTileFaceDrawHeight;
constexpr float kCx = kW / 2;
constexpr float kCy = kH / 2;
constexpr float kPi = std::numbers::pi_v<float>;

// The inks of a traditional set.
const Ink kNavy = FaceCanvas::Hex(0x18234d);
const Ink kRed = FaceCanvas::Hex(0xc2261f);
const Ink kGreen = FaceCanvas::Hex(0x13804a);
const Ink kBlue = FaceCanvas::Hex(0x1d56a8);
const Ink kInlay = FaceCanvas::Hex(0xfdfaf0);  // white inlay inside coloured shapes
const Ink kGold = FaceCanvas::Hex(0xe0a526);

// ---- Bamboo ----------------------------------------------------------------------------------------------

struct StickColours {
    // `dark` gives the outline, the joints and the shaded side, `body` the fill, and `light` the
    // highlights.
    Ink dark, body, light;
};
const StickColours kGreenStick{FaceCanvas::Hex(0x0a4a27), FaceCanvas::Hex(0x1c8a4c),
                               FaceCanvas::Hex(0x8fd9a8)};
const StickColours kBlueStick{FaceCanvas::Hex(0x10306b), FaceCanvas::Hex(0x2763b8),
                              FaceCanvas::Hex(0x9cbcf0)};
const StickColours kRedStick{FaceCanvas::Hex(0x7a1210), FaceCanvas::Hex(0xc9302a), FaceCanvas::Hex(0xf5a08f)};

// A bamboo stick centred on (cx, cy), `angle` radians from upright: two rounded segments between three
// bulging joints, lit from the left.
void Stick(FaceCanvas& c, float cx, float cy, float length, float width, float angle,
           const StickColours& colours) {
    // With y pointing down, angle 0 gives (0, -1), straight up. A positive angle leans the top to
    // the right: 0.26 gives about (0.26, -0.97).
    const float dx = std::sin(angle), dy = -std::cos(angle);  // along the stick, towards its top
    const float px = -dy, py = dx;                            // across it, to its right
    // Leaves room for the end joints, which are 4.2 thick: a stick of length 59 has its end joints
    // at 27.5 from the centre, and they reach 29.6, about half the length.
    const float half = length / 2 - 2;
    // Turns stick coordinates into canvas ones: `t` runs from the centre towards the top, `across`
    // to the right, so the drawing below needs no case for tilted sticks.
    auto at = [&](float t, float across) {
        return Point{cx + dx * t + px * across, cy + dy * t + py * across};
    };
    // Upper segment first, then the lower one as its mirror image along the stick.
    for (float sign : {1.f, -1.f}) {
        Point a = at(sign * half, 0), b = at(sign * 1.5f, 0);
        c.Line(a.x, a.y, b.x, b.y, width, colours.dark);
        c.Line(a.x, a.y, b.x, b.y, width - 3, colours.body);
        // The highlight lies left of the middle (negative `across`) and the faint shade right of
        // it; both stop short of the joints.
        Point sa = at(sign * (half - 3.5f), -width * 0.2f), sb = at(sign * 5, -width * 0.2f);
        c.Line(sa.x, sa.y, sb.x, sb.y, width * 0.2f, colours.light.WithAlpha(0.9f));
        Point da = at(sign * (half - 4), width * 0.24f), db = at(sign * 5.5f, width * 0.24f);
        c.Line(da.x, da.y, db.x, db.y, width * 0.1f, colours.dark.WithAlpha(0.35f));
    }
    // Drawn after the segments, so the joints cover their ends. The middle one, 4.2 thick, also
    // hides the gap of 3 left between the two segments, and each sticks out 1.2 beyond the stick's
    // sides.
    for (float t : {half, 0.f, -half}) {
        Point a = at(t, -width / 2 - 1.2f), b = at(t, width / 2 + 1.2f);
        c.Line(a.x, a.y, b.x, b.y, 4.2f, colours.dark);
        Point la = at(t + 0.4f, -width / 2 + 0.8f), lb = at(t + 0.4f, width / 2 - 0.8f);
        c.Line(la.x, la.y, lb.x, lb.y, 1.1f, colours.light.WithAlpha(0.55f));
    }
}

// The one of bamboo: a peacock-like bird perched on a bamboo branch.
// Drawing calls with coordinates and sizes scaled about a point, so a picture can be sized as a whole.
class Scaled {
public:
    // The point (fromX, fromY) of the picture lands on (toX, toY), and everything else moves away
    // from it by `scale`. The canvas is held by reference, so it must outlive this object.
    Scaled(FaceCanvas& canvas, float scale, float fromX, float fromY, float toX, float toY)
        : c_(canvas), s_(scale), fx_(fromX), fy_(fromY), tx_(toX), ty_(toY) {}
    void Circle(float x, float y, float r, Ink ink) { c_.Circle(X(x), Y(y), r * s_, ink); }
    // The angle passes through unchanged, since an equal scale in both directions turns nothing.
    void Ellipse(float x, float y, float rx, float ry, float a, Ink ink) {
        c_.Ellipse(X(x), Y(y), rx * s_, ry * s_, a, ink);
    }
    void Line(float x0, float y0, float x1, float y1, float w, Ink ink) {
        c_.Line(X(x0), Y(y0), X(x1), Y(y1), w * s_, ink);
    }
    // Takes the points by value because it moves them in place before passing them on.
    void Polygon(std::vector<Point> points, Ink ink) {
        for (Point& p : points) p = {X(p.x), Y(p.y)};
        c_.Polygon(points, ink);
    }

private:
    // With the bird's numbers, x = 14 (the branch's left end) becomes 60 + (14 - 58) * 1.12 =
    // 10.7.
    float X(float x) const { return tx_ + (x - fx_) * s_; }
    float Y(float y) const { return ty_ + (y - fy_) * s_; }
    FaceCanvas& c_;
    float s_, fx_, fy_, tx_, ty_;
};

// Painted from back to front: tail, branch, legs, body, wing, head. Moving a step changes what
// covers what; the branch, for one, has to come after the feathers that hang behind it.
void Bird(FaceCanvas& canvas) {
    // Enlarges the bird by 1.12 and moves its point (58, 90) to (60, 84). The coordinates below
    // are those before scaling.
    Scaled c(canvas, 1.12f, 58, 90, 60, 84);
    const Ink dark = FaceCanvas::Hex(0x0a4a27);
    const Ink body = FaceCanvas::Hex(0x1c8a4c);
    const Ink light = FaceCanvas::Hex(0x7fcf98);
    // Tail feathers hanging down behind the branch, fanned, each with an eye.
    const std::array<std::array<float, 3>, 5> feathers = {
        {{1.05f, 44, 1.f}, {1.3f, 46, 0.f}, {1.55f, 45, 1.f}, {1.8f, 40, 0.f}, {0.8f, 38, 0.f}}};
    // Each entry holds an angle, a length and a colour choice. Angles start at the x axis and grow
    // clockwise on screen, so about 1.57 hangs straight down and smaller ones swing to the right.
    for (const auto& f : feathers) {
        float angle = f[0], length = f[1];
        float bx = 64, by = 100;
        float ex = bx + std::cos(angle) * length, ey = by + std::sin(angle) * length;
        // The ellipse is centred halfway between root and tip and turned along the feather. The
        // second one is slightly smaller, which leaves a dark edge.
        c.Ellipse((bx + ex) / 2, (by + ey) / 2, length / 2 + 2, 5.2f, angle, dark);
        c.Ellipse((bx + ex) / 2, (by + ey) / 2, length / 2 + 0.6f, 3.8f, angle, f[2] > 0 ? body : light);
        // Steps back 5 from the tip along the feather, so the eye sits inside its end.
        float ox = ex - std::cos(angle) * 5, oy = ey - std::sin(angle) * 5;
        c.Circle(ox, oy, 5, kBlue);
        c.Circle(ox, oy, 2.2f, kGold);
    }
    // The branch it sits on.
    c.Line(14, 124, 92, 116, 7, FaceCanvas::Hex(0x7a4a1c));
    c.Line(14, 124, 92, 116, 3.5f, FaceCanvas::Hex(0xb07a3a));
    // A line whose two ends are the same point, for a knot on the branch: at x = 52 the branch's
    // middle is at y = 120.1.
    c.Line(52, 120.2f, 52, 120.2f, 8, FaceCanvas::Hex(0x7a4a1c));
    // Legs.
    c.Line(50, 100, 46, 119, 3, kRed);
    c.Line(60, 102, 60, 118, 3, kRed);
    // Body, breast and wing.
    c.Ellipse(56, 82, 21, 27, -0.55f, dark);
    c.Ellipse(56, 82, 19, 25, -0.55f, body);
    c.Ellipse(45, 78, 9, 17, -0.35f, kRed);
    c.Ellipse(46, 80, 5, 12, -0.35f, FaceCanvas::Hex(0xf07a4a));
    c.Ellipse(63, 84, 12, 21, -0.65f, dark);
    c.Ellipse(63, 84, 10, 19, -0.65f, FaceCanvas::Hex(0x2aa063));
    // Three feather lines on the wing, with t = 0, 0.5 and 1 moving both ends from the first line
    // to the last.
    for (int i = 0; i < 3; ++i) {
        float t = static_cast<float>(i) / 2;
        c.Line(57 + t * 5, 76 + t * 10, 72 + t * 2, 98 + t * 2, 1.6f, dark);
    }
    // Neck, head, crest, eye and beak.
    c.Ellipse(43, 58, 7, 13, 0.3f, body);
    c.Circle(41, 45, 12, dark);
    c.Circle(41, 45, 10.5f, body);
    // Three crest feathers fanned about straight up (-pi/2), 0.38 radians apart. The tips are
    // measured from (43, 44), but the lines start higher, at (43, 36), just inside the top of the
    // head.
    for (int i = -1; i <= 1; ++i) {
        float a = -kPi / 2 + i * 0.38f;
        float tx = 43 + std::cos(a) * 20, ty = 44 + std::sin(a) * 20;
        c.Line(43, 36, tx, ty, 1.8f, dark);
        c.Circle(tx, ty, 3, kRed);
    }
    c.Polygon({{31, 41}, {16, 48}, {31, 50}}, kGold);
    c.Circle(38, 43, 4.2f, kInlay);
    c.Circle(37.4f, 43, 2.2f, kNavy);
    c.Ellipse(44, 52, 6, 2.5f, 0.2f, light.WithAlpha(0.8f));
}

// Takes 1 to 9; any other value leaves the canvas as it was.
void Bamboo(FaceCanvas& c, int value) {
    const StickColours& g = kGreenStick;
    const StickColours& b = kBlueStick;
    const StickColours& r = kRedStick;
    constexpr float kLong = 59, kShort = 43, kWidth = 15, kNarrow = 13;
    constexpr float kTop2 = 45, kBottom2 = 115;
    constexpr float kRow1 = 31, kRow2 = 80, kRow3 = 129;
    // Two rows use long sticks and three rows short ones, so that they clear each other: long ones
    // span 15.5 to 74.5 and 85.5 to 144.5, while short ones are 43 long on rows 49 apart, which
    // leaves 6 between them.
    switch (value) {
        case 1:
            Bird(c);
            break;
        case 2:
            Stick(c, kCx, kTop2, kLong, kWidth, 0, g);
            Stick(c, kCx, kBottom2, kLong, kWidth, 0, b);
            break;
        case 3:
            Stick(c, kCx, kTop2, kLong, kWidth, 0, b);
            Stick(c, 38, kBottom2, kLong, kWidth, 0, g);
            Stick(c, 82, kBottom2, kLong, kWidth, 0, g);
            break;
        case 4:
            Stick(c, 38, kTop2, kLong, kWidth, 0, b);
            Stick(c, 82, kTop2, kLong, kWidth, 0, g);
            Stick(c, 38, kBottom2, kLong, kWidth, 0, g);
            Stick(c, 82, kBottom2, kLong, kWidth, 0, b);
            break;
        case 5:
            Stick(c, 28, kTop2, kLong, kWidth, 0, b);
            Stick(c, 92, kTop2, kLong, kWidth, 0, g);
            Stick(c, 28, kBottom2, kLong, kWidth, 0, g);
            Stick(c, 92, kBottom2, kLong, kWidth, 0, b);
            Stick(c, kCx, kCy, kLong, kWidth, 0, r);
            break;
        case 6:
            for (float x : {28.f, kCx, 92.f}) {
                Stick(c, x, kTop2, kLong, kWidth, 0, g);
                Stick(c, x, kBottom2, kLong, kWidth, 0, b);
            }
            break;
        case 7:
            Stick(c, kCx, kRow1, kShort, kNarrow, 0, r);
            for (float x : {28.f, kCx, 92.f}) {
                Stick(c, x, kRow2, kShort, kNarrow, 0, g);
                Stick(c, x, kRow3, kShort, kNarrow, 0, g);
            }
            break;
        // The tilted inner sticks lean together at the top in the upper row and at the bottom in
        // the lower one. Their near ends come to about x = 52 and 68, just far enough apart for
        // joints 15.4 wide.
        case 8: {
            constexpr float kTilt = 0.26f;
            Stick(c, 19, kTop2, kLong, kNarrow, 0, g);
            Stick(c, 101, kTop2, kLong, kNarrow, 0, g);
            Stick(c, 45, kTop2, kLong, kNarrow, kTilt, b);
            Stick(c, 75, kTop2, kLong, kNarrow, -kTilt, b);
            Stick(c, 19, kBottom2, kLong, kNarrow, 0, g);
            Stick(c, 101, kBottom2, kLong, kNarrow, 0, g);
            Stick(c, 45, kBottom2, kLong, kNarrow, -kTilt, b);
            Stick(c, 75, kBottom2, kLong, kNarrow, kTilt, b);
            break;
        }
        case 9:
            for (float y : {kRow1, kRow2, kRow3}) {
                Stick(c, 28, y, kShort, kNarrow, 0, g);
                Stick(c, kCx, y, kShort, kNarrow, 0, r);
                Stick(c, 92, y, kShort, kNarrow, 0, b);
            }
            break;
        default:
            break;
    }
}

// ---- Dots ------------------------------------------------------------------------------------------------

struct DotColours {
    // `rim` fills the whole coin first; `core` covers its middle.
    Ink rim, core;
};
const DotColours kBlueDot{kBlue, kRed};
const DotColours kGreenDot{kGreen, kBlue};
const DotColours kRedDot{kRed, kGreen};

// One coin: a coloured rim with a white inlay ring, a core of the accent colour and a white centre.
void Dot(FaceCanvas& c, float cx, float cy, float r, const DotColours& colours) {
    // Every measure is a fraction of `r`, so coins of all sizes keep the same look. At r = 20 the
    // ring lies at 14 and the core ends at 9.2, so the rim colour shows again between them.
    c.Circle(cx, cy, r, colours.rim);
    c.Ring(cx, cy, r * 0.7f, r * 0.13f, kInlay);
    c.Circle(cx, cy, r * 0.46f, colours.core);
    // Eight beads, an eighth of a turn apart, inside the core and clear of the white centre.
    for (int i = 0; i < 8; ++i) {
        float a = kPi * i / 4;
        c.Circle(cx + std::cos(a) * r * 0.3f, cy + std::sin(a) * r * 0.3f, r * 0.07f, kInlay);
    }
    c.Circle(cx, cy, r * 0.12f, kInlay);
}

// The one of dots: a large ornamented coin.
void BigDot(FaceCanvas& c) {
    const float r = 46;
    c.Circle(kCx, kCy, r, kGreen);
    c.Ring(kCx, kCy, r - 6.5f, 2.2f, kInlay);
    // The extra quarter turn lays each petal along the circle instead of pointing outwards. The
    // count must stay even for red and blue to alternate all the way round.
    for (int i = 0; i < 16; ++i) {
        float a = 2 * kPi * i / 16;
        c.Ellipse(kCx + std::cos(a) * 32, kCy + std::sin(a) * 32, 5.2f, 3.2f, a + kPi / 2,
                  i % 2 ? kRed : kBlue);
    }
    c.Ring(kCx, kCy, 25, 2.2f, kInlay);
    c.Circle(kCx, kCy, 22, kBlue);
    c.Ring(kCx, kCy, 17, 1.6f, kInlay);
    c.Circle(kCx, kCy, 14, kRed);
    // These petals point outwards, from 3.4 to 12.6, within the red disc of 14. The gold centre,
    // drawn last, covers their inner ends.
    for (int i = 0; i < 8; ++i) {
        float a = 2 * kPi * i / 8;
        c.Ellipse(kCx + std::cos(a) * 8, kCy + std::sin(a) * 8, 4.6f, 2.4f, a, kInlay);
    }
    c.Circle(kCx, kCy, 3.6f, kGold);
}

// Takes 1 to 9 and draws nothing for other values. The radius shrinks as the coins get more
// numerous, so that neighbours do not touch.
void Dots(FaceCanvas& c, int value) {
    switch (value) {
        case 1:
            BigDot(c);
            break;
        case 2:
            Dot(c, kCx, 44, 26, kGreenDot);
            Dot(c, kCx, 116, 26, kBlueDot);
            break;
        case 3:
            Dot(c, 30, 34, 20, kBlueDot);
            Dot(c, kCx, kCy, 20, kRedDot);
            Dot(c, 90, 126, 20, kGreenDot);
            break;
        case 4:
            Dot(c, 34, 46, 22, kBlueDot);
            Dot(c, 86, 46, 22, kGreenDot);
            Dot(c, 34, 114, 22, kGreenDot);
            Dot(c, 86, 114, 22, kBlueDot);
            break;
        case 5:
            Dot(c, 31, 38, 19, kBlueDot);
            Dot(c, 89, 38, 19, kGreenDot);
            Dot(c, kCx, kCy, 19, kRedDot);
            Dot(c, 31, 122, 19, kGreenDot);
            Dot(c, 89, 122, 19, kBlueDot);
            break;
        // The green pair is set apart from the red ones by a gap of 20, against 6 between the two
        // red rows.
        case 6:
            Dot(c, 36, 32, 18, kGreenDot);
            Dot(c, 84, 32, 18, kGreenDot);
            for (float y : {88.f, 130.f}) {
                Dot(c, 36, y, 18, kRedDot);
                Dot(c, 84, y, 18, kRedDot);
            }
            break;
        // The three green coins step down by 16 for each 34 across, which puts their centres about
        // 37.6 apart, more than the 30 two radii need.
        case 7:
            Dot(c, 26, 24, 15, kGreenDot);
            Dot(c, kCx, 40, 15, kGreenDot);
            Dot(c, 94, 56, 15, kGreenDot);
            for (float y : {96.f, 134.f}) {
                Dot(c, 40, y, 17, kRedDot);
                Dot(c, 80, y, 17, kRedDot);
            }
            break;
        // Rows 36 apart with radius 17 leave only 2 between the coins, so there is no room to
        // enlarge them.
        case 8:
            for (float y : {26.f, 62.f, 98.f, 134.f}) {
                Dot(c, 38, y, 17, kBlueDot);
                Dot(c, 82, y, 17, kBlueDot);
            }
            break;
        // One colour for each row, at y = 33, 80 and 127.
        case 9: {
            const DotColours* rows[3] = {&kBlueDot, &kRedDot, &kGreenDot};
            for (int row = 0; row < 3; ++row)
                for (float x : {25.f, kCx, 95.f}) Dot(c, x, 33 + row * 47.f, 16, *rows[row]);
            break;
        }
        default:
            break;
    }
}

// ---- Characters, honours, seasons and flowers -------------------------------------------------------------

const char* const kNumerals[9] = {"一", "二", "三", "四", "五", "六", "七", "八", "九"};

// Text sizes shared by all faces of a family. An empty one means the Chinese form is not drawn and
// the painter takes its Latin or drawn form.
struct Sizes {
    std::optional<int> numeral, wan, honour, bonus;
};

// Each size is fitted on one sample character and used for its whole family, so that, say, the
// nine numerals come out at one size instead of each filling its box differently.
Sizes FitSizes(const Lettering& p) {
    Sizes s;
    if (!p.HasCjk()) return s;
    s.numeral = p.FitSize(FontFace::Cjk, "四", 58, 46);
    s.wan = p.FitSize(FontFace::Cjk, "萬", 84, 72);
    s.honour = p.FitSize(FontFace::Cjk, "發", 86, 98);
    s.bonus = p.FitSize(FontFace::Cjk, "夏", 80, 86);
    return s;
}

// `value` must be 1 to 9: it indexes the numerals and is turned into a single digit character.
void Character(Lettering& p, const Sizes& sizes, int value) {
    const std::string digit(1, static_cast<char>('0' + value));
    // Both sizes are needed, so a face never mixes a Chinese numeral with a Latin word or the
    // reverse.
    if (sizes.numeral && sizes.wan) {
        p.Text(FontFace::Cjk, kNumerals[value - 1], kCx, 41, *sizes.numeral, kNavy, 1.2f);
        p.Text(FontFace::Cjk, "萬", kCx, 107, *sizes.wan, kRed, 1.0f);
        p.Label(digit, 13, 14, 13, kNavy);
        return;
    }
    // Without Chinese characters the digit becomes the main picture instead of a small corner
    // mark.
    p.Label(digit, kCx, 56, 64, kNavy);
    p.FittedLabel("WAN", kCx, 124, 84, 26, kRed);
}

// The red dragon's character as shapes, for a set without the Chinese font.
void DrawnZhong(FaceCanvas& c) {
    // A wide box crossed by an upright stroke through its middle, which runs on 26 above the box
    // and 36 below it.
    c.RoundRectFrame(28, 52, 92, 100, 4, 10, kRed);
    c.Line(kCx, 26, kCx, 136, 11, kRed);
}

void WhiteDragon(FaceCanvas& c) {
    // Both frames are centred on (60, 80), the inner one 11 further in on each side. No text is
    // used, so this face is the same with or without fonts.
    c.RoundRectFrame(22, 26, 98, 134, 7, 7, kBlue);
    c.RoundRectFrame(33, 37, 87, 123, 3, 2.6f, kBlue);
    // A diamond on each corner of the outer frame, drawn after it so that it covers the corner.
    for (float x : {22.f, 98.f})
        for (float y : {26.f, 134.f}) {
            c.Polygon({{x - 7, y}, {x, y - 7}, {x + 7, y}, {x, y + 7}}, kBlue);
            c.Circle(x, y, 2.4f, kInlay);
        }
}

// Index 0 to 3 are the winds, 4 the red dragon, 5 the green one, and anything above is drawn as
// the white one. The order has to match the names in MakeTileFaces.
void Honour(Lettering& p, const Sizes& sizes, int index) {
    static const char* const kWinds[4] = {"東", "南", "西", "北"};
    static const char* const kWindLetters[4] = {"E", "S", "W", "N"};
    FaceCanvas& c = p.Canvas();
    if (index < 4) {
        if (sizes.honour) {
            p.Text(FontFace::Cjk, kWinds[index], kCx, 86, *sizes.honour, kNavy, 1.6f);
            p.Label(kWindLetters[index], 14, 15, 14, kRed);
        } else {
            p.Label(kWindLetters[index], kCx, kCy, 80, kNavy);
        }
        return;
    }
    switch (index) {
        case 4:
            // The size was fitted on another character, so the result of drawing this one is
            // tested too: the shapes step in both when there is no size and when the text call
            // reports failure.
            if (!sizes.honour || !p.Text(FontFace::Cjk, "中", kCx, 82, *sizes.honour, kRed, 1.8f))
                DrawnZhong(c);
            break;
        case 5:
            if (sizes.honour) {
                p.Text(FontFace::Cjk, "發", kCx, 82, *sizes.honour, kGreen, 1.4f);
            } else {
                p.Label("F", kCx, kCy, 80, kGreen);
            }
            break;
        default:
            WhiteDragon(c);
            break;
    }
}

// Seasons wear a warm sun; flowers a cool five-petalled blossom.
void Sun(FaceCanvas& c, float cx, float cy, Ink ink) {
    // Eight rays from 7 to 10.5, which leaves a gap of 2 around the disc of radius 5.
    for (int i = 0; i < 8; ++i) {
        float a = kPi * i / 4;
        c.Line(cx + std::cos(a) * 7, cy + std::sin(a) * 7, cx + std::cos(a) * 10.5f, cy + std::sin(a) * 10.5f,
               2, ink);
    }
    c.Circle(cx, cy, 5, ink);
}

void Blossom(FaceCanvas& c, float cx, float cy, Ink ink) {
    // Starting at -pi/2 points the first petal up. Neighbouring petals are about 6.5 apart with a
    // radius of 4.2, so they overlap into one flower.
    for (int i = 0; i < 5; ++i) {
        float a = 2 * kPi * i / 5 - kPi / 2;
        c.Circle(cx + std::cos(a) * 5.5f, cy + std::sin(a) * 5.5f, 4.2f, ink);
    }
    c.Circle(cx, cy, 3, kGold);
}

// `index` is 0 to 3 within the family, and `season` chooses which of the paired tables it looks
// up.
void Bonus(Lettering& p, const Sizes& sizes, bool season, int index) {
    static const char* const kSeasons[4] = {"春", "夏", "秋", "冬"};
    static const char* const kFlowers[4] = {"梅", "蘭", "菊", "竹"};
    static const char* const kSeasonNames[4] = {"SPRING", "SUMMER", "AUTUMN", "WINTER"};
    static const char* const kFlowerNames[4] = {"PLUM", "ORCHID", "MUM", "BAMBOO"};
    static const unsigned kSeasonInks[4] = {0xc8342a, 0xc4520f, 0x9a6b06, 0x9c2950};
    static const unsigned kFlowerInks[4] = {0x2c63b0, 0x6a3ea6, 0x0f8088, 0x2f7d3a};
    FaceCanvas& c = p.Canvas();
    const Ink ink = FaceCanvas::Hex(season ? kSeasonInks[index] : kFlowerInks[index]);
    const std::string digit(1, static_cast<char>('1' + index));
    // A thin frame in the family's colour.
    c.RoundRectFrame(7, 7, kW - 7, kH - 7, 8, 1.6f, ink.WithAlpha(0.7f));
    if (season) {
        Sun(c, 100, 21, ink);
    } else {
        Blossom(c, 100, 21, ink);
    }
    // With a character to show, the digit goes to the top left, level with the sun or blossom on
    // the right. Otherwise the digit takes the middle and the English name stands below it.
    if (sizes.bonus) {
        p.Label(digit, 20, 21, 15, ink);
        p.Text(FontFace::Cjk, season ? kSeasons[index] : kFlowers[index], kCx, 88, *sizes.bonus, ink, 1.4f);
        return;
    }
    p.Label(digit, kCx, 74, 58, ink);
    p.FittedLabel(season ? kSeasonNames[index] : kFlowerNames[index], kCx, 130, 92, 16, ink);
}

// The picture at a smaller size: each pixel the average of the area it covers, weighted by alpha so the
// transparent ground does not darken the edges of the ink.
platform::TexturePtr Shrunk(const platform::TexturePtr& source, int width, int height) {
    auto result = std::make_shared<platform::Texture>(source->name, width, height);
    // Source pixels for each result pixel along one side: 120 / 96 = 1.25, and the same for the
    // height.
    const float sx = static_cast<float>(source->width) / static_cast<float>(width);
    const float sy = static_cast<float>(source->height) / static_cast<float>(height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // The area this pixel covers in the source, usually with fractional edges: x = 1
            // covers 1.25 to 2.5.
            const float x0 = x * sx, x1 = (x + 1) * sx, y0 = y * sy, y1 = (y + 1) * sy;
            float r = 0, g = 0, b = 0, a = 0, area = 0;
            // The upper end is rounded up to take in a partly covered last pixel. The check
            // against the source's size keeps a rounding error in the float edges from reading
            // past the picture.
            for (int py = static_cast<int>(y0); py < static_cast<int>(std::ceil(y1)) && py < source->height;
                 ++py)
                for (int px = static_cast<int>(x0);
                     px < static_cast<int>(std::ceil(x1)) && px < source->width; ++px) {
                    // The share of the source pixel that lies inside the area, width times height.
                    // For x = 1, pixel 1 counts 0.75 across and pixel 2 counts 0.5, together the
                    // 1.25 covered.
                    const float w = (std::min<float>(px + 1, x1) - std::max<float>(px, x0)) *
                                    (std::min<float>(py + 1, y1) - std::max<float>(py, y0));
                    const std::uint32_t p = source->At(px, py);
                    // Alpha is the top byte and red the lowest. Weighting colour by alpha lets a
                    // clear pixel add to the area but not to the colour.
                    const float alpha = static_cast<float>(p >> 24) * w;
                    r += static_cast<float>(p & 0xff) * alpha;
                    g += static_cast<float>((p >> 8) & 0xff) * alpha;
                    b += static_cast<float>((p >> 16) & 0xff) * alpha;
                    a += alpha;
                    area += w;
                }
            // A fully transparent area has no colour to average, and going on would divide by
            // zero.
            if (a <= 0 || area <= 0) continue;
            // Adding 0.5 rounds to nearest when the cast cuts off the fraction. The clamp comes
            // first because casting a float outside the byte's range is undefined.
            const auto byte = [](float v) {
                return static_cast<std::uint8_t>(std::clamp(v + 0.5f, 0.0f, 255.0f));
            };
            // Colour is divided by the summed alpha, coverage by the area: half opaque red and
            // half clear gives full red at alpha 128, not a darker red.
            result->At(x, y) = platform::PackRgba(byte(r / a), byte(g / a), byte(b / a), byte(a / area));
        }
    return result;
}

}  // namespace

std::vector<platform::TexturePtr> MakeTileFaces(platform::FontRasterizer* fonts) {
    std::vector<platform::TexturePtr> faces;
    faces.reserve(kTileFaceCount);
    // Measuring needs a Lettering, and that needs a canvas; nothing is drawn on this one, so a
    // single pixel will do.
    FaceCanvas measuring(1, 1);
    const Sizes sizes = FitSizes(Lettering(measuring, fonts));
    for (int i = 0; i < kTileFaceCount; ++i) {
        // A new canvas for each face, so nothing of the last one shows through.
        FaceCanvas canvas(kTileFaceDrawWidth, kTileFaceDrawHeight);
        Lettering painter(canvas, fonts);
        std::string name;
        // Each test relies on the ones before it having failed, so the offsets must stay in rising
        // order. Index 30, for example, passes the first three, falls below the seasons' 34, and
        // becomes honour 30 - 27 = 3, north.
        if (i < kBambooFacesOffset) {
            Character(painter, sizes, i - kCharacterFacesOffset + 1);
            name = "characters_" + std::to_string(i - kCharacterFacesOffset + 1);
        } else if (i < kDotFacesOffset) {
            Bamboo(canvas, i - kBambooFacesOffset + 1);
            name = "bamboo_" + std::to_string(i - kBambooFacesOffset + 1);
        } else if (i < kHonourFacesOffset) {
            Dots(canvas, i - kDotFacesOffset + 1);
            name = "dots_" + std::to_string(i - kDotFacesOffset + 1);
        } else if (i < kSeasonFacesOffset) {
            static const char* const kNames[7] = {"east", "south", "west", "north", "red", "green", "white"};
            Honour(painter, sizes, i - kHonourFacesOffset);
            name = std::string("honour_") + kNames[i - kHonourFacesOffset];
        } else if (i < kFlowerFacesOffset) {
            Bonus(painter, sizes, true, i - kSeasonFacesOffset);
            name = "season_" + std::to_string(i - kSeasonFacesOffset + 1);
        } else {
            Bonus(painter, sizes, false, i - kFlowerFacesOffset);
            name = "flower_" + std::to_string(i - kFlowerFacesOffset + 1);
        }
        // Shrunk carries the name over, so the kept texture is called, for example, "face_dots_3".
        // Faces are appended in index order, which makes the place in the list the face's index.
        faces.push_back(Shrunk(canvas.ToTexture("face_" + name), kTileFaceWidth, kTileFaceHeight));
    }
    return faces;
}

}  // namespace verdel::assets
