#include "platform/sdl/SdlStraightTarget.hpp"

#include <SDL.h>

#include "platform/sdl/SdlRects.hpp"

namespace verdel::platform {

std::optional<SdlStraightTarget> SdlStraightTarget::Of(SDL_Renderer* renderer, SDL_Surface* pixels) {
    if (!pixels || SDL_GetRenderTarget(renderer) || SDL_MUSTLOCK(pixels)) return std::nullopt;
    SDL_RenderFlush(renderer);
    SDL_Rect viewport;
    SDL_RenderGetViewport(renderer, &viewport);
    SDL_Rect clip{0, 0, viewport.w, viewport.h};
    if (SDL_RenderIsClipEnabled(renderer)) SDL_RenderGetClipRect(renderer, &clip);
    return SdlStraightTarget(pixels, viewport, clip);
}

bool SdlStraightTarget::Part(const SDL_Rect& rect, SDL_Rect& part) const {
    part = Overlap(rect, clip_);
    part.x += viewport_.x;
    part.y += viewport_.y;
    part = Overlap(part, {0, 0, pixels_->w, pixels_->h});
    return !SDL_RectEmpty(&part);
}

std::uint32_t* SdlStraightTarget::Row(int x, int y) const {
    return reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(pixels_->pixels) +
                                            static_cast<std::ptrdiff_t>(y) * pixels_->pitch) +
           x;
}

}  // namespace verdel::platform
