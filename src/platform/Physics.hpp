// Ray casts against the box colliders in the scene. Owned by the engine; colliders add themselves while
// they are in the scene, so a collider destroyed "now" is out of ray casts at once.
//
// A cast tests only the boxes along its path: the world bounds of the colliders are kept in a uniform grid
// (ColliderGrid) and the ray walks it cell by cell from its start, stopping once the nearest hit lies before
// the next cell. The bounds follow the scene: a collider added, resized or removed, or an object moved,
// turned, scaled or re-parented (with everything under it), is brought up to date before the next cast.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "ColliderGrid.hpp"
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

    // `transformVersion` is the engine's count of transform changes; when it moves, the colliders under an
    // object that changed since the last cast are brought up to date.
    explicit Physics(const std::uint64_t& transformVersion) : transformVersion_(&transformVersion) {}

    // The nearest hit within `maxDistance` among enabled colliders on objects active in the hierarchy whose
    // layer bit is set in `layerMask`. Equally near hits go to the collider that entered the scene first.
    std::optional<RaycastHit> Raycast(const Ray& ray,
                                      float maxDistance = std::numeric_limits<float>::infinity(),
                                      std::uint32_t layerMask = DefaultLayers) const;
    // The same cast done the slow way: every collider's box worked out afresh from the scene as it stands and
    // tested, with no grid and nothing kept from earlier casts. The answer Raycast must always agree with.
    std::optional<RaycastHit> RaycastEveryBox(const Ray& ray,
                                              float maxDistance = std::numeric_limits<float>::infinity(),
                                              std::uint32_t layerMask = DefaultLayers) const;

    // Called by BoxCollider as it enters and leaves the scene, and when its box changes.
    void Add(BoxCollider& collider);
    void Remove(BoxCollider& collider);
    void BoxChanged(const BoxCollider& collider);
    std::size_t ColliderCount() const { return colliders_.size() - free_.size(); }

private:
    enum class Shape : std::uint8_t { Aligned, Turned, Flat };
    // A collider's world-space bounds; for an axis-aligned box they are the box itself.
    struct Bounds {
        ColliderGrid::Box box;  // low x, y, z, then high x, y, z
        Shape shape;
    };
    // What a turned box needs for the exact test, in the object's own space.
    struct Turned {
        float toLocal[3][4];  // world to object space: rows of the 3x3 part, then the translation
        float box[6];         // the box in object space
    };
    // Where a cast finds a collider: in the grid's cells, in the loose list every cast tests (too wide for
    // the cells, or moved out of the grid since it was laid), or nowhere (a box flattened to nothing).
    enum class Where : std::uint8_t { Cells, Wide, Stray, Nowhere };
    // The cold part of a collider's slot.
    struct Slot {
        std::uint64_t order = 0;  // when it entered the scene; decides between equally near hits
        ColliderGrid::CellRange cells;
        Where where = Where::Nowhere;
        bool pending = false;  // in pending_
    };
    class Cast;

    static void Measure(const BoxCollider& collider, Bounds& bounds, Turned& turned);
    void Update() const;
    void Enlist(std::uint32_t slot) const;
    void Delist(std::uint32_t slot) const;
    void Rebuild() const;
    bool MovedSinceUpdate(const SceneObject& object) const;

    // Slots, index for index; a removed collider's slot is null and on the free list until it is reused.
    std::vector<BoxCollider*> colliders_;
    mutable std::vector<Bounds> bounds_;
    mutable std::vector<Turned> turned_;
    mutable std::vector<Slot> slots_;
    // The cast that last tested each slot, so a box in several cells is tested once per cast.
    mutable std::vector<std::uint32_t> testedBy_;
    mutable std::uint32_t casts_ = 0;
    std::vector<std::uint32_t> free_;
    std::uint64_t entries_ = 0;

    mutable ColliderGrid grid_;
    mutable std::vector<std::uint32_t>
        loose_;  // tested by every cast: too wide for cells, or out of the grid
    mutable std::vector<std::uint32_t> pending_;  // added or resized since the last cast
    mutable std::size_t strays_ = 0;              // loose ones that were moved out of the grid
    mutable std::size_t countAtRebuild_ = 0;      // colliders when the grid was laid
    mutable bool rebuild_ = true;
    mutable std::uint64_t updatedAt_ = 0;  // the transform version the bounds are of
    const std::uint64_t* transformVersion_;
};

}  // namespace verdel::platform
