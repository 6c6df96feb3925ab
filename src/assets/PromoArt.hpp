// The pictures of the game's own promotions, drawn at start-up in the table's palette: a banner for each
// level, and a portrait and a landscape picture for the full-screen promotion and for the rewarded one.
#pragma once

#include <vector>

#include "platform/FontRasterizer.hpp"
#include "platform/Texture.hpp"

namespace verdel::assets {

// Banners: one per level (Pyramid, Open Field, Pyramid Sprint), opaque, about 6.4:1.
inline constexpr int kPromoBannerWidth = 640;
inline constexpr int kPromoBannerHeight = 100;
inline constexpr int kPromoBannerCount = 3;
// The full-screen and rewarded pictures: opaque, a portrait and a landscape version of each.
inline constexpr int kPromoPortraitWidth = 540;
inline constexpr int kPromoPortraitHeight = 960;
inline constexpr int kPromoLandscapeWidth = 960;
inline constexpr int kPromoLandscapeHeight = 540;

struct PromoArt {
    // The two versions of a full-screen picture, for a portrait and for a landscape window.
    struct Oriented {
        platform::TexturePtr portrait;
        platform::TexturePtr landscape;
    };

    std::vector<platform::TexturePtr> banners;  // in level order: 101, 102, 103
    Oriented interstitial;                      // the game, its three levels and its store page
    Oriented rewarded;                          // what watching gives: the tiles left dealt anew

    // Every picture: the banners, then the interstitial's and the rewarded's portrait and landscape ones.
    std::vector<platform::TexturePtr> All() const;

    // Everything, lettered with `fonts` (null, or without a Latin face: built-in capitals).
    static PromoArt Make(platform::FontRasterizer* fonts);
    // For runs that draw nothing: one-pixel pictures with the names of the real ones.
    static PromoArt StandIns();
};

}  // namespace verdel::assets
