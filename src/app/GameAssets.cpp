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

std::shared_future<std::vector<platform::AudioClipPtr>> GameAssets::Music() {
    static const std::shared_future<std::vector<platform::AudioClipPtr>> music = ComposeMusicInBackground().share();
    return music;
}

}  // namespace verdel::app
