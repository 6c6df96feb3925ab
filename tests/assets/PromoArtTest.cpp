// The promotions' pictures: each at its size, opaque, with light and dark ink so they read without colour,
// all different, portrait versions taller than wide and landscape ones wider than tall, and the whole set
// made with stand-in fonts and with no fonts at all.
#include "assets/PromoArt.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "BlockFonts.hpp"
#include "assets/GameAssets.hpp"

namespace verdel::assets {
namespace {

enum class Fonts { StandIn, None };

PromoArt Made(Fonts fonts) {
    return PromoArt::Make(fonts == Fonts::None ? nullptr : std::make_shared<verdel::testing::BlockFonts>());
}

float Luma(std::uint32_t p) {
    return (0.2126f * (p & 255) + 0.7152f * ((p >> 8) & 255) + 0.0722f * ((p >> 16) & 255)) / 255.f;
}

// The share of the box's pixels whose luma lies in [low, high].
double Share(const platform::Texture& t, int x0, int y0, int x1, int y1, float low, float high) {
    std::size_t count = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) count += Luma(t.At(x, y)) >= low && Luma(t.At(x, y)) <= high;
    return static_cast<double>(count) / ((x1 - x0) * (y1 - y0));
}

bool Opaque(const platform::Texture& t) {
    for (std::uint32_t p : t.pixels)
        if ((p >> 24) != 255) return false;
    return true;
}

class PromoArtTest : public ::testing::TestWithParam<Fonts> {
protected:
    static const PromoArt& Art() {
        static const PromoArt withFonts = Made(Fonts::StandIn), without = Made(Fonts::None);
        return GetParam() == Fonts::None ? without : withFonts;
    }
};

TEST_P(PromoArtTest, EveryPictureIsOpaqueAtItsSizeWithLightInkOnADarkGround) {
    const PromoArt& art = Art();
    ASSERT_EQ(art.banners.size(), static_cast<std::size_t>(kPromoBannerCount));
    for (const auto& lazy : art.banners) {
        const platform::TexturePtr banner = lazy.Get();
        EXPECT_EQ(banner->width, kPromoBannerWidth);
        EXPECT_EQ(banner->height, kPromoBannerHeight);
    }
    for (const auto& portrait : {art.interstitial.portrait.Get(), art.rewarded.portrait.Get()}) {
        ASSERT_TRUE(portrait);
        EXPECT_EQ(portrait->width, kPromoPortraitWidth);
        EXPECT_EQ(portrait->height, kPromoPortraitHeight);
        EXPECT_GT(portrait->height, portrait->width) << portrait->name;
    }
    for (const auto& landscape : {art.interstitial.landscape.Get(), art.rewarded.landscape.Get()}) {
        ASSERT_TRUE(landscape);
        EXPECT_EQ(landscape->width, kPromoLandscapeWidth);
        EXPECT_EQ(landscape->height, kPromoLandscapeHeight);
        EXPECT_GT(landscape->width, landscape->height) << landscape->name;
    }
    const auto all = art.All();
    ASSERT_EQ(all.size(), static_cast<std::size_t>(kPromoBannerCount + 4));
    for (std::size_t i = 0; i < all.size(); ++i) {
        const platform::Texture& t = *all[i];
        EXPECT_TRUE(Opaque(t)) << t.name << ": a promotion fills its holder";
        // Dark lacquer with light lettering and tiles on it: it reads by lightness alone.
        EXPECT_GT(Share(t, 0, 0, t.width, t.height, 0, 0.3f), 0.4) << t.name;
        EXPECT_GT(Share(t, 0, 0, t.width, t.height, 0.75f, 1), 0.03) << t.name;
        for (std::size_t j = 0; j < i; ++j)
            EXPECT_NE(t.pixels, all[j]->pixels) << t.name << " " << all[j]->name;
    }
}

TEST_P(PromoArtTest, EachBannerEndsInAGoldPillLetteredDark) {
    for (const auto& lazy : Art().banners) {
        const platform::TexturePtr banner = lazy.Get();
        // The pill is light (gold) with dark letters on it, left of it the banner's dark ground.
        constexpr int x0 = 500, x1 = 604, y0 = 34, y1 = 66;
        EXPECT_GT(Share(*banner, x0, y0, x1, y1, 0.55f, 1), 0.5) << banner->name;
        EXPECT_GT(Share(*banner, x0, y0, x1, y1, 0, 0.3f), 0.05) << banner->name;
    }
}

INSTANTIATE_TEST_SUITE_P(Fonts, PromoArtTest, ::testing::Values(Fonts::StandIn, Fonts::None),
                         [](const auto& info) {
                             return std::string(info.param == Fonts::None ? "WithoutAnyFont" : "WithFonts");
                         });

TEST(PromoArt, TheWordsAreLetteredWithTheFontWhenThereIsOne) {
    const auto withFonts = Made(Fonts::StandIn).All(), without = Made(Fonts::None).All();
    ASSERT_EQ(withFonts.size(), without.size());
    for (std::size_t i = 0; i < withFonts.size(); ++i)
        EXPECT_NE(withFonts[i]->pixels, without[i]->pixels) << withFonts[i]->name;
}

TEST(PromoArt, TheHeadlessStandInsCarryTheNamesOfTheRealPictures) {
    const auto real = Made(Fonts::None).All(), standIns = GameAssets::Headless().promo.All();
    ASSERT_EQ(standIns.size(), real.size());
    for (std::size_t i = 0; i < real.size(); ++i) {
        ASSERT_TRUE(standIns[i]);
        EXPECT_EQ(standIns[i]->name, real[i]->name);
        EXPECT_EQ(standIns[i]->width, 1);
    }
}

}  // namespace
}  // namespace verdel::assets
