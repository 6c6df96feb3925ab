#include "platform/sdl/SdlInkBlend.hpp"

#include <SDL.h>

#include <optional>

#include "platform/sdl/SdlStraightTarget.hpp"

namespace verdel::platform {

namespace {

// The renderer's two ways with a blended texture. Untinted and fully opaque, its own fast loop (on x86-64
// the MMX one, which every such processor has): each side of the blend times its share, shifted down by 8.
// Tinted or see-through, its general one: the colour and the coverage each multiplied down by 255 first,
// what was there kept at (255 - alpha) / 255.
void BlendRow(std::uint32_t* row, const std::uint8_t* ink, int count, SDL_Color color) {
    const bool plain = color.r == 255 && color.g == 255 && color.b == 255 && color.a == 255;
    for (int x = 0; x < count; ++x) {
        const std::uint32_t coverage = ink[x];
        if (coverage == 0) continue;
        const std::uint32_t p = row[x];
        const std::uint32_t red = (p >> 16) & 0xffu, green = (p >> 8) & 0xffu, blue = p & 0xffu;
        const std::uint32_t unused = p & 0xff000000u;  // the byte the layout leaves out stays as it was
        if (plain) {
            if (coverage == 255) {
                row[x] = unused | 0x00ffffffu;
                continue;
            }
            const std::uint32_t ink255 = (255u * coverage) >> 8, keep = 255u - coverage;
            row[x] = unused | (ink255 + ((red * keep) >> 8)) << 16 | (ink255 + ((green * keep) >> 8)) << 8 |
                     (ink255 + ((blue * keep) >> 8));
            continue;
        }
        const std::uint32_t alpha = coverage * color.a / 255u, keep = 255u - alpha;
        std::uint32_t r = color.r, g = color.g, b = color.b;
        if (alpha < 255) {
            r = r * alpha / 255u;
            g = g * alpha / 255u;
            b = b * alpha / 255u;
        }
        row[x] = unused | (r + keep * red / 255u) << 16 | (g + keep * green / 255u) << 8 |
                 (b + keep * blue / 255u);
    }
}

}  // namespace

bool SdlInkBlend::Blend(SDL_Renderer* renderer, SDL_Surface* pixels, const std::uint8_t* ink, int width,
                        int height, SDL_Point at, SDL_Color color) {
    if (!pixels || pixels->format->format != SDL_PIXELFORMAT_RGB888) return false;
    const std::optional<SdlStraightTarget> target = SdlStraightTarget::Of(renderer, pixels);
    if (!target) return false;
    SDL_Rect part;
    if (!target->Part({at.x, at.y, width, height}, part)) return true;
    const SDL_Point origin = target->Origin();
    const int fromX = part.x - origin.x - at.x, fromY = part.y - origin.y - at.y;
    for (int y = 0; y < part.h; ++y)
        BlendRow(target->Row(part.x, part.y + y),
                 ink + static_cast<std::ptrdiff_t>(fromY + y) * width + fromX, part.w, color);
    return true;
}

}  // namespace verdel::platform
