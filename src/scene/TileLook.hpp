// The colours of a tile for each status (inactive, normal, highlight), on its base, its face and the
// highlight frame around the face. Index order is the tile's colour entries: 0 inactive, 1 normal, 2
// highlight.
#pragma once

#include <vector>

#include "platform/Math.hpp"

namespace verdel::scene {

struct TileLook {
    std::vector<platform::Color> base{
        {0.42f, 0.45f, 0.44f, 1}, {0.07f, 0.38f, 0.30f, 1}, {0.85f, 0.45f, 0.05f, 1}};
    std::vector<platform::Color> face{
        {0.80f, 0.79f, 0.75f, 1}, {0.98f, 0.96f, 0.90f, 1}, {1.00f, 0.88f, 0.50f, 1}};
    std::vector<platform::Color> faceGlow{{0, 0, 0, 1}, {0, 0, 0, 1}, {0.25f, 0.18f, 0.0f, 1}};
    // The frame is invisible unless the tile is highlighted: then a thick, bright ring that reads without
    // colour.
    std::vector<platform::Color> frame{{1, 1, 1, 0}, {1, 1, 1, 0}, {1.00f, 0.78f, 0.10f, 1}};
};

}  // namespace verdel::scene
