// The fills that go straight into the window's pixels give, bit for bit, what SDL's own fill gives, opaque
// or blended, in both 32-bit layouts, inside the clip rectangle only.
#include "platform/sdl/SdlBackdropFill.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "SoftwareTarget.hpp"

namespace verdel::platform {
namespace {

// A gradient under the fills, so every channel's rounding shows.
SDL_Color Gradient(int x, int y) {
    return {static_cast<Uint8>(x * 4), static_cast<Uint8>(y * 5), static_cast<Uint8>(255 - x * 3),
            static_cast<Uint8>(128 + y)};
}

TEST(SdlBackdropFill, FillingStraightIntoThePixelsIsWhatSdlsFillGives) {
    const SdlBackdropFill::Under nothingUnder;
    const SDL_Rect clip{5, 3, 40, 30};
    const std::vector<SDL_Rect> pieces = {{0, 0, 20, 20}, {30, 10, 50, 50}, {-5, 40, 20, 20}};
    for (const Uint32 format : {SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_ARGB8888})
        for (const SDL_Color color :
             {SDL_Color{0, 10, 5, 97}, SDL_Color{255, 240, 200, 1}, SDL_Color{120, 30, 250, 254},
              SDL_Color{200, 100, 7, 128}, SDL_Color{30, 200, 90, 255}}) {
            testing::SoftwareTarget sdl(64, 48, format, Gradient), straight(64, 48, format, Gradient);
            for (testing::SoftwareTarget* target : {&sdl, &straight})
                SDL_RenderSetClipRect(target->renderer, &clip);
            SDL_SetRenderDrawBlendMode(sdl.renderer,
                                       color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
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
