// A text's ink blended straight into the window's pixels gives what SDL's renderer gives for the same white
// texture tinted by the colour, inside the clip rectangle only, and declines pixels it does not know.
#include "platform/sdl/SdlInkBlend.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "SoftwareTarget.hpp"

namespace verdel::platform {
namespace {

constexpr int kWidth = 256, kHeight = 64;

// Every level of each channel under the ink, so every rounding shows.
SDL_Color Levels(int x, int y) {
    return {static_cast<Uint8>(x), static_cast<Uint8>(y * 4 + x), static_cast<Uint8>(255 - x), 255};
}
// The colour channels only: the fourth byte of 0x00RRGGBB words shows nowhere.
constexpr std::uint32_t kColours = 0xffffffu;

TEST(SdlInkBlend, BlendingInkStraightIntoThePixelsIsWhatSdlsCopyOfTheTintedTextureGives) {
    // Every coverage along a row, a different mix in each row.
    std::vector<std::uint8_t> ink(static_cast<std::size_t>(kWidth) * kHeight);
    std::vector<std::uint32_t> white(ink.size());
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const auto coverage = static_cast<std::uint8_t>((x + y * 37) % 256);
            ink[static_cast<std::size_t>(y) * kWidth + x] = coverage;
            white[static_cast<std::size_t>(y) * kWidth + x] = 0x00ffffffu | std::uint32_t{coverage} << 24;
        }
    const SDL_Rect clip{20, 5, 250, 70};
    const SDL_Point at{-10, 12};  // partly outside the window and the clip
    for (const SDL_Color color :
         {SDL_Color{255, 255, 255, 255}, SDL_Color{255, 240, 200, 255}, SDL_Color{255, 255, 255, 128},
          SDL_Color{30, 200, 90, 200}, SDL_Color{0, 0, 0, 255}}) {
        testing::SoftwareTarget sdl(300, 90, SDL_PIXELFORMAT_RGB888, Levels),
            straight(300, 90, SDL_PIXELFORMAT_RGB888, Levels);
        for (testing::SoftwareTarget* target : {&sdl, &straight})
            SDL_RenderSetClipRect(target->renderer, &clip);
        SDL_Texture* texture = SDL_CreateTexture(sdl.renderer, SDL_PIXELFORMAT_ARGB8888,
                                                 SDL_TEXTUREACCESS_STATIC, kWidth, kHeight);
        ASSERT_TRUE(texture) << SDL_GetError();
        SDL_UpdateTexture(texture, nullptr, white.data(), kWidth * 4);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
        SDL_SetTextureAlphaMod(texture, color.a);
        const SDL_Rect target{at.x, at.y, kWidth, kHeight};
        SDL_RenderCopy(sdl.renderer, texture, nullptr, &target);
        SDL_RenderFlush(sdl.renderer);
        SDL_DestroyTexture(texture);
        ASSERT_TRUE(
            SdlInkBlend::Blend(straight.renderer, straight.surface, ink.data(), kWidth, kHeight, at, color));
        EXPECT_EQ(straight.Pixels(kColours), sdl.Pixels(kColours))
            << "colour " << int(color.r) << "," << int(color.g) << "," << int(color.b) << " alpha "
            << int(color.a);
    }
}

TEST(SdlInkBlend, PixelsOfAnotherLayoutAreLeftToTheRenderer) {
    testing::SoftwareTarget other(8, 8, SDL_PIXELFORMAT_ARGB8888, Levels);
    const std::vector<std::uint32_t> before = other.Pixels();
    const std::uint8_t ink[4] = {255, 255, 255, 255};
    EXPECT_FALSE(SdlInkBlend::Blend(other.renderer, other.surface, ink, 2, 2, {0, 0}, {255, 255, 255, 255}));
    EXPECT_FALSE(SdlInkBlend::Blend(other.renderer, nullptr, ink, 2, 2, {0, 0}, {255, 255, 255, 255}));
    EXPECT_EQ(other.Pixels(), before);
}

}  // namespace
}  // namespace verdel::platform
