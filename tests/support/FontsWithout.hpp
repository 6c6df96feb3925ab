// Fonts, optionally without the Chinese face: as on a system lacking fonts-wqy-microhei.
#pragma once

#include <optional>
#include <string_view>

#include "platform/FontRasterizer.hpp"

namespace verdel::testing {

// Forwards to a wrapped rasterizer, with Render asking Has first, so a face reported absent is
// never drawn.
class FontsWithout final : public platform::FontRasterizer {
public:
    FontsWithout(platform::FontRasterizer& fonts, bool cjk) : fonts_(fonts), cjk_(cjk) {}
    std::optional<platform::GlyphBitmap> Render(platform::FontFace face, std::string_view text,
                                                int size) override {
        return Has(face) ? fonts_.Render(face, text, size) : std::nullopt;
    }
    bool Has(platform::FontFace face) const override {
        // With cjk_ false the Cjk face is absent even if the wrapped fonts hold it; otherwise
        // their own answer decides.
        return (cjk_ || face != platform::FontFace::Cjk) && fonts_.Has(face);
    }

private:
    // Not owned: the wrapped rasterizer must outlive this object.
    platform::FontRasterizer& fonts_;
    bool cjk_;
};

}  // namespace verdel::testing
