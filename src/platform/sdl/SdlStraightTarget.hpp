// The pixels an SDL software renderer draws into, for painters that write into them straight: where a
// rectangle of the renderer's coordinates lands there, inside its viewport and clip rectangle.
#pragma once

#include <SDL_rect.h>

#include <cstdint>
#include <optional>

struct SDL_Renderer;
struct SDL_Surface;

namespace verdel::platform {

class SdlStraightTarget {
public:
    // The renderer's pixels once what it has queued is drawn (so that what goes in straight lands in drawing
    // order); none where they cannot be written straight (no pixels, the renderer draws into a texture, or
    // the surface must be locked).
    static std::optional<SdlStraightTarget> Of(SDL_Renderer* renderer, SDL_Surface* pixels);

    // The part of `rect` (renderer coordinates) that is drawn, in the pixels' coordinates; false: none.
    bool Part(const SDL_Rect& rect, SDL_Rect& part) const;
    // The pixels' coordinates of the renderer's origin.
    SDL_Point Origin() const { return {viewport_.x, viewport_.y}; }
    // Row `y` of the pixels (their coordinates), from its column `x` on: 32-bit words.
    std::uint32_t* Row(int x, int y) const;

private:
    SdlStraightTarget(SDL_Surface* pixels, SDL_Rect viewport, SDL_Rect clip)
        : pixels_(pixels), viewport_(viewport), clip_(clip) {}

    SDL_Surface* pixels_;
    SDL_Rect viewport_, clip_;
};

}  // namespace verdel::platform
