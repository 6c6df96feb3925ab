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
        const int left = std::max(0, static_cast<int>(std::floor(r.x)) - kSlackPixels);
        const int top = std::max(0, static_cast<int>(std::floor(r.y)) - kSlackPixels);
        const int right = std::min(picture.width, static_cast<int>(std::ceil(r.x + r.width)) + kSlackPixels);
        const int bottom =
            std::min(picture.height, static_cast<int>(std::ceil(r.y + r.height)) + kSlackPixels);
        if (right > left && bottom > top) areas.push_back({left, top, right - left, bottom - top});
    };
    // Mostly the same bodies in the same order as last time: compared in place.
    const bool sameBodies =
        bodies.size() == drawn_.size() &&
        std::equal(bodies.begin(), bodies.end(), drawn_.begin(),
                   [](const MeshBody& body, const Drawn& drawn) { return body.object == drawn.object; });
    if (sameBodies) {
        for (std::size_t i = 0; i < bodies.size(); ++i) {
            Drawn& drawn = drawn_[i];
            if (drawn.hash == bodies[i].hash) continue;
            add(bodies[i].bounds);
            add(drawn.bounds);
            drawn.hash = bodies[i].hash;
            drawn.bounds = bodies[i].bounds;
        }
        return areas;
    }
    lastPlace_.clear();
    lastPlace_.reserve(drawn_.size());
    for (std::size_t i = 0; i < drawn_.size(); ++i) lastPlace_[drawn_[i].object] = i;
    std::vector<bool> stayed(drawn_.size(), false);
    for (const MeshBody& body : bodies) {
        const auto it = lastPlace_.find(body.object);
        if (it != lastPlace_.end()) stayed[it->second] = true;
        if (it != lastPlace_.end() && drawn_[it->second].hash == body.hash) continue;
        add(body.bounds);
        if (it != lastPlace_.end()) add(drawn_[it->second].bounds);
    }
    for (std::size_t i = 0; i < drawn_.size(); ++i)
        if (!stayed[i]) add(drawn_[i].bounds);
    RememberAll(bodies);
    return areas;
}

void SceneCache::RememberAll(const std::vector<MeshBody>& bodies) {
    drawn_.clear();
    for (const MeshBody& body : bodies) drawn_.push_back({body.object, body.hash, body.bounds});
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
