#include "platform/sdl/SdlBackdropFill.hpp"

#include <SDL.h>

#include <cstdint>

#include "platform/sdl/SdlRects.hpp"

namespace verdel::platform {

void SdlBackdropFill::Draw(const std::vector<SDL_Rect>& pieces, SDL_Color color, SDL_BlendMode mode) {
    if (pieces.empty()) return;
    SDL_SetRenderDrawBlendMode(renderer_, mode);
    SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
    SDL_RenderFillRects(renderer_, pieces.data(), static_cast<int>(pieces.size()));
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void SdlBackdropFill::Fill(const SDL_Rect& rect, SDL_Color color, const SDL_Color* background,
                           const std::vector<SDL_Rect>& under) {
    one_.assign(1, rect);
    Fill(one_, color, background, under);
}

void SdlBackdropFill::Fill(const std::vector<SDL_Rect>& rects, SDL_Color color, const SDL_Color* background,
                           const std::vector<SDL_Rect>& under) {
    if (rects.empty()) return;
    if (color.a == 255 || !background) {
        Draw(rects, color, color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        return;
    }
    // Where something lies under the fill: the bounds of all of it there.
    SDL_Rect bounds = rects.front();
    for (const SDL_Rect& r : rects) SDL_UnionRect(&bounds, &r, &bounds);
    SDL_Rect covered{0, 0, 0, 0};
    for (const SDL_Rect& r : under) {
        SDL_Rect part;
        if (!SDL_IntersectRect(&bounds, &r, &part)) continue;
        if (SDL_RectEmpty(&covered))
            covered = part;
        else
            SDL_UnionRect(&covered, &part, &covered);
    }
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
