/*
 * Builds the generated assets on first use and keeps them in function-local statics, which C++
 * initialises once even when several threads call. Shared draws real tile faces with a font
 * rasterizer, Headless substitutes tiny textures and leaves fonts null, and Music hands every
 * caller the same future.
 */
#include "GameAssets.hpp"

#include "app/TileFaceArt.hpp"
#include "platform/sdl/SdlFontRasterizer.hpp"

namespace verdel::app {

const GameAssets& GameAssets::Shared() {
    static const GameAssets assets = [] {
        GameAssets made;
        made.fonts = std::make_shared<platform::SdlFontRasterizer>();
        made.faces = MakeTileFaces(made.fonts.get());
        made.sounds = MakeSoundLibrary(MusicGeneration::Skip);
        return made;
    }();
    return assets;
}

const GameAssets& GameAssets::Headless() {
    static const GameAssets assets = [] {
        GameAssets made;
        // Each face is a single pixel whose red value is index * 6; with 42 faces the highest is
        // 41 * 6 = 246, which still fits a byte.
        for (int i = 0; i < kTileFaceCount; ++i)
            made.faces.push_back(std::make_shared<platform::Texture>(
                "face " + std::to_string(i), 1, 1,
                platform::PackRgba(static_cast<std::uint8_t>(i * 6), 0, 0)));
        made.sounds = MakeSoundLibrary(MusicGeneration::Skip);
        return made;
    }();
    return assets;
}

std::shared_future<std::vector<platform::AudioClipPtr>> GameAssets::Music() {
    static const std::shared_future<std::vector<platform::AudioClipPtr>> music =
        ComposeMusicInBackground().share();
    return music;
}

}  // namespace verdel::app
