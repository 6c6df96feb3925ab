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
// The grid's cells are this many times the typical collider (the median size along each axis): a ray then
// passes few cells, each with few boxes. (On the pyramid, half or twice the size, or deep cells along the
// camera's axis, made the deadlock test 5 to 25 % slower.)
constexpr float kCellsPerCollider = 1.0f;
// At most this many cells per collider (and a few more for a handful), so a scattered scene cannot make the
// grid large; the cells grow instead.
constexpr std::size_t kCellsPerColliderAtMost = 8;
constexpr std::size_t kCellsAtLeast = 64;
// A collider reaching into more cells than this is tested by every cast instead.
constexpr int kWideCells = 64;
// The grid is laid again once this share of its colliders has moved out of it, or once the colliders are
// twice as many as when it was laid (their cells are then crowded).
constexpr std::size_t kStraysPerRebuild = 8;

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

bool FiniteBox(const float box[6]) {
    for (int i = 0; i < 6; ++i)
        if (!std::isfinite(box[i])) return false;
    return true;
}

}  // namespace

void Physics::Measure(const BoxCollider& collider, Bounds& bounds, Turned& turned) {
    const Vec3 center = collider.Center();
    const Vec3 half{std::fabs(collider.Size().x) * 0.5f, std::fabs(collider.Size().y) * 0.5f,
                    std::fabs(collider.Size().z) * 0.5f};
    const Vec3 lo = center - half;
    const Vec3 hi = center + half;
    turned.box[0] = lo.x, turned.box[1] = lo.y, turned.box[2] = lo.z;
    turned.box[3] = hi.x, turned.box[4] = hi.y, turned.box[5] = hi.z;
    const Affine toWorld = ToWorld(collider.Owner());
    Affine toLocal;
    if (!Invert(toWorld, toLocal)) {
        bounds.shape = Shape::Flat;
        return;
    }
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) turned.toLocal[row][col] = toLocal.m[row][col];
        turned.toLocal[row][3] = Coordinate(toLocal.t, row);
    }
    // The box's centre and half axes in the world give its world bounds.
    const Vec3 worldCenter = toWorld.Point(center);
    const Vec3 axes[3] = {toWorld.Column(0) * half.x, toWorld.Column(1) * half.y, toWorld.Column(2) * half.z};
    const Vec3 extent{std::fabs(axes[0].x) + std::fabs(axes[1].x) + std::fabs(axes[2].x),
                      std::fabs(axes[0].y) + std::fabs(axes[1].y) + std::fabs(axes[2].y),
                      std::fabs(axes[0].z) + std::fabs(axes[1].z) + std::fabs(axes[2].z)};
    const Vec3 low = worldCenter - extent;
    const Vec3 high = worldCenter + extent;
    bounds = {{low.x, low.y, low.z, high.x, high.y, high.z}, Shape::Aligned};
    if (!LinedUp(axes[0]) || !LinedUp(axes[1]) || !LinedUp(axes[2])) bounds.shape = Shape::Turned;
}

// One cast: the ray prepared for slab tests, and the nearest hit so far.
class Physics::Cast {
public:
    Cast(const Physics& physics, const Ray& ray, Vec3 direction, float limit, std::uint32_t layerMask)
        : world(ray.origin, direction),
          nearest(limit),
          physics_(physics),
          origin_(ray.origin),
          direction_(direction),
          layerMask_(layerMask) {}

    void Test(std::uint32_t slot, const Bounds& bounds, const Turned& turned) {
        float distance = Enter(world, bounds.box, nearest);
        if (distance < 0) return;
        if (bounds.shape == Shape::Turned) {
            // The bounds were hit; test the box itself in its object's space.
            const PreparedRay local(Apply(turned.toLocal, origin_, 1), Apply(turned.toLocal, direction_, 0));
            distance = Enter(local, turned.box, nearest);
            if (distance < 0) return;
        }
        // The slab tests gave no hit beyond the nearest; an equally near one wins if it entered the scene
        // first.
        if (found_ && distance == nearest &&
            physics_.slots_[slot].order > physics_.slots_[nearestSlot_].order)
            return;
        const BoxCollider& collider = *physics_.colliders_[slot];
        if (!collider.Enabled() || !InMask(collider.Layer(), layerMask_) ||
            !collider.Owner().ActiveInHierarchy())
            return;
        found_ = true;
        nearestSlot_ = slot;
        nearest = distance;
    }

