/*
 * Files collision objects in a uniform grid by the centre of their broadphase box, and enlarges
 * the grid when a centre falls outside it. Each object carries its cell's index in its user index
 * 3, which is how it is found again for removal. Growing renumbers the cells, so it files every
 * object anew. The grid's reach must cover the part of each filed box that sticks out of its cell.
 */
#include "platform/physics/MeshObjectGrid.h"

#include <algorithm>
#include <cmath>

namespace Platform {

namespace {

// Added to the reach for the rounding of the boxes.
constexpr double ReachSlack = 1e-6;

}  // namespace

void MeshObjectGrid::Add(btCollisionObject& object) {
    const std::array<int, 3> cell = CellOf(object);
    if (!Holds(cell)) {
        Grow(cell);
    }
    File(object, cell);
}

void MeshObjectGrid::Remove(btCollisionObject& object) {
    // Uses the index stored at filing, not CellOf, since the box may have moved since. The reach
    // is not lowered.
    std::erase(_cells[object.getUserIndex3()], &object);
}

std::array<int, 3> MeshObjectGrid::CellOf(const btCollisionObject& object) {
    const btBroadphaseProxy& proxy = *object.getBroadphaseHandle();
    const btVector3 centre = (proxy.m_aabbMin + proxy.m_aabbMax) / (2 * CellSize);
    std::array<int, 3> cell;
    for (int axis = 0; axis < 3; ++axis) {
        // floor, not a plain cast, which would put -0.5 into cell 0 together with 0.5.
        cell[axis] = static_cast<int>(std::floor(centre[axis]));
    }
    return cell;
}

bool MeshObjectGrid::Holds(const std::array<int, 3>& cell) const {
    for (int axis = 0; axis < 3; ++axis) {
        const int local = cell[axis] - _first[axis];
        if (local < 0 || local >= _grid.counts[axis]) {
            return false;
        }
    }
    return !_cells.empty();
}

// At least doubled on each side that must grow, so that a world added object by object is filed
// again only a few times.
void MeshObjectGrid::Grow(const std::array<int, 3>& cell) {
    std::vector<btCollisionObject*> objects;
    for (const std::vector<btCollisionObject*>& list : _cells) {
        objects.insert(objects.end(), list.begin(), list.end());
    }
    for (int axis = 0; axis < 3; ++axis) {
        if (_cells.empty()) {
            // The first object gets a spare cell on either side: cell 5 makes a grid of cells 4 to
            // 6.
            _first[axis] = cell[axis] - 1;
            _grid.counts[axis] = 3;
            continue;
        }
        int low = _first[axis];
        int high = low + _grid.counts[axis];
        if (cell[axis] < low) {
            low = std::min(cell[axis], low - _grid.counts[axis]);
        }
        if (cell[axis] >= high) {
            // With cells 4 to 6 held, high is 7; cell 7 raises it to max(8, 7 + 3) = 10, doubling
            // the count from 3 to 6.
            high = std::max(cell[axis] + 1, high + _grid.counts[axis]);
        }
        _first[axis] = low;
        _grid.counts[axis] = high - low;
    }
    _cells.assign(static_cast<std::size_t>(_grid.counts[0]) * _grid.counts[1] * _grid.counts[2],
                  {});
    // Starts from zero because filing the objects again raises it as far as their boxes need.
    _grid.reach = btVector3(0, 0, 0);
    for (btCollisionObject* object : objects) {
        File(*object, CellOf(*object));
    }
}

void MeshObjectGrid::File(btCollisionObject& object, const std::array<int, 3>& cell) {
    const int index = CellIndex(cell[0] - _first[0], cell[1] - _first[1], cell[2] - _first[2]);
    _cells[index].push_back(&object);
    object.setUserIndex3(index);
    const btBroadphaseProxy& proxy = *object.getBroadphaseHandle();
    for (int axis = 0; axis < 3; ++axis) {
        // In cells: a box from 10 to 20 has its centre in cell 1, so below is 1 - 1.25 = -0.25 and
        // above is 2.5 - 2 = 0.5.
        const double below = cell[axis] - proxy.m_aabbMin[axis] / CellSize;
        const double above = proxy.m_aabbMax[axis] / CellSize - (cell[axis] + 1);
        _grid.reach[axis] = std::max({_grid.reach[axis], below + ReachSlack, above + ReachSlack});
    }
}

}  // namespace Platform
