#include "platform/sdl/SdlBackdropFill.hpp"

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <optional>

#include "platform/sdl/SdlRects.hpp"
#include "platform/sdl/SdlStraightTarget.hpp"

namespace verdel::platform {

namespace {

// a * b / 255 as SDL's software renderer rounds it (down).
inline std::uint32_t Times(std::uint32_t a, std::uint32_t b) { return a * b / 255; }

// One row of pixels (0xAARRGGBB or 0x00RRGGBB) under a colour already multiplied by its opacity, as SDL's
// blended fill does each channel: what was there times (255 - alpha) / 255, plus the colour.
void BlendRow(std::uint32_t* row, int count, std::uint32_t r, std::uint32_t g, std::uint32_t b,
              std::uint32_t a, bool alphaChannel) {
    const std::uint32_t keep = 255u - a;
    for (int x = 0; x < count; ++x) {
        const std::uint32_t p = row[x];
        const std::uint32_t red = Times(keep, (p >> 16) & 0xffu) + r;
        const std::uint32_t green = Times(keep, (p >> 8) & 0xffu) + g;
        const std::uint32_t blue = Times(keep, p & 0xffu) + b;
        const std::uint32_t alpha = alphaChannel ? (Times(keep, p >> 24) + a) << 24 : 0u;
        row[x] = alpha | red << 16 | green << 8 | blue;
    }
}

}  // namespace

bool SdlBackdropFill::DrawStraight(const std::vector<SDL_Rect>& pieces, SDL_Color color, SDL_BlendMode mode) {
    if (!pixels_ || (mode != SDL_BLENDMODE_BLEND && mode != SDL_BLENDMODE_NONE)) return false;
    const Uint32 format = pixels_->format->format;
    if (format != SDL_PIXELFORMAT_RGB888 && format != SDL_PIXELFORMAT_ARGB8888) return false;
    const std::optional<SdlStraightTarget> target = SdlStraightTarget::Of(renderer_, pixels_);
    if (!target) return false;
    const bool alphaChannel = format == SDL_PIXELFORMAT_ARGB8888;
    // Opaque: the word SDL maps the colour to in each layout (the unused byte of the first left zero).
    const std::uint32_t word = (alphaChannel ? std::uint32_t{color.a} << 24 : 0u) |
                               std::uint32_t{color.r} << 16 | std::uint32_t{color.g} << 8 | color.b;
    const std::uint32_t a = color.a;
    for (const SDL_Rect& piece : pieces) {
        SDL_Rect part;
        if (!target->Part(piece, part)) continue;
        for (int y = part.y; y < part.y + part.h; ++y) {
            std::uint32_t* row = target->Row(part.x, y);
            if (mode == SDL_BLENDMODE_NONE)
                std::fill_n(row, part.w, word);
            else
                BlendRow(row, part.w, Times(color.r, a), Times(color.g, a), Times(color.b, a), a,
                         alphaChannel);
        }
    }
    return true;
}

void SdlBackdropFill::Draw(const std::vector<SDL_Rect>& pieces, SDL_Color color, SDL_BlendMode mode) {
    if (pieces.empty()) return;
    if (DrawStraight(pieces, color, mode)) return;
    SDL_SetRenderDrawBlendMode(renderer_, mode);
    SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
    SDL_RenderFillRects(renderer_, pieces.data(), static_cast<int>(pieces.size()));
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

SDL_Rect SdlBackdropFill::BlendedPart(const SDL_Rect& bounds, const Under& under) {
    // Where something lies under the fill: the bounds of all of it there.
    SDL_Rect covered{0, 0, 0, 0};
    const auto include = [&](const std::vector<SDL_Rect>& rects) {
        for (const SDL_Rect& r : rects) Unite(covered, Overlap(bounds, r));
    };
    if (under.scene && Overlaps(bounds, under.sceneBounds)) include(*under.scene);
    if (under.widgets) include(*under.widgets);
    return covered;
}

void SdlBackdropFill::Fill(const SDL_Rect& rect, SDL_Color color, const SDL_Color* background,
                           const Under& under) {
    one_.assign(1, rect);
    Fill(one_, color, background, under);
}

void SdlBackdropFill::Fill(const std::vector<SDL_Rect>& rects, SDL_Color color, const SDL_Color* background,
                           const Under& under) {
    if (rects.empty()) return;
    if (color.a == 255 || !background) {
        Draw(rects, color, color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        return;
    }
    SDL_Rect bounds{0, 0, 0, 0};
    for (const SDL_Rect& r : rects) Unite(bounds, r);
    const SDL_Rect covered = BlendedPart(bounds, under);
    // The colour the software renderer's blend gives over the background, to the bit.
    const auto mul = [](unsigned a, unsigned b) { return static_cast<std::uint8_t>(a * b / 255); };
    const unsigned keep = 255u - color.a;
    const SDL_Color over{static_cast<std::uint8_t>(mul(keep, background->r) + mul(color.r, color.a)),
                         static_cast<std::uint8_t>(mul(keep, background->g) + mul(color.g, color.a)),
                         static_cast<std::uint8_t>(mul(keep, background->b) + mul(color.b, color.a)), 255};
    if (SDL_RectEmpty(&covered)) {
        Draw(rects, over, SDL_BLENDMODE_NONE);
        return;
    }
    if (rects.size() > 1) {
        Draw(rects, color, SDL_BLENDMODE_BLEND);
        return;
    }
    // One rectangle: blended over what lies under it, opaque around that.
    pieces_.clear();
    for (const SDL_Rect& band : RingAround(rects.front(), covered))
        if (band.w > 0 && band.h > 0) pieces_.push_back(band);
    Draw(pieces_, over, SDL_BLENDMODE_NONE);
    pieces_.assign(1, covered);
    Draw(pieces_, color, SDL_BLENDMODE_BLEND);
}

}  // namespace verdel::platform
