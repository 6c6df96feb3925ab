/*
 * Puts text on a FaceCanvas, from a font where one is available and otherwise from a built-in
 * table of line strokes. The font path finds a pixel size with FitSize, then Text renders the
 * line, crops it to its ink, optionally thickens it and paints it as a mask centred on the ink.
 * Both return nothing when they cannot deliver, and Label and FittedLabel take that as the signal
 * to turn to Strokes. The stroke path needs no fonts: it scales grid glyphs and draws each segment
 * with the canvas's Line.
 */
#include "assets/Lettering.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numbers>
#include <vector>

namespace verdel::assets {

namespace {

using platform::FontFace;
using Point = FaceCanvas::Point;

constexpr float kPi = std::numbers::pi_v<float>;

// Ink box of a rendered line: the smallest rectangle holding every pixel with coverage.
struct InkBox {
    // The defaults describe an empty box: right lies before left, and the width comes out as 0.
    int left = 0, top = 0, right = -1, bottom = -1;
    int Width() const { return right - left + 1; }
    int Height() const { return bottom - top + 1; }
    bool Empty() const { return right < left; }
};

InkBox FindInk(const platform::GlyphBitmap& bitmap) {
    // Starts inside out, so the first inked pixel sets all four sides. A bitmap without ink keeps
    // right at -1, which Empty reports.
    InkBox box{bitmap.width, bitmap.height, -1, -1};
    for (int y = 0; y < bitmap.height; ++y)
        for (int x = 0; x < bitmap.width; ++x)
            if (bitmap.At(x, y) > 8) {
                // Values of 8 or less out of 255 count as blank, so a faint fringe does not widen
                // the box or shift the centring.
                box.left = std::min(box.left, x), box.right = std::max(box.right, x);
                box.top = std::min(box.top, y), box.bottom = std::max(box.bottom, y);
            }
    return box;
}

// Strokes of the built-in lettering used when no font is installed at all: polylines on a grid 4 wide
// (5 for M and W) and 6 tall, y down.
struct StrokeGlyph {
    char letter;
    // How far the pen advances, in grid units and without the gap. Points may reach slightly past
    // it, as the foot of '1' does: 3.2 against a width of 3.
    float width;
    // Each inner list is one pen stroke whose neighbouring points are joined by lines. The space
    // has none and only advances.
    std::vector<std::vector<Point>> strokes;
};

const std::vector<StrokeGlyph>& StrokeGlyphs() {
    // Built on first use and never changed, so the pointers FindStrokeGlyph returns into it stay
    // valid.
    static const std::vector<StrokeGlyph> glyphs = {
        {'1', 3, {{{0.4f, 1.2f}, {1.8f, 0}, {1.8f, 6}}, {{0.4f, 6}, {3.2f, 6}}}},
        {'2',
         4,
         {{{0.1f, 1.4f}, {0.8f, 0.3f}, {2, 0}, {3.2f, 0.3f}, {3.9f, 1.4f}, {3.5f, 2.7f}, {0, 6}, {4, 6}}}},
        {'3',
         4,
         {{{0.1f, 0.8f}, {1.1f, 0}, {2.9f, 0}, {3.9f, 0.8f}, {3.9f, 2}, {3, 2.9f}, {1.5f, 2.9f}},
          {{3, 2.9f}, {4, 3.9f}, {4, 5.1f}, {3, 6}, {1, 6}, {0, 5.2f}}}},
        {'4', 4, {{{3, 6}, {3, 0}, {0, 4.2f}, {4, 4.2f}}}},
        {'5',
         4,
         {{{3.8f, 0},
           {0.5f, 0},
           {0.2f, 2.8f},
           {2, 2.3f},
           {3.4f, 2.8f},
           {4, 4.1f},
           {3.5f, 5.5f},
           {2, 6},
           {0.8f, 5.8f},
           {0, 5}}}},
        {'6',
         4,
         {{{3.6f, 0.4f},
           {2.4f, 0},
           {1, 0.4f},
           {0.1f, 2.2f},
           {0, 4},
           {0.5f, 5.5f},
           {2, 6},
           {3.5f, 5.5f},
           {4, 4.2f},
           {3.5f, 3},
           {2, 2.6f},
           {0.6f, 3.1f},
           {0.05f, 4}}}},
        {'7', 4, {{{0, 0}, {4, 0}, {1.5f, 6}}}},
        {'8',
         4,
         {{{2, 2.9f},
           {0.6f, 2.3f},
           {0.4f, 1},
           {2, 0},
           {3.6f, 1},
           {3.4f, 2.3f},
           {2, 2.9f},
           {0.2f, 4},
           {0.5f, 5.6f},
           {2, 6},
           {3.5f, 5.6f},
           {3.8f, 4},
           {2, 2.9f}}}},
        {'9',
         4,
         {{{0.4f, 5.6f},
           {1.6f, 6},
           {3, 5.6f},
           {3.9f, 3.8f},
           {4, 2},
           {3.5f, 0.5f},
           {2, 0},
           {0.5f, 0.5f},
           {0, 1.8f},
           {0.5f, 3},
           {2, 3.4f},
           {3.4f, 2.9f},
           {3.95f, 2}}}},
        {'0',
         3.6f,
         {{{1.8f, 0},
           {2.9f, 0.3f},
           {3.5f, 1.6f},
           {3.6f, 3},
           {3.5f, 4.4f},
           {2.9f, 5.7f},
           {1.8f, 6},
           {0.7f, 5.7f},
           {0.1f, 4.4f},
           {0, 3},
           {0.1f, 1.6f},
           {0.7f, 0.3f},
           {1.8f, 0}}}},
        {'K', 4, {{{0, 0}, {0, 6}}, {{4, 0}, {0, 3.6f}}, {{1.3f, 2.5f}, {4, 6}}}},
        {'X', 4, {{{0, 0}, {4, 6}}, {{4, 0}, {0, 6}}}},
        {'Y', 4, {{{0, 0}, {2, 3}, {4, 0}}, {{2, 3}, {2, 6}}}},
        {'A', 4, {{{0, 6}, {2, 0}, {4, 6}}, {{0.7f, 4}, {3.3f, 4}}}},
        {'E', 3.6f, {{{3.6f, 0}, {0, 0}, {0, 6}, {3.6f, 6}}, {{0, 3}, {3, 3}}}},
        {'F', 3.6f, {{{3.6f, 0}, {0, 0}, {0, 6}}, {{0, 3}, {3, 3}}}},
        {'N', 4, {{{0, 6}, {0, 0}, {4, 6}, {4, 0}}}},
        {'S',
         4,
         {{{3.9f, 0.9f},
           {3, 0},
           {1, 0},
           {0.1f, 0.9f},
           {0.3f, 2.3f},
           {2, 3},
           {3.7f, 3.7f},
           {3.9f, 5.1f},
           {3, 6},
           {1, 6},
           {0, 5.2f}}}},
        {'W', 5, {{{0, 0}, {1.2f, 6}, {2.5f, 1.8f}, {3.8f, 6}, {5, 0}}}},
        {'B',
         4,
         {{{0, 3}, {0, 0}, {2.6f, 0}, {3.6f, 0.5f}, {3.9f, 1.5f}, {3.5f, 2.6f}, {2.4f, 3}, {0, 3}},
          {{2.4f, 3}, {3.6f, 3.5f}, {4, 4.5f}, {3.6f, 5.5f}, {2.6f, 6}, {0, 6}, {0, 3}}}},
        {'C',
         4,
         {{{3.9f, 1},
           {3.2f, 0.2f},
           {2, 0},
           {0.8f, 0.3f},
           {0.1f, 1.6f},
           {0, 3},
           {0.1f, 4.4f},
           {0.8f, 5.7f},
           {2, 6},
           {3.2f, 5.8f},
           {3.9f, 5}}}},
        {'D',
         4,
         {{{0, 0}, {0, 6}, {2, 6}, {3.4f, 5.3f}, {4, 3.8f}, {4, 2.2f}, {3.4f, 0.7f}, {2, 0}, {0, 0}}}},
        {'G',
         4,
         {{{3.9f, 1},
           {3.2f, 0.2f},
           {2, 0},
           {0.8f, 0.3f},
           {0.1f, 1.6f},
           {0, 3},
           {0.1f, 4.4f},
           {0.8f, 5.7f},
           {2, 6},
           {3.2f, 5.8f},
           {4, 5},
           {4, 3.4f},
           {2.4f, 3.4f}}}},
        {'H', 4, {{{0, 0}, {0, 6}}, {{4, 0}, {4, 6}}, {{0, 3}, {4, 3}}}},
        {'I', 2, {{{1, 0}, {1, 6}}, {{0, 0}, {2, 0}}, {{0, 6}, {2, 6}}}},
        {'J',
         3.4f,
         {{{1.2f, 0}, {3.4f, 0}},
          {{3.4f, 0}, {3.4f, 4.6f}, {2.8f, 5.7f}, {1.7f, 6}, {0.6f, 5.7f}, {0, 4.8f}}}},
        {'L', 3.6f, {{{0, 0}, {0, 6}, {3.6f, 6}}}},
        {'M', 5, {{{0, 6}, {0, 0}, {2.5f, 4}, {5, 0}, {5, 6}}}},
        {'O',
         4,
         {{{2, 0},
           {3.2f, 0.3f},
           {3.9f, 1.6f},
           {4, 3},
           {3.9f, 4.4f},
           {3.2f, 5.7f},
           {2, 6},
           {0.8f, 5.7f},
           {0.1f, 4.4f},
           {0, 3},
           {0.1f, 1.6f},
           {0.8f, 0.3f},
           {2, 0}}}},
        {'P',
         4,
         {{{0, 6}, {0, 0}, {2.6f, 0}, {3.6f, 0.5f}, {4, 1.6f}, {3.6f, 2.8f}, {2.6f, 3.3f}, {0, 3.3f}}}},
        {'R',
         4,
         {{{0, 6}, {0, 0}, {2.6f, 0}, {3.6f, 0.5f}, {4, 1.5f}, {3.6f, 2.6f}, {2.6f, 3.1f}, {0, 3.1f}},
          {{2.2f, 3.1f}, {4, 6}}}},
        {'T', 4, {{{0, 0}, {4, 0}}, {{2, 0}, {2, 6}}}},
        {'U', 4, {{{0, 0}, {0, 4.4f}, {0.5f, 5.6f}, {2, 6}, {3.5f, 5.6f}, {4, 4.4f}, {4, 0}}}},
        {'V', 4, {{{0, 0}, {2, 6}, {4, 0}}}},
        {' ', 1.6f, {}},
    };
    return glyphs;
}

// Space between two stroke letters, in units of the grid.
constexpr float kStrokeGap = 1.4f;

// The stroke letter for `c`; lower-case letters take their capital's strokes.
const StrokeGlyph* FindStrokeGlyph(char c) {
    // The cast to unsigned char is required: toupper is undefined for negative values, which bytes
    // above 127 can be where char is signed.
    const char wanted = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const auto& glyphs = StrokeGlyphs();
    auto it = std::find_if(glyphs.begin(), glyphs.end(),
                           [wanted](const StrokeGlyph& g) { return g.letter == wanted; });
    // Null means the table has no such character, as with '-' or the bytes of a hair space.
    return it == glyphs.end() ? nullptr : &*it;
}

}  // namespace

// Either weight is enough because Available swaps one for the other.
bool Lettering::HasLatin() const {
    return fonts_ && (fonts_->Has(FontFace::Latin) || fonts_->Has(FontFace::LatinBold));
}

std::optional<int> Lettering::FitSize(FontFace face, std::string_view sample, float boxWidth,
                                      float boxHeight) const {
    face = Available(face);
    // Available may hand back a face that is missing too, so the check is still needed here.
    if (!fonts_ || !fonts_->Has(face)) return std::nullopt;
    // Ink grows in proportion to the size, give or take hinting: measure once, scale, then check.
    int size = std::max(8, static_cast<int>(boxHeight));
    // The first pass measures and scales up or down; the second checks the result. In a box 200 x
    // 50, a size of 50 with ink 100 x 40 scales by min(2, 1.25) to 62 after rounding down.
    for (int attempt = 0; attempt < 2; ++attempt) {
        auto bitmap = fonts_->Render(face, sample, size);
        if (!bitmap) return std::nullopt;
        InkBox ink = FindInk(*bitmap);
        if (ink.Empty()) return std::nullopt;
        // The smaller ratio is the one at which both sides fit.
        float scale = std::min(boxWidth / ink.Width(), boxHeight / ink.Height());
        // The second pass accepts ink up to about 3 percent too large and otherwise shrinks
        // without rendering again. At size 62 a scale of 0.9 gives 55. It never enlarges, and the
        // minimum of 4 holds even if the box is smaller than that.
        if (attempt == 1 && scale >= 0.97f) break;
        size =
            std::max(4, static_cast<int>(std::floor(size * std::min(scale, attempt == 1 ? 0.97f : scale))));
    }
    return size;
}

// Centres the visible ink rather than the font's line box, so capitals and digits sit in the
// middle whatever the face's metrics. When it returns nothing, nothing has been painted, and a
// caller can draw the text another way at the same place.
std::optional<Lettering::Extent> Lettering::Text(FontFace face, std::string_view text, float cx, float cy,
                                                 int pixelSize, Ink ink, float embolden) {
    face = Available(face);
    if (!fonts_ || !fonts_->Has(face)) return std::nullopt;
    auto bitmap = fonts_->Render(face, text, pixelSize);
    if (!bitmap) return std::nullopt;
    InkBox box = FindInk(*bitmap);
    if (box.Empty()) return std::nullopt;
    // Room around the ink for the thickening plus one pixel: an embolden of 2.5 gives 4.
    int pad = static_cast<int>(std::ceil(embolden)) + 1;
    FaceCanvas::Mask mask;
    mask.width = box.Width() + 2 * pad;
    mask.height = box.Height() + 2 * pad;
    // The ink is centred first and the padding subtracted after: ink 10 wide at cx = 50 with a pad
    // of 4 puts the mask at 45 - 4 = 41.
    mask.left = static_cast<int>(std::lround(cx - box.Width() / 2.f)) - pad;
    mask.top = static_cast<int>(std::lround(cy - box.Height() / 2.f)) - pad;
    mask.coverage.assign(static_cast<std::size_t>(mask.width) * mask.height, 0.f);
    // The bitmap as coverage in 0..1 with a margin of nothing around it wide enough for every look-up, so
    // the bilinear look-ups below need no bounds checks (nine per pixel when emboldening).
    const int margin = pad + static_cast<int>(std::ceil(embolden)) + 2;
    // With embolden 2.5 the pad is 4 and the margin 9. The leftmost look-up is then -4 - 2.5 =
    // -6.5, which floors to -7 and lands on column 2 of the padded copy. Changing the pad or the
    // offsets means checking this margin again.
    const int paddedWidth = bitmap->width + 2 * margin;
    std::vector<float> padded(static_cast<std::size_t>(paddedWidth) * (bitmap->height + 2 * margin), 0.f);
    for (int y = 0; y < bitmap->height; ++y)
        for (int x = 0; x < bitmap->width; ++x)
            padded[static_cast<std::size_t>(y + margin) * paddedWidth + x + margin] =
                bitmap->At(x, y) / 255.f;
    auto floorOf = [](float v) {
        // Conversion cuts toward zero, so negative positions need one step down: -0.3 converts to
        // 0 and must become -1.
        const int i = static_cast<int>(v);
        return i > v ? i - 1 : i;
    };
    auto sample = [&](float x, float y) {
        // Bilinear look-up in the bitmap, x and y relative to the ink box's top-left.
        x += box.left, y += box.top;
        const int x0 = floorOf(x), y0 = floorOf(y);
        const float fx = x - x0, fy = y - y0;
        // Points at the upper left of the four pixels being mixed; adding paddedWidth reaches the
        // row below.
        const float* p = &padded[static_cast<std::size_t>(y0 + margin) * paddedWidth + x0 + margin];
        return (p[0] * (1 - fx) + p[1] * fx) * (1 - fy) +
               (p[paddedWidth] * (1 - fx) + p[paddedWidth + 1] * fx) * fy;
    };
    // Thickening: the largest coverage found at the pixel and at eight points on a circle around it.
    std::vector<Point> offsets{{0, 0}};
    // The points are 45 degrees apart at a distance of `embolden`, so the ink grows by about that
    // much on every side.
    if (embolden > 0)
        for (int d = 0; d < 8; ++d)
            offsets.push_back({embolden * std::cos(kPi * d / 4), embolden * std::sin(kPi * d / 4)});
    for (int y = 0; y < mask.height; ++y)
        for (int x = 0; x < mask.width; ++x) {
            // Back from mask to ink box coordinates; the padding pixels come out negative or past
            // the ink.
            float bx = static_cast<float>(x - pad), by = static_cast<float>(y - pad);
            float value = 0;
            // Taking the largest value rather than a sum keeps coverage within 1. Without
            // thickening the only look-up falls on whole pixels and returns the bitmap's own
            // values.
            for (const Point& o : offsets) value = std::max(value, sample(bx + o.x, by + o.y));
            mask.coverage[static_cast<std::size_t>(y) * mask.width + x] = value;
        }
    canvas_.Paint(mask, ink);
    // Counts the thickening on both sides but not the spare pixel of padding.
    return Extent{static_cast<float>(box.Width()) + 2 * embolden,
                  static_cast<float>(box.Height()) + 2 * embolden};
}

void Lettering::Label(std::string_view text, float cx, float cy, float height, Ink ink, bool bold) {
    FontFace face = bold ? FontFace::LatinBold : FontFace::Latin;
    // The size comes from the digit "8", not from the text, so labels of the same height share one
    // size whatever they say. The width of 1000 is there to let the height decide; the text itself
    // is not fitted to any width.
    if (auto size = FitSize(face, "8", 1000, height); size && Text(face, text, cx, cy, *size, ink)) return;
    Strokes(text, cx, cy, height, ink, bold);
}

void Lettering::FittedLabel(std::string_view text, float cx, float cy, float boxWidth, float boxHeight,
                            Ink ink) {
    // Here the text itself is measured, so long text gets a smaller size than short text in the
    // same box.
    if (auto size = FitSize(FontFace::LatinBold, text, boxWidth, boxHeight);
        size && Text(FontFace::LatinBold, text, cx, cy, *size, ink))
        return;
    // Strokes silently drops characters it lacks, so text that would lose any is not drawn at all.
    if (CanStroke(text)) Strokes(text, cx, cy, boxHeight, ink, true);
}

// True for empty text as well.
bool Lettering::CanStroke(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return FindStrokeGlyph(c) != nullptr; });
}

