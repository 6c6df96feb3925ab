// The screen's generated pictures: each at its size with real ink, the head pictures and the icons all
// different, the icons ivory on a transparent ground, and the whole set made with stand-in fonts and with no
// fonts at all.
#include "assets/ScreenArt.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "BlockFonts.hpp"

namespace verdel::assets {
namespace {

enum class Fonts { StandIn, None };

ScreenArt Made(Fonts fonts) {
    return ScreenArt::Make(fonts == Fonts::None ? nullptr : std::make_shared<verdel::testing::BlockFonts>());
}

// The head pictures, made.
std::vector<platform::TexturePtr> Heads(const ScreenArt& art) {
    std::vector<platform::TexturePtr> heads;
    for (const platform::LazyTexture& head : art.heads) heads.push_back(head.Get());
    return heads;
}

std::uint32_t Alpha(std::uint32_t p) { return p >> 24; }
float Luma(std::uint32_t p) {
    return (0.2126f * (p & 255) + 0.7152f * ((p >> 8) & 255) + 0.0722f * ((p >> 16) & 255)) / 255.f;
}

// The share of pixels in the box whose alpha is at least half and whose luma lies in [low, high].
double Share(const platform::Texture& t, int x0, int y0, int x1, int y1, float low = 0, float high = 1) {
    std::size_t count = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const std::uint32_t p = t.At(x, y);
            count += Alpha(p) >= 128 && Luma(p) >= low && Luma(p) <= high;
        }
    return static_cast<double>(count) / ((x1 - x0) * (y1 - y0));
}
double Ink(const platform::Texture& t) { return Share(t, 0, 0, t.width, t.height); }

void ExpectAllDifferent(const std::vector<platform::TexturePtr>& pictures) {
    for (std::size_t i = 0; i < pictures.size(); ++i)
        for (std::size_t j = 0; j < i; ++j)
            EXPECT_NE(pictures[i]->pixels, pictures[j]->pixels)
                << pictures[i]->name << " " << pictures[j]->name;
}

class ScreenArtTest : public ::testing::TestWithParam<Fonts> {
protected:
    static const ScreenArt& Art() {
        static const ScreenArt withFonts = Made(Fonts::StandIn), without = Made(Fonts::None);
        return GetParam() == Fonts::None ? without : withFonts;
    }
};

TEST_P(ScreenArtTest, FourDifferentOpaqueHeadPicturesWithTheNameLetteredLightOnDark) {
    const auto heads = Heads(Art());
    ASSERT_EQ(heads.size(), static_cast<std::size_t>(kHeadPictureCount));
    for (const auto& head : heads) {
        ASSERT_EQ(head->width, kHeadPictureWidth);
        ASSERT_EQ(head->height, kHeadPictureHeight);
        EXPECT_EQ(Alpha(head->At(0, 0)), 0u) << head->name << ": the edge fades out";
        EXPECT_DOUBLE_EQ(Share(*head, 12, 12, kHeadPictureWidth - 12, kHeadPictureHeight - 12), 1.0)
            << head->name << ": opaque inside its edge";
        // The art is more than a ground: some of it is well lighter than the dark lacquer.
        EXPECT_GT(Share(*head, 0, 0, kHeadPictureWidth, kHeadPictureHeight, 0.4f), 0.03) << head->name;
        EXPECT_GT(Share(*head, 0, 0, kHeadPictureWidth, kHeadPictureHeight, 0, 0.3f), 0.5) << head->name;
        // The name across the middle: light letters on dark, so it reads without colour.
        const int mid = kHeadPictureWidth / 2;
        EXPECT_GT(Share(*head, mid - 180, 50, mid + 180, 110, 0.8f), 0.06) << head->name;
        EXPECT_GT(Share(*head, mid - 180, 50, mid + 180, 110, 0, 0.3f), 0.5) << head->name;
    }
    ExpectAllDifferent(heads);
}

TEST_P(ScreenArtTest, NineDifferentIvoryIconsOnATransparentGround) {
    const auto icons = Art().icons.All();
    const std::vector<platform::TexturePtr> list(icons.begin(), icons.end());
    for (const auto& icon : list) {
        ASSERT_TRUE(icon);
        ASSERT_EQ(icon->width, kIconSize);
        ASSERT_EQ(icon->height, kIconSize);
        const double ink = Ink(*icon);
        EXPECT_GT(ink, 0.15) << icon->name << ": a glyph bold enough to read at 24 pixels";
        EXPECT_LT(ink, 0.7) << icon->name;
        for (int y = 0; y < icon->height; ++y)
            for (int x = 0; x < icon->width; ++x) {
                const std::uint32_t p = icon->At(x, y);
                if (Alpha(p) == 0) continue;
                ASSERT_NEAR(static_cast<int>(p & 255), 250, 2) << icon->name << " at " << x << "," << y;
                ASSERT_NEAR(static_cast<int>((p >> 8) & 255), 242, 2)
                    << icon->name << " at " << x << "," << y;
                ASSERT_NEAR(static_cast<int>((p >> 16) & 255), 219, 2)
                    << icon->name << " at " << x << "," << y;
            }
        for (int corner : {0, kIconSize - 1}) EXPECT_EQ(Alpha(icon->At(corner, corner)), 0u) << icon->name;
    }
    ExpectAllDifferent(list);
}

TEST_P(ScreenArtTest, TheFailedPictureAndTheLogoAreInkedOnATransparentGround) {
    const ScreenArt& art = Art();
    const platform::TexturePtr logo = art.logo.Get(), failed = art.failed.Get();
    ASSERT_TRUE(failed && logo);
    EXPECT_EQ(failed->width, kFailedPictureSize);
    EXPECT_EQ(failed->height, kFailedPictureSize);
    EXPECT_EQ(logo->width, kTitleLogoWidth);
    EXPECT_EQ(logo->height, kTitleLogoHeight);
    for (const auto* picture : {failed.get(), logo.get()}) {
        EXPECT_EQ(Alpha(picture->At(0, 0)), 0u) << picture->name;
        EXPECT_EQ(Alpha(picture->At(picture->width - 1, picture->height - 1)), 0u) << picture->name;
        EXPECT_GT(Ink(*picture), 0.15) << picture->name;
        // Light and dark parts both, so the shapes read in greyscale too.
        EXPECT_GT(Share(*picture, 0, 0, picture->width, picture->height, 0.8f), 0.04) << picture->name;
        EXPECT_GT(Share(*picture, 0, 0, picture->width, picture->height, 0, 0.3f), 0.01) << picture->name;
    }
    // The logo's right part holds the name: light letters.
    EXPECT_GT(Share(*logo, 250, 40, kTitleLogoWidth, 220, 0.8f), 0.08);
}

INSTANTIATE_TEST_SUITE_P(Fonts, ScreenArtTest, ::testing::Values(Fonts::StandIn, Fonts::None),
                         [](const auto& info) {
                             return std::string(info.param == Fonts::None ? "WithoutAnyFont" : "WithFonts");
                         });

TEST(ScreenArt, TheNameIsLetteredWithTheFontWhenThereIsOne) {
    const ScreenArt withFonts = Made(Fonts::StandIn), without = Made(Fonts::None);
    for (int i = 0; i < kHeadPictureCount; ++i)
        EXPECT_NE(withFonts.heads[i].Get()->pixels, without.heads[i].Get()->pixels);
    EXPECT_NE(withFonts.logo.Get()->pixels, without.logo.Get()->pixels);
    // Pictures without lettering do not depend on the fonts.
    EXPECT_EQ(withFonts.failed.Get()->pixels, without.failed.Get()->pixels);
}

TEST(ScreenArt, TheStandInsCarryTheNamesOfTheRealPictures) {
    const ScreenArt real = Made(Fonts::None), standIns = ScreenArt::StandIns();
    ASSERT_EQ(standIns.heads.size(), real.heads.size());
    for (std::size_t i = 0; i < real.heads.size(); ++i)
        EXPECT_EQ(standIns.heads[i].Get()->name, real.heads[i].Get()->name);
    const auto realIcons = real.icons.All(), standInIcons = standIns.icons.All();
    for (std::size_t i = 0; i < realIcons.size(); ++i) EXPECT_EQ(standInIcons[i]->name, realIcons[i]->name);
    EXPECT_EQ(standIns.failed.Get()->name, real.failed.Get()->name);
    EXPECT_EQ(standIns.logo.Get()->name, real.logo.Get()->name);
}

}  // namespace
}  // namespace verdel::assets
