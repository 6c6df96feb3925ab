// A picture in memory: 8-bit RGBA pixels, rows from the top.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace verdel::platform {

struct Texture {
    std::string name;
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;  // 0xAABBGGRR, i.e. bytes R, G, B, A in memory order
    // Bumped whenever the pixels change, so a backend knows to upload them again.
    std::uint64_t revision = 0;

    Texture() = default;
    Texture(std::string textureName, int w, int h, std::uint32_t fill = 0)
        : name(std::move(textureName)), width(w), height(h), pixels(static_cast<std::size_t>(w) * h, fill) {}
    std::uint32_t& At(int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; }
    std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

using TexturePtr = std::shared_ptr<const Texture>;

inline constexpr std::uint32_t PackRgba(std::uint8_t r, std::uint8_t g, std::uint8_t b,
                                        std::uint8_t a = 255) {
    return static_cast<std::uint32_t>(r) | (static_cast<std::uint32_t>(g) << 8) |
           (static_cast<std::uint32_t>(b) << 16) | (static_cast<std::uint32_t>(a) << 24);
}

}  // namespace verdel::platform