    std::optional<RaycastHit> Hit() const {
        if (!found_) return std::nullopt;
        BoxCollider* collider = physics_.colliders_[nearestSlot_];
        return RaycastHit{collider, &collider->Owner(), origin_ + direction_ * nearest, nearest};
    }

    const PreparedRay world;
    float nearest;

private:
    const Physics& physics_;
    Vec3 origin_, direction_;
    std::uint32_t layerMask_;
    std::uint32_t nearestSlot_ = 0;
    bool found_ = false;
};

std::optional<RaycastHit> Physics::Raycast(const Ray& ray, float maxDistance, std::uint32_t layerMask) const {
    const Vec3 direction = Normalized(ray.direction);
    if (!IsFinite(ray.origin) || !IsFinite(direction) || direction == Vec3{} || !(maxDistance >= 0)) {
        return std::nullopt;
    }
    if (*transformVersion_ != updatedAt_ || !pending_.empty() || rebuild_) Update();
    Cast cast(*this, ray, direction, maxDistance, layerMask);
    for (const std::uint32_t slot : loose_) cast.Test(slot, bounds_[slot], turned_[slot]);
    if (++casts_ == 0) {
        // The count came round: no slot may look tested by this cast already.
        std::fill(testedBy_.begin(), testedBy_.end(), 0);
        casts_ = 1;
    }
    const float dir[3] = {direction.x, direction.y, direction.z};
    ColliderGrid::Walk walk(grid_, cast.world.origin, dir, cast.world.inverse, cast.nearest);
    for (const auto* cell = walk.First(); cell; cell = walk.Next(cast.nearest)) {
        for (const std::uint32_t slot : *cell) {
            if (testedBy_[slot] == casts_) continue;
            testedBy_[slot] = casts_;
            cast.Test(slot, bounds_[slot], turned_[slot]);
        }
    }
    return cast.Hit();
}

std::optional<RaycastHit> Physics::RaycastEveryBox(const Ray& ray, float maxDistance,
                                                   std::uint32_t layerMask) const {
    const Vec3 direction = Normalized(ray.direction);
    if (!IsFinite(ray.origin) || !IsFinite(direction) || direction == Vec3{} || !(maxDistance >= 0)) {
        return std::nullopt;
    }
    Cast cast(*this, ray, direction, maxDistance, layerMask);
    for (std::uint32_t slot = 0; slot < colliders_.size(); ++slot) {
        if (!colliders_[slot]) continue;
        Bounds bounds;
        Turned turned;
        Measure(*colliders_[slot], bounds, turned);
        if (bounds.shape != Shape::Flat) cast.Test(slot, bounds, turned);
    }
    return cast.Hit();
}

bool Physics::MovedSinceUpdate(const SceneObject& object) const {
    for (const SceneObject* p = &object; p; p = p->Parent())
        if (p->TransformStamp() > updatedAt_) return true;
    return false;
}

void Physics::Update() const {
    if (*transformVersion_ != updatedAt_) {
        // Something moved: the colliders on it or under it are measured again.
        for (std::uint32_t slot = 0; slot < colliders_.size(); ++slot) {
            if (!colliders_[slot] || slots_[slot].pending || !MovedSinceUpdate(colliders_[slot]->Owner()))
                continue;
            slots_[slot].pending = true;
            pending_.push_back(slot);
        }
        updatedAt_ = *transformVersion_;
    }
    for (const std::uint32_t slot : pending_) {
        slots_[slot].pending = false;
        if (!colliders_[slot]) continue;
        Delist(slot);
        Measure(*colliders_[slot], bounds_[slot], turned_[slot]);
        if (!rebuild_) Enlist(slot);
    }
    pending_.clear();
    if (strays_ > std::max<std::size_t>(4, countAtRebuild_ / kStraysPerRebuild) ||
        ColliderCount() > 2 * countAtRebuild_ + 8)
        rebuild_ = true;
    if (rebuild_) Rebuild();
}

void Physics::Enlist(std::uint32_t slot) const {
    Slot& s = slots_[slot];
    const Bounds& bounds = bounds_[slot];
    if (bounds.shape == Shape::Flat) {
        s.where = Where::Nowhere;
        return;
    }
    if (!FiniteBox(bounds.box)) {
        s.where = Where::Wide;
    } else if (!grid_.Cover(bounds.box, s.cells)) {
        s.where = Where::Stray;
        ++strays_;
    } else if (s.cells.Count() > kWideCells) {
        s.where = Where::Wide;
    } else {
        s.where = Where::Cells;
        grid_.Insert(slot, s.cells);
        return;
    }
    loose_.push_back(slot);
}

