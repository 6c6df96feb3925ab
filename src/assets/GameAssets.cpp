#include "GameAssets.hpp"

#include <future>

#include "assets/TileFaceArt.hpp"

namespace verdel::assets {

GameAssets GameAssets::Make(std::shared_ptr<platform::FontRasterizer> fonts) {
    GameAssets made;
    made.fonts = std::move(fonts);
    // The four are independent: made side by side they are ready in the time of the longest, which is what
    // the window's first tile waits for. The promotions' full-screen pictures are made when one shows.
    platform::FontRasterizer* text = made.fonts.get();
    auto faces = std::async(std::launch::async, [text] { return MakeTileFaces(text); });
    auto art = std::async(std::launch::async, [fonts = made.fonts] { return ScreenArt::Make(fonts); });
    auto promo = std::async(std::launch::async, [fonts = made.fonts] { return PromoArt::Make(fonts); });
    made.sounds = MakeSoundLibrary(MusicGeneration::Skip);
    made.faces = faces.get();
    made.art = art.get();
    made.promo = promo.get();
    return made;
}

void GameAssets::LetGoOfMadeAhead() const {
    art.LetGoOfMadeAhead();
    promo.LetGoOfMadeAhead();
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
