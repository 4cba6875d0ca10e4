#pragma once

#include <btBulletCollisionCommon.h>

#include <array>
#include <vector>

#include "platform/physics/GridSpan.h"

namespace Platform {

// The Bullet objects of mesh colliders, each filed under the cell of a grid of large cells that
// holds the centre of its broadphase box, so that a ray meets only the objects along it, nearer
// boxes first. The grid grows to take in an object outside it. Main thread only.
class MeshObjectGrid {
public:
    // `object` is in the broadphase, with its box up to date.
    void Add(btCollisionObject& object);
    void Remove(btCollisionObject& object);

    // Calls visit(object, limit) for the objects whose boxes the segment from `from` to `to`
    // enters before `limit` (a fraction of it), in the order it enters them; visit gives the new
    // limit.
    template <class Visit>
    void WalkRay(const btVector3& from, const btVector3& to, double limit, Visit visit) const;

private:
    // About the size of most mesh colliders.
    static constexpr double CellSize = 8;

    struct Candidate {
        btCollisionObject* object;
        double enter;
    };

    static std::array<int, 3> CellOf(const btCollisionObject& object);
    // Takes in `cell` (in cells from the world's origin) and files every object again.
    void Grow(const std::array<int, 3>& cell);
    void File(btCollisionObject& object, const std::array<int, 3>& cell);
    bool Holds(const std::array<int, 3>& cell) const;
    int CellIndex(int x, int y, int z) const {
        return (z * _grid.counts[1] + y) * _grid.counts[0] + x;
    }
    // Visits the candidates the segment enters before `end`, nearest first.
    double Settle(double end, double limit, auto& visit) const;

    std::array<int, 3> _first{0, 0, 0};  // the first cell, from the world's origin
    GridSpan _grid{{0, 0, 0}};
    std::vector<std::vector<btCollisionObject*>> _cells;
    mutable std::vector<Candidate> _candidates;  // of a walk, farthest first
};

template <class Visit>
void MeshObjectGrid::WalkRay(const btVector3& from, const btVector3& to, double limit,
                             Visit visit) const {
    if (_cells.empty()) {
        return;
    }
    const btVector3 inverse = Inverse(to - from);
    _candidates.clear();
    const auto collect = [&](int x, int y, int z, double reach) {
        for (btCollisionObject* object : _cells[CellIndex(x, y, z)]) {
            const btBroadphaseProxy& proxy = *object->getBroadphaseHandle();
            const double enter = SegmentEnters(proxy.m_aabbMin, proxy.m_aabbMax, from, inverse);
            if (enter <= reach) {
                auto at = _candidates.begin();
                while (at != _candidates.end() && at->enter > enter) {
                    ++at;
                }
                _candidates.insert(at, {object, enter});
            }
        }
        return reach;
    };
    const auto settle = [&](double end, double reach) { return Settle(end, reach, visit); };
    const btVector3 first(_first[0], _first[1], _first[2]);
    _grid.Walk(from / CellSize - first, (to - from) / CellSize, limit, collect, settle);
}

double MeshObjectGrid::Settle(double end, double limit, auto& visit) const {
    while (!_candidates.empty() && _candidates.back().enter <= end) {
        const Candidate candidate = _candidates.back();
        _candidates.pop_back();
        if (candidate.enter <= limit) {
            limit = visit(*candidate.object, limit);
        }
    }
    return limit;
}

}  // namespace Platform
