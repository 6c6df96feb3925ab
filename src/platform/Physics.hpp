// Ray casts against the box colliders in the scene. Owned by the engine; colliders add themselves while
// they are in the scene, so a collider destroyed "now" is out of ray casts at once.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "Math.hpp"

namespace verdel::platform {

class BoxCollider;
class SceneObject;

// A ray in world space; the direction need not be normalised.
struct Ray {
    Vec3 origin;
    Vec3 direction;
};

struct RaycastHit {
    BoxCollider* collider = nullptr;
    SceneObject* object = nullptr;
    Vec3 point{};        // world space
    float distance = 0;  // world units from the ray's origin; 0 when the origin is inside the box
};

class Physics {
public:
    // Layer 2 is the "ignore ray cast" layer: casts leave it out unless their mask names it.
    static constexpr int IgnoreRaycastLayer = 2;
    static constexpr std::uint32_t AllLayers = 0xffffffffu;
    static constexpr std::uint32_t DefaultLayers = AllLayers & ~(1u << IgnoreRaycastLayer);

    // `transformVersion` is the engine's count of transform changes; the world boxes are refreshed when it
    // moves, so casts always see the scene as it is now.
    explicit Physics(const std::uint64_t& transformVersion) : transformVersion_(&transformVersion) {}

    // The nearest hit within `maxDistance` among enabled colliders on objects active in the hierarchy whose
    // layer bit is set in `layerMask`. Equally near hits go to the collider that entered the scene first.
    std::optional<RaycastHit> Raycast(const Ray& ray,
                                      float maxDistance = std::numeric_limits<float>::infinity(),
                                      std::uint32_t layerMask = DefaultLayers) const;

    // Called by BoxCollider as it enters and leaves the scene, and when its box changes.
    void Add(BoxCollider& collider);
    void Remove(BoxCollider& collider);
    void BoxChanged() { stale_ = true; }
    std::size_t ColliderCount() const { return colliders_.size(); }

private:
    enum class Shape : std::uint8_t { Aligned, Turned, Flat };
    // A collider's world-space bounds; for an axis-aligned box they are the box itself.
    struct Bounds {
        float box[6];  // low x, y, z, then high x, y, z
        Shape shape;
    };
    // What a turned box needs for the exact test, in the object's own space.
    struct Turned {
        float toLocal[3][4];  // world to object space: rows of the 3x3 part, then the translation
        Vec3 center, size;
    };
    void Refresh() const;

    std::vector<BoxCollider*> colliders_;  // in the order they entered the scene
    // World boxes of colliders_, index for index, as of cachedVersion_.
    mutable std::vector<Bounds> bounds_;
    mutable std::vector<Turned> turned_;
    mutable std::uint64_t cachedVersion_ = 0;
    mutable bool stale_ = true;
    const std::uint64_t* transformVersion_;
};

}  // namespace verdel::platform
