#include "platform/physics/MeshGridShape.h"

#include <emmintrin.h>

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <limits>
#include <utility>

#include "platform/render/QuadFormat.h"

namespace Platform {

namespace {

// More cells than this many a triangle and the cells are made larger.
constexpr std::size_t CellsPerTriangle = 4;
// Added to the reach: rounding of the boxes, and Bullet's triangle tests take points a little
// outside a triangle as in it.
constexpr double ReachSlack = 1e-3;

// Four lanes, the last unused, for the boxes' passes four lanes at a time.
struct Box {
    glm::vec4 low;
    glm::vec4 high;
};

__m128 Load(const glm::vec3& point) {
    const __m128 xy = _mm_loadl_pi(_mm_setzero_ps(), reinterpret_cast<const __m64*>(&point.x));
    return _mm_movelh_ps(xy, _mm_load_ss(&point.z));
}

__m128 Load(const glm::vec4& point) {
    return _mm_loadu_ps(&point.x);
}

glm::vec4 Lanes(__m128 value) {
    glm::vec4 lanes;
    _mm_storeu_ps(&lanes.x, value);
    return lanes;
}

// Reused by every build.
std::vector<Box>& Boxes() {
    static std::vector<Box> boxes;
    return boxes;
}
std::vector<std::uint32_t>& CellsOf() {
    static std::vector<std::uint32_t> cells;
    return cells;
}

// The mean of the boxes' longest sides, summed in two halves that do not wait on each other.
double MeanSize(const std::vector<Box>& boxes) {
    float sums[2] = {0, 0};
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const glm::vec4 size = boxes[i].high - boxes[i].low;
        sums[i & 1] += std::max({size.x, size.y, size.z});
    }
    return (static_cast<double>(sums[0]) + sums[1]) / static_cast<double>(boxes.size());
}

}  // namespace

MeshGridShape::MeshGridShape(std::vector<Part> parts, const btVector3& scale)
    : _parts(std::move(parts)), _scale(scale) {
    m_shapeType = ShapeType;
    Gather();
    ChooseCells();
    FileTriangles();
}

std::size_t MeshGridShape::TriangleCount(const Part& part) {
    return part.indices.empty() ? part.vertices.size() / 4 * 2 : part.indices.size() / 3;
}

std::array<std::uint32_t, 3> MeshGridShape::Indices(const Part& part, int triangle) {
    if (part.indices.empty()) {
        const auto first = static_cast<std::uint32_t>(triangle / 2 * 4);
        const std::uint32_t* corner = QuadFormat::TriangleCorners.data() + 3 * (triangle & 1);
        return {first + corner[0], first + corner[1], first + corner[2]};
    }
    const std::uint32_t* index = part.indices.data() + 3 * triangle;
    return {index[0], index[1], index[2]};
}

void MeshGridShape::Corners(int part, int triangle, btVector3 (&corner)[3]) const {
    const Part& piece = _parts[part];
    const std::array<std::uint32_t, 3> indices = Indices(piece, triangle);
    for (int k = 0; k < 3; ++k) {
        const glm::vec3& vertex = piece.vertices[indices[k]];
        corner[k] = btVector3(vertex.x, vertex.y, vertex.z) * _scale;
    }
}

// The box of every triangle, the bounds of them all, and from the triangles' mean size the cells'.
void MeshGridShape::Gather() {
    std::size_t count = 0;
    for (const Part& part : _parts) {
        count += TriangleCount(part);
    }
    std::vector<Box>& boxes = Boxes();
    boxes.resize(count);
    // Float products of float vertices and scales, as Bullet's double products rounded to float.
    const __m128 scale = Load(glm::vec3(_scale.x(), _scale.y(), _scale.z()));
    __m128 low = _mm_set1_ps(std::numeric_limits<float>::max());
    __m128 high = _mm_set1_ps(std::numeric_limits<float>::lowest());
    Box* box = boxes.data();
    for (const Part& part : _parts) {
        const int triangles = static_cast<int>(TriangleCount(part));
        const glm::vec3* vertices = part.vertices.data();
        for (int triangle = 0; triangle < triangles; ++triangle, ++box) {
            const std::array<std::uint32_t, 3> indices = Indices(part, triangle);
            const __m128 a = Load(vertices[indices[0]]);
            const __m128 b = Load(vertices[indices[1]]);
            const __m128 c = Load(vertices[indices[2]]);
            const __m128 first = _mm_mul_ps(_mm_min_ps(_mm_min_ps(a, b), c), scale);
            const __m128 second = _mm_mul_ps(_mm_max_ps(_mm_max_ps(a, b), c), scale);
            const __m128 boxLow = _mm_min_ps(first, second);
            const __m128 boxHigh = _mm_max_ps(first, second);
            _mm_storeu_ps(&box->low.x, boxLow);
            _mm_storeu_ps(&box->high.x, boxHigh);
            low = _mm_min_ps(low, boxLow);
            high = _mm_max_ps(high, boxHigh);
        }
    }
    const glm::vec4 lowest = Lanes(low);
    const glm::vec4 highest = Lanes(high);
    _low = btVector3(lowest.x, lowest.y, lowest.z);
    _high = btVector3(highest.x, highest.y, highest.z);
    const double mean = MeanSize(boxes);
    _cellSize = mean > 0 ? std::exp2(std::round(std::log2(mean))) : 1;
}

