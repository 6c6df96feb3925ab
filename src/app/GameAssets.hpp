// Everything the game draws and plays that is generated at start-up: the tile faces, the sounds and the
// music. Made once per process and shared.
#pragma once

#include <memory>
#include <vector>

#include "app/SoundLibrary.hpp"
#include "platform/FontRasterizer.hpp"
#include "platform/Texture.hpp"

namespace verdel::app {

struct GameAssets {
    std::vector<platform::TexturePtr> faces;  // 42, in the order of FaceOffsets
    SoundLibrary sounds;
    std::shared_ptr<platform::FontRasterizer> fonts;

    // Made on first use; a missing font is reported once, on stderr.
    static const GameAssets& Shared();
};

}  // namespace verdel::app
