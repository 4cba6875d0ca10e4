#pragma once

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <glm/vec3.hpp>
#include <span>
#include <vector>

namespace Platform {

// A static triangle mesh read in place from its lists (float vertices, 32-bit indices), each
// triangle filed under the cell of a uniform grid that holds the centre of its box. A query visits
// the cells its box or segment crosses, widened by the furthest any triangle's box reaches out of
// its cell: nothing for the faces of whole blocks on a grid of whole units. Built in three passes
// over the triangles. Bullet's sweeps, contacts and ray tests reach it through
// processAllTriangles; WalkRay serves the exact ray casts. Main thread only.
class MeshGridShape : public btConcaveShape {
public:
    struct Part {
        std::span<const glm::vec3> vertices;
        std::span<const std::uint32_t> indices;
    };

    // A concave type Bullet gives no shape of its own: it takes its custom concave type for a
    // distance field.
    static constexpr int ShapeType = FAST_CONCAVE_MESH_PROXYTYPE;

    // `parts`: at least one triangle in all. The vertices are multiplied by `scale`.
    MeshGridShape(std::vector<Part> parts, const btVector3& scale);

    void processAllTriangles(btTriangleCallback* callback, const btVector3& aabbMin,
                             const btVector3& aabbMax) const override;
    void getAabb(const btTransform& transform, btVector3& aabbMin,
                 btVector3& aabbMax) const override;
    // The scale is the one the shape was built with; another one is not taken.
    void setLocalScaling(const btVector3&) override {}
    const btVector3& getLocalScaling() const override { return _scale; }
    void calculateLocalInertia(btScalar, btVector3& inertia) const override;
    const char* getName() const override { return "MeshGrid"; }

    // The scaled corners of a triangle.
    void Corners(int part, int triangle, btVector3 (&corner)[3]) const;

    // Calls visit(part, triangle, limit) for every triangle the segment from `from` to `to` may
    // meet before `limit` (a fraction of it), nearer cells first; visit gives the new limit.
    template <class Visit>
    void WalkRay(const btVector3& from, const btVector3& to, double limit, Visit visit) const;

private:
    struct CellBox {
        std::array<int, 3> low;
        std::array<int, 3> high;

        bool Contains(int x, int y, int z) const {
            return x >= low[0] && x <= high[0] && y >= low[1] && y <= high[1] && z >= low[2] &&
                   z <= high[2];
        }
    };

    static std::array<std::uint32_t, 3> Indices(const Part& part, int triangle);
    void Gather();
    void ChooseCells();
    void FileTriangles();
    // Narrows [enter, exit] to where the segment is within reach of the grid; false if nowhere.
    bool Clip(const btVector3& start, const btVector3& delta, double& enter, double& exit) const;
    // The cells within reach of the box from `low` to `high`, in cell units; false when none.
    bool Reached(const btVector3& low, const btVector3& high, CellBox& box) const;
    int CellIndex(int x, int y, int z) const { return (z * _counts[1] + y) * _counts[0] + x; }
    template <class Visit>
    double VisitCell(int cell, double limit, Visit& visit) const;

    std::vector<Part> _parts;
    btVector3 _scale;
    btVector3 _low;
    btVector3 _high;
    btVector3 _origin;
    double _cellSize = 1;
    std::array<int, 3> _counts{1, 1, 1};
    btVector3 _reach{0, 0, 0};              // in cells
    std::vector<std::uint32_t> _starts;     // of each cell's triangles, and their end
    std::vector<std::uint32_t> _triangles;  // part and triangle, cell by cell
};

template <class Visit>
double MeshGridShape::VisitCell(int cell, double limit, Visit& visit) const {
    for (std::uint32_t i = _starts[cell]; i < _starts[cell + 1]; ++i) {
        const std::uint32_t id = _triangles[i];
        limit = visit(static_cast<int>(id >> 24), static_cast<int>(id & 0xFFFFFF), limit);
    }
    return limit;
}

// In pieces as long as one cell (and twice the reach) along the segment's longest axis, so that
// only neighbouring pieces share cells; the walk ends after the piece that holds the limit.
template <class Visit>
void MeshGridShape::WalkRay(const btVector3& from, const btVector3& to, double limit,
                            Visit visit) const {
    const btVector3 start = (from - _origin) / _cellSize;
    const btVector3 delta = (to - from) / _cellSize;
    const int longest = delta.absolute().maxAxis();
    double begin = 0;
    double exit = limit;
    if (delta[longest] == 0 || !Clip(start, delta, begin, exit)) {
        return;
    }
    const double piece = (1 + 2 * _reach[longest]) / std::abs(delta[longest]);
    CellBox previous{{1, 1, 1}, {0, 0, 0}};
    do {
        const double end = std::min(begin + piece, exit);
        const btVector3 a = start + delta * begin;
        const btVector3 b = start + delta * end;
        CellBox box{{1, 1, 1}, {0, 0, 0}};
        btVector3 low = a;
        btVector3 high = a;
        low.setMin(b);
        high.setMax(b);
        if (Reached(low, high, box)) {
            for (int z = box.low[2]; z <= box.high[2]; ++z) {
                for (int y = box.low[1]; y <= box.high[1]; ++y) {
                    for (int x = box.low[0]; x <= box.high[0]; ++x) {
                        if (!previous.Contains(x, y, z)) {
                            limit = VisitCell(CellIndex(x, y, z), limit, visit);
                        }
                    }
                }
            }
        }
        if (limit <= end) {
            return;
        }
        previous = box;
        begin = end;
    } while (begin < exit);
}

}  // namespace Platform
