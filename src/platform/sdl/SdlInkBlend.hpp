// A text's ink (its coverage, a byte a pixel) drawn in a colour straight into the pixels an SDL software
// renderer draws into: what copying a white texture of that coverage, tinted by the colour, gives with the
// renderer, to the bit, without the general blitter's cost for every pixel of the texture.
#pragma once

#include <SDL_pixels.h>
#include <SDL_rect.h>

#include <cstdint>

struct SDL_Renderer;
struct SDL_Surface;

namespace verdel::platform {

class SdlInkBlend {
public:
    // Blends the `width` x `height` coverage at `at` (in the renderer's coordinates) in `color` into
    // `pixels`, inside the renderer's viewport and clip rectangle, after what the renderer has queued. False
    // where it cannot (the renderer draws into a texture, or the pixels are not 0x00RRGGBB words): the
    // renderer must copy the texture then.
    static bool Blend(SDL_Renderer* renderer, SDL_Surface* pixels, const std::uint8_t* ink, int width,
                      int height, SDL_Point at, SDL_Color color);
};

}  // namespace verdel::platform
