// The pictures of the game's own promotions, in the table's palette: a banner for each level, and a portrait
// and a landscape picture for the full-screen promotion and for the rewarded one. Each is made when it is
// about to show and let go when it hides (a full-screen one is 2 MB, and most games show none); the banners
// are made at start-up as well, for the title screen.
#pragma once

#include <memory>
#include <vector>

#include "platform/FontRasterizer.hpp"
#include "platform/LazyTexture.hpp"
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
        platform::LazyTexture portrait;
        platform::LazyTexture landscape;
    };

    std::vector<platform::LazyTexture> banners;  // in level order: 101, 102, 103
    Oriented interstitial;                       // the game, its three levels and its store page
    Oriented rewarded;                           // what watching gives: the tiles left dealt anew

    // Every picture (made now where it is not in memory): the banners, then the interstitial's and the
    // rewarded's portrait and landscape ones.
    std::vector<platform::TexturePtr> All() const;

    // Every picture, made whenever asked for and the banners now as well, lettered with `fonts` (null, or
    // without a Latin face: built-in capitals), which the pictures keep for their making.
    static PromoArt Make(const std::shared_ptr<platform::FontRasterizer>& fonts);
    // Lets go of the banners made at start-up that no view took (for a first scene without them).
    void LetGoOfMadeAhead() const;
    // For runs that draw nothing: one-pixel pictures with the names of the real ones.
    static PromoArt StandIns();
};

}  // namespace verdel::assets
