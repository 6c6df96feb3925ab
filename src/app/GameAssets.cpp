#include "GameAssets.hpp"

#include "app/TileFaceArt.hpp"
#include "platform/sdl/SdlFontRasterizer.hpp"

namespace verdel::app {

const GameAssets& GameAssets::Shared() {
    // Made once; the font service reports a missing font itself, once.
    static const GameAssets assets = [] {
        GameAssets made;
        made.fonts = std::make_shared<platform::SdlFontRasterizer>();
        made.faces = MakeTileFaces(made.fonts.get());
        made.sounds = MakeSoundLibrary();
        return made;
    }();
    return assets;
}

}  // namespace verdel::app
