// An engine service that turns a line of UTF-8 text into an 8-bit alpha bitmap in one of a few font faces.
// Backends implement it (the desktop one with SDL_ttf and fontconfig); callers fall back when a face is
// missing.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace verdel::platform {

// Coverage of a rendered line: `alpha` has width * height bytes, rows from the top, 0 = no ink, 255 = full.
struct GlyphBitmap {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> alpha;

    std::uint8_t At(int x, int y) const { return alpha[static_cast<std::size_t>(y) * width + x]; }
};

enum class FontFace { Latin, LatinBold, Cjk };

// Render and Has may be called from several threads at once (the game's pictures are made side by side).
class FontRasterizer {
public:
    virtual ~FontRasterizer() = default;

    // Renders one line of text with the face at `pixelHeight` pixels per em. The bitmap is line-height
    // sized, not cropped to the ink: its height is the font's line height (ascent + descent) at that size
    // and the baseline sits at the same row for every text, so lines rendered separately line up. Its width
    // is the advance width of the text. Empty text gives a zero-width bitmap of line height.
    // No value when the face is missing, the size is not positive, or the text cannot be rendered.
    virtual std::optional<GlyphBitmap> Render(FontFace face, std::string_view utf8, int pixelHeight) = 0;
    // The width Render's bitmap of the text would have, without rendering it (for fitting text to a width,
    // which tries many pieces of it). The default renders it.
    virtual std::optional<int> Width(FontFace face, std::string_view utf8, int pixelHeight) {
        const std::optional<GlyphBitmap> bitmap = Render(face, utf8, pixelHeight);
        return bitmap ? std::optional<int>(bitmap->width) : std::nullopt;
    }
    // Whether the face was found; without it Render gives no value and callers draw a fallback.
    virtual bool Has(FontFace face) const = 0;
    // Lets go of what rendering keeps between calls (opened sizes, their glyph caches); the next Render
    // makes what it needs again. For after a burst of rendering at many sizes, such as making the pictures.
    virtual void Forget() {}
};

}  // namespace verdel::platform
