#include "ColliderGrid.hpp"

#include <algorithm>
#include <cmath>

namespace verdel::platform {

namespace {
// How far a box is grown, as a share of a cell, before it is put in cells: more than the rounding of the
// walk's crossing points, so a box that touches a cell's face is in the cells on both sides of it.
constexpr float kCoverMargin = 1e-3f;
constexpr float kMaxCellsPerAxis = 1 << 12;

// The cell of a coordinate given in cells from the grid's low corner, kept within the grid's `count` cells
// (clamped before the conversion, which is undefined for floats beyond int's range; NaN gives 0).
int CellOf(float cells, int count) {
    const float last = static_cast<float>(count - 1);
    // Above 0 the conversion's truncation is the floor.
    return cells > 0 ? static_cast<int>(cells < last ? cells : last) : 0;
}
}  // namespace

void ColliderGrid::Reset(const Box& area, const float cellSize[3]) {
    std::size_t count = 1;
    for (int axis = 0; axis < 3; ++axis) {
        const float span = area[3 + axis] - area[axis];
        // The caller keeps the count of cells small; the bound keeps the conversion defined whatever it
        // asks, and the cells then grow to span the area.
        const float cells = std::ceil(span / cellSize[axis]);
        dims_[axis] = cells > 1 ? static_cast<int>(std::min(cells, kMaxCellsPerAxis)) : 1;
        cellSize_[axis] = std::max(cellSize[axis], span / static_cast<float>(dims_[axis]) * (1 + 1e-6f));
        inverseCellSize_[axis] = 1.0f / cellSize_[axis];
        area_[axis] = area[axis];
        // The cells cover the area whatever the rounding of the product.
        area_[3 + axis] =
            std::max(area[axis] + static_cast<float>(dims_[axis]) * cellSize_[axis], area[3 + axis]);
        count *= static_cast<std::size_t>(dims_[axis]);
    }
    cells_.clear();
    cells_.resize(count);
}

void ColliderGrid::Clear() {
    cells_.clear();
    dims_[0] = dims_[1] = dims_[2] = 0;
}

bool ColliderGrid::Cover(const Box& box, CellRange& range) const {
    if (cells_.empty()) return false;
    for (int axis = 0; axis < 3; ++axis) {
        if (!(box[axis] >= area_[axis]) || !(box[3 + axis] <= area_[3 + axis])) return false;
        const float margin = kCoverMargin * cellSize_[axis];
        const float low = (box[axis] - margin - area_[axis]) * inverseCellSize_[axis];
        const float high = (box[3 + axis] + margin - area_[axis]) * inverseCellSize_[axis];
        range.low[axis] = CellOf(low, dims_[axis]);
        range.high[axis] = CellOf(high, dims_[axis]);
    }
    return true;
}

void ColliderGrid::Insert(std::uint32_t item, const CellRange& range) {
    for (int z = range.low[2]; z <= range.high[2]; ++z)
        for (int y = range.low[1]; y <= range.high[1]; ++y)
            for (int x = range.low[0]; x <= range.high[0]; ++x)
                cells_[static_cast<std::size_t>(IndexOf(x, y, z))].push_back(item);
}

void ColliderGrid::Erase(std::uint32_t item, const CellRange& range) {
    for (int z = range.low[2]; z <= range.high[2]; ++z)
        for (int y = range.low[1]; y <= range.high[1]; ++y)
            for (int x = range.low[0]; x <= range.high[0]; ++x) {
                auto& cell = cells_[static_cast<std::size_t>(IndexOf(x, y, z))];
                // Cells keep the order items came in; that order plays no part in which hit wins.
                if (auto it = std::find(cell.begin(), cell.end(), item); it != cell.end()) cell.erase(it);
            }
}

ColliderGrid::Walk::Walk(const ColliderGrid& grid, const float origin[3], const float direction[3],
                         const float inverse[3], float limit)
    : grid_(&grid) {
    if (grid.cells_.empty()) return;
    // Where the ray enters the grid's box, within [0, limit].
    float enter = 0;
    float leave = limit;
    for (int axis = 0; axis < 3; ++axis) {
        const bool forward = inverse[axis] >= 0;
        const float near = (grid.area_[forward ? axis : 3 + axis] - origin[axis]) * inverse[axis];
        const float far = (grid.area_[forward ? 3 + axis : axis] - origin[axis]) * inverse[axis];
        enter = near > enter ? near : enter;
        leave = far < leave ? far : leave;
    }
    if (!(enter <= leave)) return;
    const long strides[3] = {1, grid.dims_[0], static_cast<long>(grid.dims_[0]) * grid.dims_[1]};
    int cell[3];
    for (int axis = 0; axis < 3; ++axis) {
        const float at = origin[axis] + direction[axis] * enter;
        cell[axis] = CellOf((at - grid.area_[axis]) * grid.inverseCellSize_[axis], grid.dims_[axis]);
        const bool forward = inverse[axis] >= 0;
        left_[axis] = forward ? grid.dims_[axis] - 1 - cell[axis] : cell[axis];
        stride_[axis] = forward ? strides[axis] : -strides[axis];
        const float boundary =
            grid.area_[axis] + static_cast<float>(cell[axis] + (forward ? 1 : 0)) * grid.cellSize_[axis];
        next_[axis] = (boundary - origin[axis]) * inverse[axis];
        delta_[axis] = grid.cellSize_[axis] * (forward ? inverse[axis] : -inverse[axis]);
    }
    index_ = grid.IndexOf(cell[0], cell[1], cell[2]);
    inside_ = true;
}

}  // namespace verdel::platform
