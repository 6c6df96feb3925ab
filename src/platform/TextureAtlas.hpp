// Packs pictures into one texture so that a whole scene draws with a single texture. Each picture comes with
// smaller copies of itself (each sqrt(2) smaller than the last), so a picture drawn small on the screen uses
// the copy nearest its size there and stays sharp without aliasing, even with nearest-texel sampling.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "Math.hpp"
#include "Texture.hpp"

namespace verdel::platform {

class TextureAtlas {
public:
    // Where one copy of a picture lies in the atlas, in texture coordinates (0 to 1).
    struct Region {
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
        int width = 0, height = 0;  // of the copy, in texels
    };

    TextureAtlas();

    // True when the atlas holds the picture at its current revision.
    bool Holds(const Texture& texture) const;
    // Packs exactly these pictures (distinct, non-null) into a new atlas, each no larger than `maxSize`
    // texels on a side. Pictures that do not fit are left out (and draw untextured); returns false then.
    bool Rebuild(const std::vector<TexturePtr>& textures, int maxSize);
    // Whether a rebuild makes the atlas's pixels (the default) or only lays the copies out: a backend that
    // never draws from the whole atlas takes the few copies it needs with PieceAt instead.
    void SetMakesPixels(bool makes) { makesPixels_ = makes; }

    // The copy of a picture that is nearest in size to drawing it `screenWidth` x `screenHeight` pixels;
    // nullptr when the atlas does not hold it.
    const Region* Find(const Texture& texture, float screenWidth, float screenHeight) const;
    // A texture coordinate inside an always-white area, for untextured triangles.
    Vec2 WhiteUv() const { return whiteUv_; }

    // The copy of a picture whose region holds the atlas coordinate `uv` (the middle of a face drawn from
    // it), and which copy it is (0 the picture itself, 1 the next smaller...); nullptr when there is none.
    const Region* RegionAt(const Texture& texture, Vec2 uv, int* level) const;
    // A copy of a picture as the atlas holds it, cut out with its padding (the copy's texels start at
    // (Padding(), Padding())): for drawing a few faces from small textures of their own instead of the
    // whole atlas. Needs no pixels of the atlas. Empty when the atlas holds no such copy.
    Texture CutOut(const Texture& texture, int level) const;
    static int Padding();

    const Texture& Pixels() const { return pixels_; }
    // Lets go of the pixels once a backend has them in its own texture (the layout stays, so drawing goes
    // on); a backend that loses its texture calls Forget, and the next Rebuild makes the pixels again.
    void ReleasePixels() { std::vector<std::uint32_t>().swap(pixels_.pixels); }
    void Forget() { entries_.clear(); }
    // Whether it holds no picture (none was asked for, or it forgot them).
    bool HoldsNone() const { return entries_.empty(); }
    // Changes with every rebuild, so a backend knows when to upload the pixels again.
    std::uint64_t Revision() const { return rebuilds_; }

private:
    struct Entry {
        TexturePtr texture;  // held, so the address cannot be reused by another picture meanwhile
        std::uint64_t revision = 0;
        std::vector<Region> levels;
    };

    using Entries = std::unordered_map<const Texture*, Entry>;
    // Notes where one copy of a picture lies.
    static void Record(Entries& entries, const TexturePtr& texture, int level, const Region& region);
    static void CutChainsAtHoles(Entries& entries);

    Texture pixels_;
    Vec2 whiteUv_{};
    Entries entries_;
    std::uint64_t rebuilds_ = 0;
    bool makesPixels_ = true;
};

}  // namespace verdel::platform
