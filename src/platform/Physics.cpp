#include "Physics.hpp"

#include <algorithm>
#include <cmath>

#include "BoxCollider.hpp"
#include "SceneObject.hpp"

namespace verdel::platform {

namespace {

// The inverse of direction components that are 0 (or nearly): large enough that a slab the ray runs inside
// spans everything and one it runs outside spans nothing, small enough to keep 0 * it = 0.
constexpr float kParallelInverse = 1e30f;
// A world axis of a box counts as lined up with the world axes when its other components are this small.
constexpr float kAlignedTolerance = 1e-6f;

bool IsFinite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Carries a world-space ray into the object's own space, root first. An affine map keeps the ray's
// parameter, so distances along the local ray are still world distances. False when a scale of zero
// flattens the object (nothing to hit).
bool ToLocal(const SceneObject& object, Vec3& originInOut, Vec3& directionInOut) {
    constexpr int kMaxDepth = 16;
    const SceneObject* chain[kMaxDepth];
    int depth = 0;
    for (const SceneObject* level = &object; level; level = level->Parent()) {
        if (depth == kMaxDepth) {
            // Deeper than any scene of ours: first carry the ray into the remaining ancestors' space.
            if (!ToLocal(*level, originInOut, directionInOut)) return false;
            break;
        }
        chain[depth++] = level;
    }
    Vec3 origin = originInOut;
    Vec3 direction = directionInOut;
    while (depth > 0) {
        const SceneObject& level = *chain[--depth];
        origin = origin - level.LocalPosition();
        const Quat inverse = level.LocalRotation().Inverse();
        origin = inverse.Rotate(origin);
        direction = inverse.Rotate(direction);
        const Vec3 scale = level.LocalScale();
        if (scale.x == 0 || scale.y == 0 || scale.z == 0) return false;
        origin = {origin.x / scale.x, origin.y / scale.y, origin.z / scale.z};
        direction = {direction.x / scale.x, direction.y / scale.y, direction.z / scale.z};
    }
    originInOut = origin;
    directionInOut = direction;
    return true;
}

// A ray prepared for slab tests against boxes stored as {low x, y, z, high x, y, z}: per axis its origin, the
// inverse of its direction and which bound it meets first.
struct PreparedRay {
    float origin[3];
    float inverse[3];
    int first[3];  // 0: the low bound, 3: the high bound

