#pragma once

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace Platform {

// A box of cells of a uniform grid, both corners included; empty at first.
struct CellBox {
    std::array<int, 3> low{1, 1, 1};
    std::array<int, 3> high{0, 0, 0};

    bool Contains(int x, int y, int z) const {
        return x >= low[0] && x <= high[0] && y >= low[1] && y <= high[1] && z >= low[2] &&
               z <= high[2];
    }
};

// A uniform grid in cell units, from 0 to `counts` on each axis, and how far what is filed under
// a cell may lie outside it, in cells.
struct GridSpan {
    std::array<int, 3> counts{1, 1, 1};
    btVector3 reach{0, 0, 0};

    // Narrows [enter, exit] to where the segment from `start` along `delta` is within reach of
    // the grid; false if nowhere.
    bool Clip(const btVector3& start, const btVector3& delta, double& enter, double& exit) const;
    // The cells within reach of the box from `low` to `high`; false when none.
    bool Reached(const btVector3& low, const btVector3& high, CellBox& box) const;

    // Walks the segment from `start` along `delta` up to `limit` in pieces as long as one cell
    // and twice the reach along its longest axis, so that only neighbouring pieces share cells:
    // visit(x, y, z, limit) for each cell a piece reaches that the one before did not, then
    // settle(end, limit) with the fraction where the piece ends; both give the new limit. The
    // walk ends after the piece that holds the limit.
    template <class Visit, class Settle>
    void Walk(const btVector3& start, const btVector3& delta, double limit, Visit visit,
              Settle settle) const;
};

// Where the segment from `from` by `delta` enters the box from `low` to `high`, as a fraction of
// it, or 2 when it misses the box; `inverse` holds the inverses of delta's components (a large
// number for a zero).
inline double SegmentEnters(const btVector3& low, const btVector3& high, const btVector3& from,
                            const btVector3& inverse) {
    double near = 0;
    double far = 1;
    for (int axis = 0; axis < 3; ++axis) {
        double a = (low[axis] - from[axis]) * inverse[axis];
        double b = (high[axis] - from[axis]) * inverse[axis];
        if (a > b) {
            std::swap(a, b);
        }
        near = std::max(near, a);
        far = std::min(far, b);
    }
    return near <= far ? near : 2.0;
}

inline btVector3 Inverse(const btVector3& delta) {
    btVector3 inverse;
    for (int axis = 0; axis < 3; ++axis) {
        inverse[axis] = delta[axis] != 0 ? 1 / delta[axis] : 1e300;
    }
    return inverse;
}

template <class Visit, class Settle>
void GridSpan::Walk(const btVector3& start, const btVector3& delta, double limit, Visit visit,
                    Settle settle) const {
    const int longest = delta.absolute().maxAxis();
    double begin = 0;
    double exit = limit;
    if (delta[longest] == 0 || !Clip(start, delta, begin, exit)) {
        return;
    }
    const double piece = (1 + 2 * reach[longest]) / std::abs(delta[longest]);
    CellBox previous;
    do {
        const double end = std::min(begin + piece, exit);
        const btVector3 a = start + delta * begin;
        const btVector3 b = start + delta * end;
        btVector3 low = a;
        btVector3 high = a;
        low.setMin(b);
        high.setMax(b);
        CellBox box;
        if (Reached(low, high, box)) {
            for (int z = box.low[2]; z <= box.high[2]; ++z) {
                for (int y = box.low[1]; y <= box.high[1]; ++y) {
                    for (int x = box.low[0]; x <= box.high[0]; ++x) {
                        if (!previous.Contains(x, y, z)) {
                            limit = visit(x, y, z, limit);
                        }
                    }
                }
            }
        }
        limit = settle(end, limit);
        if (limit <= end) {
            return;
        }
        previous = box;
        begin = end;
    } while (begin < exit);
}

}  // namespace Platform
