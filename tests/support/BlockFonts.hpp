// Stand-in fonts for tests that must run without font files: every character is drawn as a block pattern
// made from its code point, so different texts give different ink, at the line height the engine expects.
#pragma once

#include <optional>
#include <string_view>

#include "platform/FontRasterizer.hpp"

namespace verdel::testing {

class BlockFonts final : public platform::FontRasterizer {
public:
    std::optional<platform::GlyphBitmap> Render(platform::FontFace, std::string_view utf8,
                                                int pixelHeight) override {
        if (pixelHeight <= 0) return std::nullopt;
        platform::GlyphBitmap bitmap;
        const int advance = pixelHeight * 3 / 4 > 0 ? pixelHeight * 3 / 4 : 1;
        int characters = 0;
        for (char c : utf8) characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
        bitmap.width = characters * advance;
        bitmap.height = pixelHeight * 5 / 4 + 1;
        bitmap.alpha.assign(static_cast<std::size_t>(bitmap.width) * bitmap.height, 0);
        int index = -1;
        unsigned codePoint = 0;
        const auto draw = [&](int at, unsigned code) {
            // A 4 x 5 grid of cells, each inked by one bit of the code point (and the frame always).
            for (int y = 0; y < pixelHeight; ++y)
                for (int x = 0; x < advance - 1; ++x) {
                    const int bit = (y * 5 / pixelHeight) * 4 + (x * 4 / advance);
                    const bool edge = y == 0 || y == pixelHeight - 1 || x == 0;
                    if (edge || ((code * 2654435761u) >> (bit % 32)) & 1u)
                        bitmap.alpha[static_cast<std::size_t>(y) * bitmap.width + at * advance + x] = 255;
                }
        };
        for (char c : utf8) {
            const auto byte = static_cast<unsigned char>(c);
            if ((byte & 0xC0) != 0x80) {
                if (index >= 0) draw(index, codePoint);
                ++index;
                codePoint = byte;
            } else {
                codePoint = (codePoint << 6) | (byte & 0x3F);
            }
        }
        if (index >= 0) draw(index, codePoint);
        return bitmap;
    }
    bool Has(platform::FontFace) const override { return true; }
};

}  // namespace verdel::testing
