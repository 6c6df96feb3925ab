// Which parts of a kept picture of the scene must be drawn again for the next frame. It remembers every body
// as last drawn (the hash of its triangles and its bounds on the screen) and what the picture was drawn with
// (size, atlas, background), and turns the bodies that changed, appeared or went into a few rectangles.
// Knows nothing of the device that keeps the picture.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "Math.hpp"
#include "SceneMesher.hpp"

namespace verdel::platform {

class SceneCache {
public:
    // A rectangle of the picture, in whole pixels.
    struct Area {
        int x = 0, y = 0, width = 0, height = 0;
        friend bool operator==(const Area&, const Area&) = default;
    };
    // What the picture is drawn with: when any of it changes, the picture is drawn again whole.
    struct Picture {
        int width = 0, height = 0;
        std::uint64_t atlasRevision = 0;
        Color background{};
        friend bool operator==(const Picture&, const Picture&) = default;
    };
    // What to draw for a frame: the whole picture, or these areas of it (neither: it is up to date).
    struct Redraw {
        bool whole = false;
        std::vector<Area> areas;
    };

    // Each area costs a pass over the scene's triangles, so past this many the closest ones are merged.
    static constexpr std::size_t kMaxAreas = 4;
    // Pixels added around a body's bounds, for the rounding of its edges.
    static constexpr int kSlackPixels = 2;

    // The picture is gone (the device lost it, or there is none): the next frame draws it whole.
    void Invalidate() { valid_ = false; }
    // What to draw of the scene whose bodies these are (as built for `sceneRevision`) into a picture drawn
    // with `picture`; from then on they count as drawn.
    Redraw Plan(const std::vector<MeshBody>& bodies, std::uint64_t sceneRevision, const Picture& picture);

    // Merges every two areas that overlap and, while there are more than `maxAreas`, the two whose union adds
    // the least area.
    static std::vector<Area> Merge(std::vector<Area> areas, std::size_t maxAreas = kMaxAreas);

private:
    struct Drawn {
        const SceneObject* object;
        std::uint64_t hash;
        PixelRect bounds;
    };
    // Around every body that changed, appeared or went, cut to the picture.
    std::vector<Area> ChangedAreas(const std::vector<MeshBody>& bodies, const Picture& picture);
    void RememberAll(const std::vector<MeshBody>& bodies);

    bool valid_ = false;
    Picture picture_;
    std::uint64_t sceneRevision_ = 0;
    std::vector<Drawn> drawn_;  // the bodies as last drawn, in their order
    std::unordered_map<const SceneObject*, std::size_t> lastPlace_;  // scratch: where each was in drawn_
};

}  // namespace verdel::platform
