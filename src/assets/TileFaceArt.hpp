// Draws the 42 tile face pictures at start-up (characters, bamboo, dots, winds and dragons, seasons,
// flowers), in the order the board indexes them, on a transparent background over the tile's face colour.
#pragma once

#include <vector>

#include "platform/FontRasterizer.hpp"
#include "platform/Texture.hpp"

namespace verdel::assets {

// Pixel size of every face picture; the tile face it covers is 1.5 wide and 2 tall. The faces are drawn at
// 120 x 160 (the drawing's own coordinates) and kept at 96 x 128, sharp enough for a tile of the size the
// board shows in a large window, at two thirds of the memory.
inline constexpr int kTileFaceDrawWidth = 120;
inline constexpr int kTileFaceDrawHeight = 160;
inline constexpr int kTileFaceWidth = 96;
inline constexpr int kTileFaceHeight = 128;

// Index of each family's first face in the list (the board's image offsets).
inline constexpr int kCharacterFacesOffset = 0;  // 1 to 9 of characters
inline constexpr int kBambooFacesOffset = 9;     // 1 to 9 of bamboo
inline constexpr int kDotFacesOffset = 18;       // 1 to 9 of dots
inline constexpr int kHonourFacesOffset = 27;    // east, south, west, north, red, green, white dragon
inline constexpr int kSeasonFacesOffset = 34;    // spring, summer, autumn, winter
inline constexpr int kFlowerFacesOffset = 38;    // plum, orchid, chrysanthemum, bamboo
inline constexpr int kTileFaceCount = 42;

// The 42 faces. `fonts` may be null or lack faces: the Chinese characters then give way to readable Latin
// letters and digits (drawn with the Latin font, or with built-in strokes when there is no font at all).
std::vector<platform::TexturePtr> MakeTileFaces(platform::FontRasterizer* fonts);

}  // namespace verdel::assets
