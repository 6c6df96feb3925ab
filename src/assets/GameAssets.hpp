// Everything the game draws and plays that it generates: the tile faces, the screen's and the promotions'
// pictures and the sound effects, made once per process at start-up and shared (the pictures that show only
// now and then, such as the promotions' full-screen ones and the head pictures, when they show), and the
// music, composed in the background on first request.
#pragma once

#include <future>
#include <memory>
#include <vector>

#include "assets/PromoArt.hpp"
#include "assets/ScreenArt.hpp"
#include "assets/SoundLibrary.hpp"
#include "platform/FontRasterizer.hpp"
#include "platform/Texture.hpp"

namespace verdel::assets {

struct GameAssets {
    std::vector<platform::TexturePtr> faces;  // 42, in the order of FaceOffsets
    ScreenArt art;                            // head pictures, icons, the failed picture, the title logo
    PromoArt promo;                           // the pictures of the game's own promotions
    SoundLibrary sounds;                      // the effects; the playlist comes from Music()
    std::shared_ptr<platform::FontRasterizer> fonts;

    // The faces and the screen's pictures drawn with `fonts` (a missing face falls back to drawn letters) and
    // the sound effects.
    static GameAssets Make(std::shared_ptr<platform::FontRasterizer> fonts);
    // Once the first scene shows: lets go of the pictures made at start-up for a title screen (its logo and
    // banners) that it did not take; each is made again when it shows.
    void LetGoOfMadeAhead() const;
    // For runs that draw nothing (headless): the real sound effects, and for the faces and the screen's
    // pictures one-pixel textures named after each, which tell them apart without the cost of drawing them.
    static const GameAssets& Headless();
    // The music playlist, composed on other threads from the first call on (it takes longer than the rest
    // of the start-up together, so the window opens without waiting for it).
    static std::shared_future<std::vector<platform::AudioClipPtr>> Music();
};

}  // namespace verdel::assets
