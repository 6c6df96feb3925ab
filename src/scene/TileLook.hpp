// The colours of a tile for each status (inactive, normal, highlight), on its body (a dark front and a
// bone-white back), its face and the highlight frame around the face. Index order is the tile's colour
// entries: 0 inactive, 1 normal, 2 highlight.
#pragma once

#include <vector>

#include "platform/Math.hpp"

namespace verdel::scene {

struct TileLook {
    std::vector<platform::Color> base{
        {0.42f, 0.45f, 0.44f, 1}, {0.07f, 0.38f, 0.30f, 1}, {0.85f, 0.45f, 0.05f, 1}};
    // The back of the body, bone-white behind the dark front, as real tiles are: each layer of a stack shows
    // a dark and a light band on its side, so its tile edges can be counted.
    std::vector<platform::Color> back{
        {0.62f, 0.62f, 0.58f, 1}, {0.90f, 0.87f, 0.78f, 1}, {0.98f, 0.84f, 0.52f, 1}};
    // The shadow a tile casts on the layer below it (or the table), whatever its status.
    platform::Color shadow{0, 0.04f, 0.02f, 0.38f};
    // A highlighted face turns a deep gold, clearly darker than the ivory of a normal one (grey 0.70 against
    // 0.95 on screen), so the highlight reads without colour: a light gold face, as bright as the ivory, was
    // told apart only by its hue.
    std::vector<platform::Color> face{
        {0.80f, 0.79f, 0.75f, 1}, {0.98f, 0.96f, 0.90f, 1}, {0.96f, 0.68f, 0.20f, 1}};
    // No glow on any status: it would lift the highlighted face back to the ivory's brightness.
    std::vector<platform::Color> faceGlow{{0, 0, 0, 1}, {0, 0, 0, 1}, {0, 0, 0, 1}};
    // The frame is invisible unless the tile is highlighted: then a pale gold ring where a normal tile shows
    // its dark green rim (grey 0.91 against 0.31), around the darker face. In greyscale a highlighted tile is
    // a grey plate in a white ring, a normal one a white plate in a dark ring.
    std::vector<platform::Color> frame{{1, 1, 1, 0}, {1, 1, 1, 0}, {1.00f, 0.92f, 0.50f, 1}};
};

}  // namespace verdel::scene