// Must follow the same rules as Strokes, which uses it for centring: unknown characters add
// neither width nor gap, and gaps stand only between letters. "AB" at height 60 is (4 + 1.4 + 4) *
// 60 / 6 = 94 wide. Text without any known character is 0 wide.
float Lettering::StrokesWidth(std::string_view text, float height) {
    float total = 0;
    bool first = true;
    for (char c : text)
        if (const StrokeGlyph* glyph = FindStrokeGlyph(c)) {
            if (!first) total += kStrokeGap;
            total += glyph->width;
            first = false;
        }
    return total * height / 6;
}

// Maps the grid to pixels through `unit`, a sixth of the height, because the glyphs are 6 units
// tall. The height is measured between the lines' centres, so the ink reaches half a thickness
// beyond it above and below.
void Lettering::Strokes(std::string_view text, float cx, float cy, float height, Ink ink, bool bold) {
    const float unit = height / 6;
    float x = cx - StrokesWidth(text, height) / 2;
    const float top = cy - height / 2;
    // At height 60 a unit is 10 pixels, so bold lines are 9.5 thick and plain ones 7.
    const float thickness = unit * (bold ? 0.95f : 0.7f);
    for (char c : text) {
        const StrokeGlyph* glyph = FindStrokeGlyph(c);
        // Skipped without moving x, so hair spaces between letters leave no trace here.
        if (!glyph) continue;
        // Each segment is a separate line, and the round ends of Line close the corners between
        // them.
        for (const auto& stroke : glyph->strokes)
            for (std::size_t i = 1; i < stroke.size(); ++i)
                canvas_.Line(x + stroke[i - 1].x * unit, top + stroke[i - 1].y * unit, x + stroke[i].x * unit,
                             top + stroke[i].y * unit, thickness, ink);
        // The gap added after the last letter has no effect, since nothing is drawn after it.
        x += (glyph->width + kStrokeGap) * unit;
    }
}

FontFace Lettering::Available(FontFace face) const {
    // Cjk has no substitute, so it is returned even when missing. A missing Latin weight turns
    // into the other one without checking that it exists; callers test the result with Has.
    if (!fonts_ || fonts_->Has(face) || face == FontFace::Cjk) return face;
    return face == FontFace::LatinBold ? FontFace::Latin : FontFace::LatinBold;
}

}  // namespace verdel::assets
