// The fills that blend straight into the window's pixels give, bit for bit, what SDL's own blended fill
// gives, in both 32-bit layouts, inside the clip rectangle only.
#include "platform/sdl/SdlBackdropFill.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace verdel::platform {
namespace {

struct Target {
    explicit Target(Uint32 format)
        : surface(SDL_CreateRGBSurfaceWithFormat(0, 64, 48, 32, format)),
          renderer(SDL_CreateSoftwareRenderer(surface)) {
        // A gradient under the fills, so every channel's rounding shows.
        for (int y = 0; y < surface->h; ++y)
            for (int x = 0; x < surface->w; ++x)
                static_cast<std::uint32_t*>(surface->pixels)[y * surface->pitch / 4 + x] =
                    SDL_MapRGBA(surface->format, static_cast<Uint8>(x * 4), static_cast<Uint8>(y * 5),
                                static_cast<Uint8>(255 - x * 3), static_cast<Uint8>(128 + y));
    }
    ~Target() {
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    std::vector<std::uint32_t> Pixels() const {
        std::vector<std::uint32_t> pixels(static_cast<std::size_t>(surface->w) * surface->h);
        for (int y = 0; y < surface->h; ++y)
            std::memcpy(&pixels[static_cast<std::size_t>(y) * surface->w],
                        static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch,
                        static_cast<std::size_t>(surface->w) * 4);
        return pixels;
    }
    SDL_Surface* surface;
    SDL_Renderer* renderer;
};

TEST(SdlBackdropFill, BlendingStraightIntoThePixelsIsWhatSdlsBlendGives) {
    const std::vector<SDL_Rect> nothingUnder;
    const SDL_Rect clip{5, 3, 40, 30};
    const std::vector<SDL_Rect> pieces = {{0, 0, 20, 20}, {30, 10, 50, 50}, {-5, 40, 20, 20}};
    for (const Uint32 format : {SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_ARGB8888})
        for (const SDL_Color color : {SDL_Color{0, 10, 5, 97}, SDL_Color{255, 240, 200, 1},
                                      SDL_Color{120, 30, 250, 254}, SDL_Color{200, 100, 7, 128}}) {
            Target sdl(format), straight(format);
            for (Target* target : {&sdl, &straight}) SDL_RenderSetClipRect(target->renderer, &clip);
            SDL_SetRenderDrawBlendMode(sdl.renderer, SDL_BLENDMODE_BLEND);
            SDL_SetRenderDrawColor(sdl.renderer, color.r, color.g, color.b, color.a);
            SDL_RenderFillRects(sdl.renderer, pieces.data(), static_cast<int>(pieces.size()));
            SDL_RenderFlush(sdl.renderer);
            SdlBackdropFill filler(straight.renderer);
            filler.BlendInto(straight.surface);
            filler.Fill(pieces, color, nullptr, nothingUnder);
            EXPECT_EQ(straight.Pixels(), sdl.Pixels())
                << SDL_GetPixelFormatName(format) << " alpha " << int(color.a);
        }
}

}  // namespace
}  // namespace verdel::platform
