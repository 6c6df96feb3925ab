// A picture in memory: 8-bit RGBA pixels, rows from the top.
#pragma once

#include <atomic>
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

    Texture() = default;
    Texture(std::string textureName, int w, int h, std::uint32_t fill = 0)
        : name(std::move(textureName)), width(w), height(h), pixels(static_cast<std::size_t>(w) * h, fill) {}
    std::uint32_t& At(int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; }
    std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }

    // Another with every MarkEdited, so a backend knows to upload the pixels again; 0 for a picture never
    // edited since it was made.
    std::uint64_t Revision() const { return revision_; }
    // To be called whenever the pixels change in place. The revision it gives is new among all pictures'.
    void MarkEdited() { revision_ = lastEdit_.fetch_add(1, std::memory_order_relaxed) + 1; }
    // The newest revision given to any picture: while it stands still, no picture was edited.
    static std::uint64_t LastEdit() { return lastEdit_.load(std::memory_order_relaxed); }

private:
    std::uint64_t revision_ = 0;
    static inline std::atomic<std::uint64_t> lastEdit_{0};
};

using TexturePtr = std::shared_ptr<const Texture>;

inline constexpr std::uint32_t PackRgba(std::uint8_t r, std::uint8_t g, std::uint8_t b,
                                        std::uint8_t a = 255) {
    return static_cast<std::uint32_t>(r) | (static_cast<std::uint32_t>(g) << 8) |
           (static_cast<std::uint32_t>(b) << 16) | (static_cast<std::uint32_t>(a) << 24);
}

}  // namespace verdel::platform
