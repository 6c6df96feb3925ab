// The game screen's pictures besides the tiles, drawn at start-up in the table's palette: the four head
// pictures over the board, the menu icons, the picture of the failed panel and the title logo.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "platform/FontRasterizer.hpp"
#include "platform/LazyTexture.hpp"
#include "platform/Texture.hpp"

namespace verdel::assets {

// Head pictures: wide banners with the game's name, opaque but for a soft edge.
inline constexpr int kHeadPictureWidth = 768;
inline constexpr int kHeadPictureHeight = 192;
inline constexpr int kHeadPictureCount = 4;
// Icons: an ivory glyph on a transparent ground, drawn to read from 24 to 64 pixels and at a quarter alpha.
inline constexpr int kIconSize = 96;
inline constexpr int kIconCount = 9;
// The failed panel's picture, on a transparent ground.
inline constexpr int kFailedPictureSize = 256;
// The title logo: the game's name with a small stack of tiles, on a transparent ground.
inline constexpr int kTitleLogoWidth = 768;
inline constexpr int kTitleLogoHeight = 256;

struct ScreenArt {
    struct Icons {
        platform::TexturePtr music;    // a pair of notes
        platform::TexturePtr sound;    // a speaker with waves
        platform::TexturePtr pause;    // two bars
        platform::TexturePtr newGame;  // a circular arrow
        platform::TexturePtr home;     // a house: back to the title
        platform::TexturePtr about;    // an "i" in a circle
        platform::TexturePtr privacy;  // a shield
        platform::TexturePtr qr;       // a small QR-like glyph
        platform::TexturePtr store;    // a shopping bag with a star

        std::array<platform::TexturePtr, kIconCount> All() const {
            return {music, sound, pause, newGame, home, about, privacy, qr, store};
        }
    };

    // Bamboo grove, plum blossom, lotus pond, cranes over hills; a new game shows another. Each is made
    // when it shows.
    std::vector<platform::LazyTexture> heads;
    Icons icons;
    platform::LazyTexture failed;  // made when the failed panel shows
    platform::LazyTexture logo;    // made when the title screen shows, and at start-up

    // Everything, the name lettered with `fonts` (null, or without a Latin face: built-in capitals); the
    // head pictures keep the fonts for their making.
    static ScreenArt Make(const std::shared_ptr<platform::FontRasterizer>& fonts);
    // Lets go of the logo made at start-up if no title screen took it (a game shown first).
    void LetGoOfMadeAhead() const;
    // For runs that draw nothing: one-pixel pictures with the names of the real ones.
    static ScreenArt StandIns();
};

// Head picture `index` (0 to kHeadPictureCount - 1; null for another).
platform::TexturePtr MakeHeadPicture(int index, platform::FontRasterizer* fonts);
ScreenArt::Icons MakeIcons();
platform::TexturePtr MakeFailedPicture();
platform::TexturePtr MakeTitleLogo(platform::FontRasterizer* fonts);

}  // namespace verdel::assets