    PreparedRay(Vec3 o, Vec3 d) : origin{o.x, o.y, o.z} {
        const float dir[3] = {d.x, d.y, d.z};
        for (int axis = 0; axis < 3; ++axis) {
            inverse[axis] =
                std::fabs(dir[axis]) > 1.0f / kParallelInverse ? 1.0f / dir[axis] : kParallelInverse;
            first[axis] = inverse[axis] >= 0 ? 0 : 3;
        }
    }
};

// Slab test: where the ray enters the box, within [0, limit]; negative for a miss.
float Enter(const PreparedRay& ray, const float box[6], float limit) {
    float enter = 0;
    float leave = limit;
    for (int axis = 0; axis < 3; ++axis) {
        const float near = (box[ray.first[axis] + axis] - ray.origin[axis]) * ray.inverse[axis];
        const float far = (box[3 - ray.first[axis] + axis] - ray.origin[axis]) * ray.inverse[axis];
        enter = near > enter ? near : enter;
        leave = far < leave ? far : leave;
    }
    return enter <= leave ? enter : -1;
}

Vec3 Apply(const float m[3][4], Vec3 p, float w) {
    return {m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z + m[0][3] * w,
            m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z + m[1][3] * w,
            m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z + m[2][3] * w};
}

float Coordinate(Vec3 v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }

bool InMask(int layer, std::uint32_t mask) { return layer >= 0 && layer < 32 && ((mask >> layer) & 1u) != 0; }

bool LinedUp(Vec3 axis) {
    const float a[3] = {std::fabs(axis.x), std::fabs(axis.y), std::fabs(axis.z)};
    const float largest = std::max({a[0], a[1], a[2]});
    int small = 0;
    for (float c : a) small += c <= largest * kAlignedTolerance ? 1 : 0;
    return small >= 2;
}

}  // namespace

void Physics::Refresh() const {
    bounds_.resize(colliders_.size());
    turned_.resize(colliders_.size());
    for (std::size_t i = 0; i < colliders_.size(); ++i) {
        const BoxCollider& collider = *colliders_[i];
        const SceneObject& object = collider.Owner();
        Bounds& bounds = bounds_[i];
        Turned& turned = turned_[i];
        turned.center = collider.Center();
        turned.size = collider.Size();
        // World to object space, column by column: where the world origin and the world axes land.
        Vec3 origin{};
        Vec3 columns[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
        bool solid = ToLocal(object, origin, columns[0]);
        for (int axis = 1; axis < 3 && solid; ++axis) {
            Vec3 unused{};
            solid = ToLocal(object, unused, columns[axis]);
        }
        if (!solid) {
            bounds.shape = Shape::Flat;
            continue;
        }
        for (int row = 0; row < 3; ++row) {
            for (int col = 0; col < 3; ++col) turned.toLocal[row][col] = Coordinate(columns[col], row);
            turned.toLocal[row][3] = Coordinate(origin, row);
        }
        // The box's centre and half axes in the world give its world bounds.
        const Vec3 center = object.TransformPoint(turned.center);
        const Vec3 half{std::fabs(turned.size.x) * 0.5f, std::fabs(turned.size.y) * 0.5f,
                        std::fabs(turned.size.z) * 0.5f};
        const Vec3 axes[3] = {object.TransformPoint(turned.center + Vec3{half.x, 0, 0}) - center,
                              object.TransformPoint(turned.center + Vec3{0, half.y, 0}) - center,
                              object.TransformPoint(turned.center + Vec3{0, 0, half.z}) - center};
        const Vec3 extent{std::fabs(axes[0].x) + std::fabs(axes[1].x) + std::fabs(axes[2].x),
                          std::fabs(axes[0].y) + std::fabs(axes[1].y) + std::fabs(axes[2].y),
                          std::fabs(axes[0].z) + std::fabs(axes[1].z) + std::fabs(axes[2].z)};
        const Vec3 low = center - extent;
        const Vec3 high = center + extent;
        bounds = {{low.x, low.y, low.z, high.x, high.y, high.z}, Shape::Aligned};
        if (!LinedUp(axes[0]) || !LinedUp(axes[1]) || !LinedUp(axes[2])) bounds.shape = Shape::Turned;
    }
    cachedVersion_ = *transformVersion_;
    stale_ = false;
}

std::optional<RaycastHit> Physics::Raycast(const Ray& ray, float maxDistance, std::uint32_t layerMask) const {
    const Vec3 direction = Normalized(ray.direction);
    if (!IsFinite(ray.origin) || !IsFinite(direction) || direction == Vec3{} || !(maxDistance >= 0)) {
        return std::nullopt;
    }
    if (stale_ || cachedVersion_ != *transformVersion_) Refresh();
    const PreparedRay world(ray.origin, direction);
    std::size_t nearest = colliders_.size();
    float nearestDistance = maxDistance;
    for (std::size_t i = 0; i < colliders_.size(); ++i) {
        const Bounds& bounds = bounds_[i];
        if (bounds.shape == Shape::Flat) continue;
        float distance = Enter(world, bounds.box, nearestDistance);
        if (distance < 0) continue;
        if (bounds.shape == Shape::Turned) {
            // The bounds were hit; test the box itself in its object's space.
            const Turned& turned = turned_[i];
            const PreparedRay local(Apply(turned.toLocal, ray.origin, 1),
                                    Apply(turned.toLocal, direction, 0));
            const Vec3 h{std::fabs(turned.size.x) * 0.5f, std::fabs(turned.size.y) * 0.5f,
                         std::fabs(turned.size.z) * 0.5f};
            const Vec3 lo = turned.center - h;
            const Vec3 hi = turned.center + h;
            const float box[6] = {lo.x, lo.y, lo.z, hi.x, hi.y, hi.z};
            distance = Enter(local, box, nearestDistance);
            if (distance < 0) continue;
        }
        if (nearest < colliders_.size() && distance >= nearestDistance) continue;
        const BoxCollider& collider = *colliders_[i];
        if (!collider.Enabled() || !InMask(collider.Layer(), layerMask) ||
            !collider.Owner().ActiveInHierarchy())
            continue;
        nearest = i;
        nearestDistance = distance;
    }
    if (nearest == colliders_.size()) return std::nullopt;
    BoxCollider* collider = colliders_[nearest];
    return RaycastHit{collider, &collider->Owner(), ray.origin + direction * nearestDistance,
                      nearestDistance};
}

void Physics::Add(BoxCollider& collider) {
    if (std::find(colliders_.begin(), colliders_.end(), &collider) == colliders_.end())
        colliders_.push_back(&collider);
    stale_ = true;
}

void Physics::Remove(BoxCollider& collider) {
    std::erase(colliders_, &collider);
    stale_ = true;
}

}  // namespace verdel::platform
