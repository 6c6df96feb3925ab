// The broad phase of ray casts: a uniform grid over the world bounds of the colliders. Each cell lists the
// colliders whose bounds reach into it, so a ray tests only the boxes of the cells it passes through, cell by
// cell from its start, and can stop as soon as the nearest hit lies before the next cell.
#pragma once

#include <cstdint>
#include <vector>

namespace verdel::platform {

class ColliderGrid {
public:
    // A world box as {low x, y, z, high x, y, z}.
    using Box = float[6];
    // The cells a box covers: the lowest and highest cell index on each axis, both included.
    struct CellRange {
        int low[3] = {0, 0, 0};
        int high[3] = {-1, -1, -1};
        int Count() const { return (high[0] - low[0] + 1) * (high[1] - low[1] + 1) * (high[2] - low[2] + 1); }
    };

    // Lays an empty grid over `area` with cells of `cellSize` (each axis at least one cell).
    void Reset(const Box& area, const float cellSize[3]);
    void Clear();

    // The cells a box covers, grown by a hair so that rounding in the walk cannot step past a box that
    // touches a cell's face. False when the box does not lie wholly inside the grid.
    bool Cover(const Box& box, CellRange& range) const;
    void Insert(std::uint32_t item, const CellRange& range);
    void Erase(std::uint32_t item, const CellRange& range);

    // The cells along a ray, nearest first (a 3D DDA). The ray is given per axis as its origin, its unit
    // direction and the inverse of that (see the ray casts' PreparedRay: never 0 or infinite).
    class Walk {
    public:
        Walk(const ColliderGrid& grid, const float origin[3], const float direction[3],
             const float inverse[3], float limit);
        // The cell where the ray enters the grid, or nullptr when it misses the grid within `limit`.
        const std::vector<std::uint32_t>* First() const {
            return inside_ ? &grid_->cells_[static_cast<std::size_t>(index_)] : nullptr;
        }
        // The next cell along the ray, or nullptr when the ray leaves the grid there or when `nearest` (the
        // nearest hit so far, at most the limit) lies before it: nothing in it or beyond can be nearer.
        const std::vector<std::uint32_t>* Next(float nearest) {
            // The axis whose cell face the ray crosses first (one branch each, so the walk stays in
            // registers).
            if (next_[0] <= next_[1] && next_[0] <= next_[2]) return Step<0>(nearest);
            if (next_[1] <= next_[2]) return Step<1>(nearest);
            return Step<2>(nearest);
        }

    private:
        template <int axis>
        const std::vector<std::uint32_t>* Step(float nearest) {
            if (!(next_[axis] <= nearest) || left_[axis] == 0) return nullptr;
            --left_[axis];
            index_ += stride_[axis];
            next_[axis] += delta_[axis];
            return &grid_->cells_[static_cast<std::size_t>(index_)];
        }

        const ColliderGrid* grid_;
        int left_[3] = {};  // cells left before the grid's face, along each axis in the ray's direction
        long stride_[3] = {};
        float next_[3] = {};   // where the ray crosses into the next cell along each axis
        float delta_[3] = {};  // the ray's length across one cell along each axis
        long index_ = 0;
        bool inside_ = false;
    };

private:
    long IndexOf(int x, int y, int z) const { return (static_cast<long>(z) * dims_[1] + y) * dims_[0] + x; }

    Box area_ = {0, 0, 0, 0, 0, 0};  // what the cells cover: the area asked for, rounded up to whole cells
    float cellSize_[3] = {1, 1, 1};
    float inverseCellSize_[3] = {1, 1, 1};
    int dims_[3] = {0, 0, 0};
    std::vector<std::vector<std::uint32_t>> cells_;
};

}  // namespace verdel::platform
