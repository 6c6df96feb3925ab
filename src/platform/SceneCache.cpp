/*
 * Compares the scene's bodies with those remembered from the last plan and turns the differences
 * into rectangles to draw again. Plan chooses between a whole redraw and a list of areas;
 * ChangedAreas gathers old and new bounds, and Merge reduces them. Each plan also moves the
 * remembered state forward, so a result that is not drawn must be followed by Invalidate.
 */
#include "SceneCache.hpp"

#include <algorithm>
#include <cmath>

namespace verdel::platform {

namespace {

using Area = SceneCache::Area;

// Widened before multiplying, so a large width times height does not overflow int.
long long Size(const Area& a) { return static_cast<long long>(a.width) * a.height; }

Area Union(const Area& a, const Area& b) {
    const int left = std::min(a.x, b.x), top = std::min(a.y, b.y);
    const int right = std::max(a.x + a.width, b.x + b.width),
              bottom = std::max(a.y + a.height, b.y + b.height);
    return {left, top, right - left, bottom - top};
}

// Areas that only touch do not overlap.
bool Overlap(const Area& a, const Area& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

}  // namespace

SceneCache::Redraw SceneCache::Plan(const std::vector<MeshBody>& bodies, std::uint64_t sceneRevision,
                                    const Picture& picture) {
    Redraw redraw;
    redraw.whole = !valid_ || !(picture == picture_);
    if (redraw.whole)
        RememberAll(bodies);
    else if (sceneRevision != sceneRevision_)  // the same scene has the same bodies
        redraw.areas = Merge(ChangedAreas(bodies, picture));
    valid_ = true;
    picture_ = picture;
    sceneRevision_ = sceneRevision;
    return redraw;
}

std::vector<Area> SceneCache::ChangedAreas(const std::vector<MeshBody>& bodies, const Picture& picture) {
    std::vector<Area> areas;
    auto add = [&](const PixelRect& r) {
        // Rounds outwards before adding the slack: x 10.4 with width 5.2 gives left 8 and right
        // 18.
        const int left = std::max(0, static_cast<int>(std::floor(r.x)) - kSlackPixels);
        const int top = std::max(0, static_cast<int>(std::floor(r.y)) - kSlackPixels);
        const int right = std::min(picture.width, static_cast<int>(std::ceil(r.x + r.width)) + kSlackPixels);
        const int bottom =
            std::min(picture.height, static_cast<int>(std::ceil(r.y + r.height)) + kSlackPixels);
        if (right > left && bottom > top) areas.push_back({left, top, right - left, bottom - top});
    };
    std::unordered_map<const SceneObject*, Drawn> now;
    now.reserve(bodies.size());
    for (const MeshBody& body : bodies) {
        now[body.object] = {body.hash, body.bounds};
        auto it = drawn_.find(body.object);
        // The hash covers the vertex positions, so an equal hash also stands for unmoved bounds.
        if (it != drawn_.end() && it->second.hash == body.hash) continue;
        add(body.bounds);
        // A body that moved leaves its old pixels behind, so the place it was last drawn is
        // redrawn too.
        if (it != drawn_.end()) add(it->second.bounds);
    }
    for (const auto& [object, drawn] : drawn_)
        if (!now.count(object)) add(drawn.bounds);
    drawn_ = std::move(now);
    return areas;
}

void SceneCache::RememberAll(const std::vector<MeshBody>& bodies) {
    drawn_.clear();
    for (const MeshBody& body : bodies) drawn_[body.object] = {body.hash, body.bounds};
}

std::vector<Area> SceneCache::Merge(std::vector<Area> areas, std::size_t maxAreas) {
    // Each round joins at most one pair, then searches afresh, because the larger union may
    // overlap areas that were clear before. Every join removes an area, so the loop ends.
    for (bool merged = true; merged && areas.size() > 1;) {
        merged = false;
        // The pair whose union adds the least area, unless an overlapping pair comes first.
        std::size_t bestA = 0, bestB = 1;
        long long bestGrowth = -1;
        bool overlap = false;
        for (std::size_t a = 0; a < areas.size() && !overlap; ++a)
            for (std::size_t b = a + 1; b < areas.size(); ++b) {
                const long long growth = Size(Union(areas[a], areas[b])) - Size(areas[a]) - Size(areas[b]);
                // A negative bestGrowth means no pair was measured yet: disjoint areas never give
                // a negative growth, and an overlapping pair ends the search at once.
                if (bestGrowth < 0 || growth < bestGrowth) {
                    bestGrowth = growth;
                    bestA = a;
                    bestB = b;
                }
                if (Overlap(areas[a], areas[b])) {
                    bestA = a;
                    bestB = b;
                    overlap = true;
                    break;
                }
            }
        if (overlap || areas.size() > maxAreas) {
            areas[bestA] = Union(areas[bestA], areas[bestB]);
            // bestA is below bestB, so this erase does not shift the union just stored.
            areas.erase(areas.begin() + static_cast<std::ptrdiff_t>(bestB));
            merged = true;
        }
    }
    return areas;
}

}  // namespace verdel::platform