void Physics::Delist(std::uint32_t slot) const {
    Slot& s = slots_[slot];
    switch (s.where) {
        case Where::Cells:
            grid_.Erase(slot, s.cells);
            break;
        case Where::Stray:
            --strays_;
            [[fallthrough]];
        case Where::Wide:
            std::erase(loose_, slot);
            break;
        case Where::Nowhere:
            break;
    }
    s.where = Where::Nowhere;
}

void Physics::Rebuild() const {
    rebuild_ = false;
    loose_.clear();
    strays_ = 0;
    countAtRebuild_ = ColliderCount();
    // The grid spans the bounds of every collider; its cells are sized after the typical collider.
    float area[6] = {0, 0, 0, 0, 0, 0};
    std::vector<float> sizes[3];
    for (std::uint32_t slot = 0; slot < colliders_.size(); ++slot) {
        slots_[slot].where = Where::Nowhere;
        const Bounds& bounds = bounds_[slot];
        if (!colliders_[slot] || bounds.shape == Shape::Flat || !FiniteBox(bounds.box)) continue;
        for (int axis = 0; axis < 3; ++axis) {
            const bool first = sizes[axis].empty();
            area[axis] = first ? bounds.box[axis] : std::min(area[axis], bounds.box[axis]);
            area[3 + axis] = first ? bounds.box[3 + axis] : std::max(area[3 + axis], bounds.box[3 + axis]);
            sizes[axis].push_back(bounds.box[3 + axis] - bounds.box[axis]);
        }
    }
    grid_.Clear();
    if (!sizes[0].empty()) {
        float cell[3];
        float widest = 0;
        for (int axis = 0; axis < 3; ++axis) widest = std::max(widest, area[3 + axis] - area[axis]);
        for (int axis = 0; axis < 3; ++axis) {
            auto& s = sizes[axis];
            std::nth_element(s.begin(), s.begin() + static_cast<std::ptrdiff_t>(s.size() / 2), s.end());
            // Never so small that a flat scene or boxes of no size need more cells than there is room for.
            cell[axis] = std::max({s[s.size() / 2] * kCellsPerCollider, widest * 1e-3f, 1e-6f});
        }
        const std::size_t most = kCellsAtLeast + kCellsPerColliderAtMost * sizes[0].size();
        for (;;) {
            double count = 1;
            for (int axis = 0; axis < 3; ++axis)
                count *=
                    std::max(1.0, std::ceil(static_cast<double>(area[3 + axis] - area[axis]) / cell[axis]));
            if (count <= static_cast<double>(most)) break;
            for (float& c : cell) c *= 1.25f;
        }
        grid_.Reset(area, cell);
    }
    for (std::uint32_t slot = 0; slot < colliders_.size(); ++slot)
        if (colliders_[slot]) Enlist(slot);
}

void Physics::Add(BoxCollider& collider) {
    if (collider.physicsSlot_ < colliders_.size() && colliders_[collider.physicsSlot_] == &collider) return;
    std::uint32_t slot;
    if (!free_.empty()) {
        slot = free_.back();
        free_.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(colliders_.size());
        colliders_.push_back(nullptr);
        bounds_.emplace_back();
        turned_.emplace_back();
        slots_.emplace_back();
        testedBy_.push_back(0);
    }
    colliders_[slot] = &collider;
    collider.physicsSlot_ = slot;
    slots_[slot] = Slot{};
    slots_[slot].order = ++entries_;
    bounds_[slot].shape = Shape::Flat;
    BoxChanged(collider);
}

void Physics::Remove(BoxCollider& collider) {
    const std::uint32_t slot = collider.physicsSlot_;
    if (slot >= colliders_.size() || colliders_[slot] != &collider) return;
    Delist(slot);
    colliders_[slot] = nullptr;
    free_.push_back(slot);
    // A slot still waiting to be measured is skipped (its collider is gone) and freed of the wait there.
}

void Physics::BoxChanged(const BoxCollider& collider) {
    const std::uint32_t slot = collider.physicsSlot_;
    if (slot >= colliders_.size() || colliders_[slot] != &collider || slots_[slot].pending) return;
    slots_[slot].pending = true;
    pending_.push_back(slot);
}

}  // namespace verdel::platform
