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

// An affine map: a 3x3 matrix (rows) and a translation.
struct Affine {
    float m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    Vec3 t{};

    Vec3 Linear(Vec3 v) const {
        return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z, m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
                m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
    }
    Vec3 Point(Vec3 p) const { return Linear(p) + t; }
    Vec3 Column(int col) const { return {m[0][col], m[1][col], m[2][col]}; }
};

// The object's own space to the world, composed from the root down as SceneObject::TransformPoint does.
Affine ToWorld(const SceneObject& object) {
    Affine parent;
    if (object.Parent()) parent = ToWorld(*object.Parent());
    const Quat q = object.LocalRotation();
    const Vec3 s = object.LocalScale();
    const float rotation[3][3] = {
        {1 - 2 * (q.y * q.y + q.z * q.z), 2 * (q.x * q.y - q.w * q.z), 2 * (q.x * q.z + q.w * q.y)},
        {2 * (q.x * q.y + q.w * q.z), 1 - 2 * (q.x * q.x + q.z * q.z), 2 * (q.y * q.z - q.w * q.x)},
        {2 * (q.x * q.z - q.w * q.y), 2 * (q.y * q.z + q.w * q.x), 1 - 2 * (q.x * q.x + q.y * q.y)}};
    const float scale[3] = {s.x, s.y, s.z};
    Affine result;
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            result.m[row][col] = (parent.m[row][0] * rotation[0][col] + parent.m[row][1] * rotation[1][col] +
                                  parent.m[row][2] * rotation[2][col]) *
                                 scale[col];
    result.t = parent.Point(object.LocalPosition());
    return result;
}

// The inverse map; false when the map flattens space (a scale of 0), leaving nothing to hit.
bool Invert(const Affine& a, Affine& inverse) {
    const auto& m = a.m;
    const float c00 = m[1][1] * m[2][2] - m[1][2] * m[2][1];
    const float c01 = m[1][2] * m[2][0] - m[1][0] * m[2][2];
    const float c02 = m[1][0] * m[2][1] - m[1][1] * m[2][0];
    const float det = m[0][0] * c00 + m[0][1] * c01 + m[0][2] * c02;
    if (!(std::fabs(det) > 0) || !std::isfinite(det)) return false;
    const float k = 1.0f / det;
    auto& r = inverse.m;
    r[0][0] = c00 * k;
    r[0][1] = (m[0][2] * m[2][1] - m[0][1] * m[2][2]) * k;
    r[0][2] = (m[0][1] * m[1][2] - m[0][2] * m[1][1]) * k;
    r[1][0] = c01 * k;
    r[1][1] = (m[0][0] * m[2][2] - m[0][2] * m[2][0]) * k;
    r[1][2] = (m[0][2] * m[1][0] - m[0][0] * m[1][2]) * k;
    r[2][0] = c02 * k;
    r[2][1] = (m[0][1] * m[2][0] - m[0][0] * m[2][1]) * k;
    r[2][2] = (m[0][0] * m[1][1] - m[0][1] * m[1][0]) * k;
    inverse.t = -inverse.Linear(a.t);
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
        Bounds& bounds = bounds_[i];
        Turned& turned = turned_[i];
        turned.center = collider.Center();
        turned.size = collider.Size();
        const Affine toWorld = ToWorld(collider.Owner());
        Affine toLocal;
        if (!Invert(toWorld, toLocal)) {
            bounds.shape = Shape::Flat;
            continue;
        }
        for (int row = 0; row < 3; ++row) {
            for (int col = 0; col < 3; ++col) turned.toLocal[row][col] = toLocal.m[row][col];
            turned.toLocal[row][3] = Coordinate(toLocal.t, row);
        }
        // The box's centre and half axes in the world give its world bounds.
        const Vec3 center = toWorld.Point(turned.center);
        const Vec3 axes[3] = {toWorld.Column(0) * (std::fabs(turned.size.x) * 0.5f),
                              toWorld.Column(1) * (std::fabs(turned.size.y) * 0.5f),
                              toWorld.Column(2) * (std::fabs(turned.size.z) * 0.5f)};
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