// Cells of a power of two on a grid through the origin, so that the faces of whole blocks lie on
// the cells' sides.
void MeshGridShape::ChooseCells() {
    const std::size_t most = CellsPerTriangle * Boxes().size() + 64;
    for (;;) {
        std::size_t cells = 1;
        for (int axis = 0; axis < 3; ++axis) {
            _origin[axis] = std::floor(_low[axis] / _cellSize) * _cellSize;
            _grid.counts[axis] =
                std::max(1, static_cast<int>(std::ceil((_high[axis] - _origin[axis]) / _cellSize)));
            cells *= static_cast<std::size_t>(_grid.counts[axis]);
        }
        if (cells <= most) {
            return;
        }
        _cellSize *= 2;
    }
}

// Each triangle under the cell of its box's centre, in the order of the lists within a cell.
// Worked out in floats, in cells: the reach's slack covers their rounding. Neighbouring triangles
// mostly share a cell, so each run of them is counted and placed at once.
void MeshGridShape::FileTriangles() {
    const std::vector<Box>& boxes = Boxes();
    std::vector<std::uint32_t>& cellOf = CellsOf();
    cellOf.resize(boxes.size());
    const int cells = _grid.counts[0] * _grid.counts[1] * _grid.counts[2];
    _starts.assign(cells + 1, 0);
    const __m128 origin = Load(glm::vec3(_origin.x(), _origin.y(), _origin.z()));
    const __m128 inverse = _mm_set1_ps(static_cast<float>(1 / _cellSize));
    const __m128i last =
        _mm_setr_epi32(_grid.counts[0] - 1, _grid.counts[1] - 1, _grid.counts[2] - 1, 0);
    const __m128 half = _mm_set1_ps(0.5f);
    const __m128 one = _mm_set1_ps(1.0f);
    __m128 reach = _mm_setzero_ps();
    std::uint32_t runCell = 0;
    std::uint32_t run = 0;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const __m128 low = _mm_mul_ps(_mm_sub_ps(Load(boxes[i].low), origin), inverse);
        const __m128 high = _mm_mul_ps(_mm_sub_ps(Load(boxes[i].high), origin), inverse);
        // Never below the origin, so truncation is the floor.
        __m128i cell = _mm_cvttps_epi32(_mm_mul_ps(_mm_add_ps(low, high), half));
        const __m128i past = _mm_cmpgt_epi32(cell, last);
        cell = _mm_or_si128(_mm_and_si128(past, last), _mm_andnot_si128(past, cell));
        const __m128 side = _mm_cvtepi32_ps(cell);
        reach = _mm_max_ps(
            reach, _mm_max_ps(_mm_sub_ps(side, low), _mm_sub_ps(high, _mm_add_ps(side, one))));
        alignas(16) std::int32_t at[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(at), cell);
        const auto index = static_cast<std::uint32_t>(CellIndex(at[0], at[1], at[2]));
        cellOf[i] = index;
        if (index != runCell) {
            _starts[runCell] += run;
            runCell = index;
            run = 0;
        }
        ++run;
    }
    _starts[runCell] += run;
    const glm::vec4 furthest = Lanes(reach);
    _grid.reach = btVector3(furthest.x, furthest.y, furthest.z) + btVector3(1, 1, 1) * ReachSlack;
    // Each cell's end; filling from the back turns them into its start.
    for (int cell = 1; cell < cells; ++cell) {
        _starts[cell] += _starts[cell - 1];
    }
    _starts[cells] = static_cast<std::uint32_t>(boxes.size());
    _triangles.resize(boxes.size());
    std::size_t i = boxes.size();
    runCell = cellOf[i - 1];
    std::uint32_t cursor = _starts[runCell];
    for (int part = static_cast<int>(_parts.size()) - 1; part >= 0; --part) {
        for (int triangle = static_cast<int>(TriangleCount(_parts[part])) - 1; triangle >= 0;
             --triangle) {
            const std::uint32_t cell = cellOf[--i];
            if (cell != runCell) {
                _starts[runCell] = cursor;
                runCell = cell;
                cursor = _starts[cell];
            }
            _triangles[--cursor] = (static_cast<std::uint32_t>(part) << PartShift) | triangle;
        }
    }
    _starts[runCell] = cursor;
}

void MeshGridShape::processAllTriangles(btTriangleCallback* callback, const btVector3& aabbMin,
                                        const btVector3& aabbMax) const {
    CellBox box;
    if (!_grid.Reached((aabbMin - _origin) / _cellSize, (aabbMax - _origin) / _cellSize, box)) {
        return;
    }
    const auto visit = [&](int part, int triangle, double limit) {
        btVector3 corner[3];
        Corners(part, triangle, corner);
        if (TestTriangleAgainstAabb2(corner, aabbMin, aabbMax)) {
            callback->processTriangle(corner, part, triangle);
        }
        return limit;
    };
    for (int z = box.low[2]; z <= box.high[2]; ++z) {
        for (int y = box.low[1]; y <= box.high[1]; ++y) {
            for (int x = box.low[0]; x <= box.high[0]; ++x) {
                VisitCell(CellIndex(x, y, z), 1.0, visit);
            }
        }
    }
}

void MeshGridShape::getAabb(const btTransform& transform, btVector3& aabbMin,
                            btVector3& aabbMax) const {
    btTransformAabb(_low, _high, getMargin(), transform, aabbMin, aabbMax);
}

void MeshGridShape::calculateLocalInertia(btScalar, btVector3& inertia) const {
    inertia.setValue(0, 0, 0);
}

}  // namespace Platform
