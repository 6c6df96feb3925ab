// A surface and SDL's software renderer drawing into it, with a ground of the given colours: for comparing
// what SDL draws with what a painter writes straight into the pixels.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <vector>

namespace verdel::platform::testing {

struct SoftwareTarget {
    SoftwareTarget(int width, int height, Uint32 format, const std::function<SDL_Color(int x, int y)>& ground)
        : surface(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, format)),
          renderer(SDL_CreateSoftwareRenderer(surface)) {
        for (int y = 0; y < surface->h; ++y)
            for (int x = 0; x < surface->w; ++x) {
                const SDL_Color c = ground(x, y);
                static_cast<std::uint32_t*>(surface->pixels)[y * surface->pitch / 4 + x] =
                    SDL_MapRGBA(surface->format, c.r, c.g, c.b, c.a);
            }
    }
    ~SoftwareTarget() {
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    SoftwareTarget(const SoftwareTarget&) = delete;
    SoftwareTarget& operator=(const SoftwareTarget&) = delete;

    // The pixels' words, row after row, with only the bits of `mask`.
    std::vector<std::uint32_t> Pixels(std::uint32_t mask = 0xffffffffu) const {
        std::vector<std::uint32_t> pixels(static_cast<std::size_t>(surface->w) * surface->h);
        for (int y = 0; y < surface->h; ++y)
            for (int x = 0; x < surface->w; ++x)
                pixels[static_cast<std::size_t>(y) * surface->w + x] =
                    static_cast<const std::uint32_t*>(surface->pixels)[y * surface->pitch / 4 + x] & mask;
        return pixels;
    }

    SDL_Surface* surface;
    SDL_Renderer* renderer;
};

}  // namespace verdel::platform::testing
