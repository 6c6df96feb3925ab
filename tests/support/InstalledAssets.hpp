// The game's generated pictures and sounds drawn with the installed fonts, made once per test program (for
// programs that link the desktop backend).
#pragma once

#include <memory>

#include "assets/GameAssets.hpp"
#include "platform/sdl/SdlFontRasterizer.hpp"

namespace verdel::testing {

inline const assets::GameAssets& InstalledAssets() {
    static const assets::GameAssets made =
        assets::GameAssets::Make(std::make_shared<platform::SdlFontRasterizer>());
    return made;
}

}  // namespace verdel::testing
