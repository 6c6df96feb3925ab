// Copies of pictures at the size and tint they are drawn with, for painters that draw an upright picture as
// a plain copy rather than by stretching it pixel by pixel every time. Each picture's halvings are made once
// (per revision of its pixels), as far down as the copies asked for need; a smaller copy averages the
// smallest halving at least as large as itself (so it costs a few times its own pixels, not the whole
// picture's), a larger one repeats the nearest texel as a stretched triangle does.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "Texture.hpp"

namespace verdel::platform {

class PictureScaler {
public:
    // A picture at one size: 0xAARRGGBB pixels (the order of most window surfaces), rows from the top.
    struct Copy {
        int width = 0, height = 0;
        std::vector<std::uint32_t> argb;
        bool opaque = true;  // no pixel lets anything through
    };

    // The picture at width x height (each at least 1), every channel multiplied by the tint's (0 to 255);
    // with a `backdrop` (red, green, blue), laid over that colour and opaque. An empty copy when the picture
    // has no pixels.
    Copy Make(const TexturePtr& picture, int width, int height, std::uint8_t r, std::uint8_t g,
              std::uint8_t b, std::uint8_t a, const std::uint8_t* backdrop = nullptr);
    // The picture at width x height (at most its own size), each pixel the average of what it covers,
    // weighted by opacity so transparent texels do not darken the edges of what is drawn. RGBA pixels.
    static std::vector<std::uint32_t> Downscaled(const Texture& source, int width, int height);
    // Lets go of the halvings of every picture nobody else holds any more.
    void DropUnheld();

private:
    struct Halvings {
        TexturePtr keep;  // held, so the address stays this picture's
        std::uint64_t revision = 0;
        std::vector<Texture> levels;  // the picture halved again and again, as far as copies needed
    };
    // The picture's halvings, made down to the smallest at least width x height.
    const Halvings* HalvingsOf(const TexturePtr& picture, int width, int height);

    std::unordered_map<const Texture*, Halvings> halvings_;
};

}  // namespace verdel::platform
