/*
 * Gathers the generated pictures and sounds into one GameAssets, either drawn with the given fonts
 * or as cheap placeholders. Make builds a new set on every call, while Headless and Music keep
 * their single result in a function-local static.
 */
#include "GameAssets.hpp"

#include "assets/TileFaceArt.hpp"

namespace verdel::assets {

GameAssets GameAssets::Make(std::shared_ptr<platform::FontRasterizer> fonts) {
    GameAssets made;
    // The fonts move first because the makers below borrow a plain pointer from the result, and
    // the parameter is empty afterwards.
    made.fonts = std::move(fonts);
    made.faces = MakeTileFaces(made.fonts.get());
    made.art = ScreenArt::Make(made.fonts.get());
    made.promo = PromoArt::Make(made.fonts.get());
    made.sounds = MakeSoundLibrary(MusicGeneration::Skip);
    return made;
}

const GameAssets& GameAssets::Headless() {
    // Built once, on the first call, and without fonts. The last face's red value is 41 * 6 = 246,
    // still within a byte.
    static const GameAssets assets = [] {
        GameAssets made;
        for (int i = 0; i < kTileFaceCount; ++i)
            made.faces.push_back(std::make_shared<platform::Texture>(
                "face " + std::to_string(i), 1, 1,
                platform::PackRgba(static_cast<std::uint8_t>(i * 6), 0, 0)));
        made.art = ScreenArt::StandIns();
        made.promo = PromoArt::StandIns();
        made.sounds = MakeSoundLibrary(MusicGeneration::Skip);
        return made;
    }();
    return assets;
}

std::shared_future<std::vector<platform::AudioClipPtr>> GameAssets::Music() {
    // Sharing the future lets many callers read the one result.
    static const std::shared_future<std::vector<platform::AudioClipPtr>> music =
        ComposeMusicInBackground().share();
    return music;
}

}  // namespace verdel::assets
