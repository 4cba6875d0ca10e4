/*
 * Finds which part of a segment, or which cells around a box, lie within a grid widened by its
 * reach. Clip intersects the ranges in which the segment is between each axis's two planes.
 */
#include "platform/physics/GridSpan.h"

#include <utility>

namespace Platform {

namespace {

// The floor of `value`, within -1 and `count`.
int FloorCell(double value, int count) {
    // Clamping first keeps the cast within int. The cast drops the fraction towards zero, so -0.5
    // becomes 0 and is then lowered to -1.
    value = std::clamp(value, -1.0, static_cast<double>(count));
    const int cell = static_cast<int>(value);
    return value < cell ? cell - 1 : cell;
}

}  // namespace

bool GridSpan::Clip(const btVector3& start, const btVector3& delta, double& enter,
                    double& exit) const {
    for (int axis = 0; axis < 3; ++axis) {
        const double low = -reach[axis];
        const double high = counts[axis] + reach[axis];
        // Parallel to this axis's planes, the segment is between them all along or nowhere.
        if (delta[axis] == 0) {
            if (start[axis] < low || start[axis] > high) {
                return false;
            }
            continue;
        }
        double near = (low - start[axis]) / delta[axis];
        double far = (high - start[axis]) / delta[axis];
        if (near > far) {
            std::swap(near, far);
        }
        enter = std::max(enter, near);
        exit = std::min(exit, far);
    }
    return enter <= exit;
}

bool GridSpan::Reached(const btVector3& low, const btVector3& high, CellBox& box) const {
    for (int axis = 0; axis < 3; ++axis) {
        // A box past the grid comes out empty: with 4 cells and no reach, one from 5 to 6 gives
        // low 4 and high 3.
        box.low[axis] = std::max(FloorCell(low[axis] - reach[axis], counts[axis]), 0);
        box.high[axis] =
            std::min(FloorCell(high[axis] + reach[axis], counts[axis]), counts[axis] - 1);
        if (box.low[axis] > box.high[axis]) {
            return false;
        }
    }
    return true;
}

}  // namespace Platform
