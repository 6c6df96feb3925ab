// Picture copies at the size and colour they are drawn with.
#include "platform/PictureScaler.hpp"

#include <gtest/gtest.h>

namespace verdel::platform {
namespace {

TEST(PictureScaler, ACopyHasItsSizeItsTintAndAveragesWhatItCovers) {
    // Left half red, right half see-through; 64x32.
    auto picture = std::make_shared<Texture>("picture", 64, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x) picture->At(x, y) = x < 32 ? PackRgba(255, 0, 0) : PackRgba(0, 0, 0, 0);
    PictureScaler scaler;
    // Smaller, tinted to half green: red times the tint, and the edge column averaged with what is clear.
    const PictureScaler::Copy small = scaler.Make(picture, 5, 3, 255, 128, 255, 255);
    ASSERT_EQ(small.width, 5);
    ASSERT_EQ(small.height, 3);
    ASSERT_EQ(small.argb.size(), 15u);
    EXPECT_FALSE(small.opaque);
    EXPECT_EQ(small.argb[0], 0xffff0000u);                       // opaque red, as 0xAARRGGBB
    EXPECT_EQ(small.argb[4] >> 24, 0u);                          // clear
    EXPECT_NEAR(static_cast<int>(small.argb[2] >> 24), 128, 2);  // half covered: half opaque...
    EXPECT_EQ((small.argb[2] >> 16) & 0xff, 255u);               // ... and still red, not darkened
    // Larger: the nearest texel; a tint's alpha fades the copy.
    const PictureScaler::Copy large = scaler.Make(picture, 128, 64, 255, 255, 255, 51);
    ASSERT_EQ(large.argb.size(), 128u * 64u);
    EXPECT_EQ(large.argb[0], 0x33ff0000u);
    EXPECT_EQ(large.argb[127] >> 24, 0u);
    // Made over a backdrop: opaque, the clear part the backdrop's colour, the half covered column between.
    const std::uint8_t green[3] = {0, 200, 0};
    const PictureScaler::Copy laid = scaler.Make(picture, 5, 3, 255, 255, 255, 255, green);
    EXPECT_TRUE(laid.opaque);
    EXPECT_EQ(laid.argb[0], 0xffff0000u);
    EXPECT_EQ(laid.argb[4], 0xff00c800u);
    EXPECT_NEAR(static_cast<int>((laid.argb[2] >> 16) & 0xff), 128, 3);
    EXPECT_NEAR(static_cast<int>((laid.argb[2] >> 8) & 0xff), 100, 3);
    // An opaque picture makes an opaque copy; a picture without pixels makes none.
    auto solid = std::make_shared<Texture>("solid", 8, 8, PackRgba(1, 2, 3));
    EXPECT_TRUE(scaler.Make(solid, 3, 3, 255, 255, 255, 255).opaque);
    auto empty = std::make_shared<Texture>();
    EXPECT_TRUE(scaler.Make(empty, 3, 3, 255, 255, 255, 255).argb.empty());
}

TEST(PictureScaler, HalvingsMadeAsFarAsNeededGiveTheCopiesAFreshScalerGives) {
    // A picture with detail at every scale: the copies average different halvings.
    auto picture = std::make_shared<Texture>("picture", 96, 128);
    for (int y = 0; y < picture->height; ++y)
        for (int x = 0; x < picture->width; ++x)
            picture->At(x, y) =
                PackRgba(static_cast<std::uint8_t>(x * 37 ^ y * 11), static_cast<std::uint8_t>(x * y),
                         static_cast<std::uint8_t>(y * 5), static_cast<std::uint8_t>(128 + (x ^ y)));
    // Sizes near the picture's, then much smaller, then between: the halvings are made as the copies come.
    PictureScaler growing;
    for (const auto& [width, height] :
         {std::pair{60, 80}, std::pair{7, 9}, std::pair{30, 41}, std::pair{96, 128}}) {
        PictureScaler fresh;
        const PictureScaler::Copy expected = fresh.Make(picture, width, height, 255, 200, 255, 255);
        EXPECT_EQ(growing.Make(picture, width, height, 255, 200, 255, 255).argb, expected.argb)
            << width << "x" << height;
    }
}

}  // namespace
}  // namespace verdel::platform
