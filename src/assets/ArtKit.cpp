#include "assets/ArtKit.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace verdel::assets::art {

using platform::FontFace;

Point Around(float cx, float cy, float radius, float angle) {
    return {cx + std::cos(angle) * radius, cy + std::sin(angle) * radius};
}

float Lettered(Lettering& lettering, FontFace face, std::string_view text, float cx, float cy, float boxWidth,
               float boxHeight, Ink ink, Ink halo, float haloWidth) {
    // A size can be found and the drawing still fail; that case also falls through to the strokes
    // below.
    if (auto size = lettering.FitSize(face, text, boxWidth, boxHeight)) {
        if (halo.a > 0) lettering.Text(face, text, cx, cy + haloWidth / 3, *size, halo, haloWidth);
        if (auto drawn = lettering.Text(face, text, cx, cy, *size, ink)) return drawn->width;
    }
    // The strokes have no descenders: their capitals take most of the box's height.
    float height = boxHeight * 0.72f;
    // Stroke width is proportional to height, so one scaling fits the line: at height 72 in a box
    // 100 wide, strokes 184 wide give 72 * 92 / 184 = 36. The floor of 1 avoids dividing by zero
    // when no character has strokes.
    height =
        std::min(height, height * boxWidth * 0.92f / std::max(1.f, Lettering::StrokesWidth(text, height)));
    if (halo.a > 0)
        for (const Point o : {Point{-1, 1}, Point{1, 1}, Point{0, 2}})
            lettering.Strokes(text, cx + o.x * haloWidth / 3, cy + o.y * haloWidth / 3, height, halo, true);
    lettering.Strokes(text, cx, cy, height, ink, true);
    return Lettering::StrokesWidth(text, height);
}

std::string Spaced(std::string_view text) {
    std::string spaced;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Inserted between bytes, not characters, so the text has to be plain ASCII.
        if (i > 0) spaced += "\u200a";
        spaced += text[i];
    }
    return spaced;
}

void GoldRule(FaceCanvas& c, float cx, float y, float halfWidth, Ink ink) {
    // Stopping 11 pixels short of the centre leaves a gap beside the diamond, which reaches 6.
    c.Line(cx - halfWidth, y, cx - 11, y, 1.6f, ink);
    c.Line(cx + 11, y, cx + halfWidth, y, 1.6f, ink);
    c.Polygon({{cx, y - 5}, {cx + 6, y}, {cx, y + 5}, {cx - 6, y}}, ink);
    c.Circle(cx - halfWidth, y, 2.2f, ink);
    c.Circle(cx + halfWidth, y, 2.2f, ink);
}

void Tile(FaceCanvas& c, float x0, float y0, float width, float height, float depth) {
    const float r = width * 0.14f;
    c.RoundRect(x0 + depth, y0 + depth, x0 + width + depth, y0 + height + depth, r, kTileBack);
    c.RoundRect(x0 + depth * 0.5f, y0 + depth * 0.5f, x0 + width + depth * 0.5f, y0 + height + depth * 0.5f,
                r, Mix(kTileBack, kIvory, 0.55f));
    c.RoundRect(x0, y0, x0 + width, y0 + height, r, kTileEdge);
    c.RoundRect(x0 + 1.5f, y0 + 1.5f, x0 + width - 1.5f, y0 + height - 1.5f, r - 1, kIvory);
}

platform::LazyTexture LetteredOnDemand(const std::shared_ptr<platform::FontRasterizer>& fonts, Drawing draw,
                                       bool ahead) {
    platform::TexturePtr now = ahead ? draw(fonts.get()) : nullptr;
    auto make = [fonts, draw = std::move(draw)] {
        platform::TexturePtr picture = draw(fonts.get());
        if (fonts) fonts->Forget();
        return picture;
    };
    return ahead ? platform::LazyTexture::MadeAheadBy(std::move(make), std::move(now))
                 : platform::LazyTexture::MadeBy(std::move(make));
}

platform::TexturePtr StandIn(const char* name, int shade) {
    const auto value = static_cast<std::uint8_t>(shade);
    return std::make_shared<platform::Texture>(name, 1, 1, platform::PackRgba(value, value, value));
}

}  // namespace verdel::assets::art
