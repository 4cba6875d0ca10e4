#pragma once

#include <btBulletCollisionCommon.h>

#include <array>
#include <cstdint>
#include <glm/vec3.hpp>
#include <span>
#include <vector>

#include "platform/physics/GridSpan.h"

namespace Platform {

// A static triangle mesh read in place from its lists (float vertices, 32-bit indices, or
// quads of four vertices each with no index list), each
// triangle filed under the cell of a uniform grid that holds the centre of its box. A query visits
// the cells its box or segment crosses, widened by the furthest any triangle's box reaches out of
// its cell: nothing for the faces of whole blocks on a grid of whole units. Built in three passes
// over the triangles. Bullet's sweeps, contacts and ray tests reach it through
// processAllTriangles; WalkRay serves the exact ray casts. Main thread only.
class MeshGridShape : public btConcaveShape {
public:
    // Without indices, every four vertices are a quad: the triangles v1 v2 v3 and v3 v4 v1.
    struct Part {
        std::span<const glm::vec3> vertices;
        std::span<const std::uint32_t> indices;
    };

    // A concave type Bullet gives no shape of its own: it takes its custom concave type for a
    // distance field.
    static constexpr int ShapeType = FAST_CONCAVE_MESH_PROXYTYPE;
    static bool Is(const btCollisionShape& shape) { return shape.getShapeType() == ShapeType; }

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
    // A triangle's id: its part above these bits, its number in the part below.
    static constexpr int PartShift = 24;

    static std::size_t TriangleCount(const Part& part);
    static std::array<std::uint32_t, 3> Indices(const Part& part, int triangle);
    void Gather();
    void ChooseCells();
    void FileTriangles();
    int CellIndex(int x, int y, int z) const {
        return (z * _grid.counts[1] + y) * _grid.counts[0] + x;
    }
    template <class Visit>
    double VisitCell(int cell, double limit, Visit& visit) const;

    std::vector<Part> _parts;
    btVector3 _scale;
    btVector3 _low;
    btVector3 _high;
    btVector3 _origin;
    double _cellSize = 1;
    GridSpan _grid;
    std::vector<std::uint32_t> _starts;     // of each cell's triangles, and their end
    std::vector<std::uint32_t> _triangles;  // part and triangle, cell by cell
};

template <class Visit>
double MeshGridShape::VisitCell(int cell, double limit, Visit& visit) const {
    for (std::uint32_t i = _starts[cell]; i < _starts[cell + 1]; ++i) {
        const std::uint32_t id = _triangles[i];
        limit = visit(static_cast<int>(id >> PartShift),
                      static_cast<int>(id & ((1u << PartShift) - 1)), limit);
    }
    return limit;
}

template <class Visit>
void MeshGridShape::WalkRay(const btVector3& from, const btVector3& to, double limit,
                            Visit visit) const {
    _grid.Walk((from - _origin) / _cellSize, (to - from) / _cellSize, limit,
               [&](int x, int y, int z, double reach) {
                   return VisitCell(CellIndex(x, y, z), reach, visit);
               },
               [](double, double reach) { return reach; });
}

}  // namespace Platform
