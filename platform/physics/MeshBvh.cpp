/*
 * Builds a tree of bounding boxes over a mesh's triangles in the node format that Bullet walks.
 * Gather gives each triangle a scaled box and a Morton code, SortByCode puts them in code order,
 * so that neighbours in the list tend to be close in space, and BuildNode splits that list
 * recursively into nodes. The stages hand the triangles on through static lists shared by all
 * builds, so two builds must not overlap.
 */
#include "platform/physics/MeshBvh.h"

#include <algorithm>
#include <array>
#include <limits>
#include <utility>
#include <vector>

namespace Platform {

namespace {

constexpr int CodeBits = 10;  // a coordinate
constexpr int RadixBits = 10;
constexpr int Buckets = 1 << RadixBits;

// Reused by every build.
std::vector<MeshBvh::Leaf>& Leaves() {
    static std::vector<MeshBvh::Leaf> leaves;
    return leaves;
}
std::vector<MeshBvh::Leaf>& Sorted() {
    static std::vector<MeshBvh::Leaf> sorted;
    return sorted;
}

// The ten bits of v spread to every third bit.
std::uint32_t Spread(std::uint32_t v) {
    // Each product adds shifted copies and each mask keeps the wanted bits of them: 3, binary 11,
    // ends as 9, binary 1001.
    v = (v * 0x00010001u) & 0xFF0000FFu;
    v = (v * 0x00000101u) & 0x0F00F00Fu;
    v = (v * 0x00000011u) & 0xC30C30C3u;
    v = (v * 0x00000005u) & 0x49249249u;
    return v;
}

int LeadingZeros(std::uint32_t v) {
    // __builtin_clz is undefined for zero.
    return v == 0 ? 32 : __builtin_clz(v);
}

}  // namespace

void MeshBvh::Build(const btStridingMeshInterface& mesh, const btVector3& low,
                    const btVector3& high) {
    Gather(mesh, low, high);
    SortByCode();
    // BuildNode quantizes its boxes with these values, so they are set first.
    setQuantizationValues(low, high);
    const int count = static_cast<int>(Leaves().size());
    // A binary tree over n leaves has n - 1 inner nodes, so 5 triangles take 9. The array is sized
    // once here because BuildNode holds references into it while it recurses.
    m_quantizedContiguousNodes.resize(2 * count - 1);
    m_curNodeIndex = 0;
    m_subtreeHeaderCount = 0;
    BuildNode(0, count - 1);
}

void MeshBvh::Gather(const btStridingMeshInterface& mesh, const btVector3& low,
                     const btVector3& high) {
    std::vector<Leaf>& leaves = Leaves();
    leaves.clear();
    const btVector3& scaling = mesh.getScaling();
    float origin[3];
    float toCode[3];
    for (int axis = 0; axis < 3; ++axis) {
        origin[axis] = static_cast<float>(low[axis]);
        const double extent = high[axis] - low[axis];
        // Centres are sums of two corners: twice the extent.
        toCode[axis] = extent > 0 ? static_cast<float>(((1 << CodeBits) - 1) / (2 * extent)) : 0;
    }
    for (int part = 0; part < mesh.getNumSubParts(); ++part) {
        const unsigned char* vertices = nullptr;
        const unsigned char* indices = nullptr;
        int vertexCount = 0;
        int vertexStride = 0;
        int indexStride = 0;
        int triangleCount = 0;
        PHY_ScalarType vertexType;
        PHY_ScalarType indexType;
        mesh.getLockedReadOnlyVertexIndexBase(&vertices, vertexCount, vertexType, vertexStride,
                                              &indices, indexStride, triangleCount, indexType,
                                              part);
        for (int triangle = 0; triangle < triangleCount; ++triangle) {
            const auto* corner =
                reinterpret_cast<const std::uint32_t*>(indices + triangle * indexStride);
            // The box starts inside out, so that the first corner sets both ends. The id keeps the
            // part above the triangle index and stays non-negative, as Bullet takes a negative
            // value for an inner node.
            Leaf leaf{{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
                       std::numeric_limits<float>::max()},
                      {std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest(),
                       std::numeric_limits<float>::lowest()},
                      (part << (31 - MAX_NUM_PARTS_IN_BITS)) | triangle,
                      0};
            for (int k = 0; k < 3; ++k) {
                const auto* vertex =
                    reinterpret_cast<const float*>(vertices + corner[k] * vertexStride);
                for (int axis = 0; axis < 3; ++axis) {
                    const auto value = static_cast<float>(vertex[axis] * scaling[axis]);
                    leaf.low[axis] = std::min(leaf.low[axis], value);
                    leaf.high[axis] = std::max(leaf.high[axis], value);
                }
            }
            for (int axis = 0; axis < 3; ++axis) {
                // Twice the distance from the origin to the box's centre: origin 10 and a box from
                // 10.5 to 11.5 give 2, which for an extent of 2 is multiplied by 255.75 and cut to
                // cell 511. On a flat axis the factor is 0 and so is the cell.
                const float centre = leaf.low[axis] + leaf.high[axis] - 2 * origin[axis];
                const auto cell = static_cast<std::uint32_t>(
                    std::clamp(centre * toCode[axis], 0.0f, float((1 << CodeBits) - 1)));
                // x takes the highest bit of each three: cells 1, 0, 0 give code 4.
                leaf.code |= Spread(cell) << (2 - axis);
            }
            leaves.push_back(leaf);
        }
        mesh.unLockReadOnlyVertexBase(part);
    }
}

// Least significant digit first, three passes of ten bits.
void MeshBvh::SortByCode() {
    std::vector<Leaf>& leaves = Leaves();
    std::vector<Leaf>& sorted = Sorted();
    sorted.resize(leaves.size());
    // Each pass keeps the order of equal digits, so the work of the earlier passes survives.
    for (int shift = 0; shift < 3 * CodeBits; shift += RadixBits) {
        std::array<int, Buckets> starts{};
        for (const Leaf& leaf : leaves) {
            ++starts[(leaf.code >> shift) & (Buckets - 1)];
        }
        int start = 0;
        for (int& bucket : starts) {
            // Turns counts into first positions: 2, 0, 3 become 0, 2, 2.
            start += std::exchange(bucket, start);
        }
        for (const Leaf& leaf : leaves) {
            sorted[starts[(leaf.code >> shift) & (Buckets - 1)]++] = leaf;
        }
        leaves.swap(sorted);
    }
}

// Nodes in depth-first order; an inner node stores minus the size of its subtree, which the walk
// skips when the node's box is missed.
int MeshBvh::BuildNode(int first, int last) {
    const std::vector<Leaf>& leaves = Leaves();
    const int index = m_curNodeIndex++;
    btQuantizedBvhNode& node = m_quantizedContiguousNodes[index];
    if (first == last) {
        const Leaf& leaf = leaves[first];
        // Bullet rounds the lower corner down and the upper corner up, so that the coarser box
        // still contains the triangle.
        quantizeWithClamp(node.m_quantizedAabbMin, btVector3(leaf.low[0], leaf.low[1], leaf.low[2]),
                          0);
        quantizeWithClamp(node.m_quantizedAabbMax,
                          btVector3(leaf.high[0], leaf.high[1], leaf.high[2]), 1);
        node.m_escapeIndexOrTriangleIndex = leaf.id;
        return index;
    }
    // The last triangle whose code shares more leading bits with the first than the last does.
    const std::uint32_t code = leaves[first].code;
    // Equal codes have no differing bit to split at, so the range is halved, which keeps the tree
    // shallow.
    int split = (first + last) / 2;
    if (code != leaves[last].code) {
        const int common = LeadingZeros(code ^ leaves[last].code);
        split = first;
        int step = last - first;
        // A binary search by shrinking steps. For codes 0, 1, 4, 5 the step of 2 reaches 4, which
        // shares no more bits with 0 than 5 does and is refused; the step of 1 reaches 1, so the
        // halves are 0, 1 and 4, 5.
        do {
            step = (step + 1) >> 1;
            const int next = split + step;
            if (next < last && LeadingZeros(code ^ leaves[next].code) > common) {
                split = next;
            }
        } while (step > 1);
    }
    // The left child must be built first: it lands at index + 1 and the right one just after the
    // left subtree, where WalkRay looks for them.
    const btQuantizedBvhNode& left = m_quantizedContiguousNodes[BuildNode(first, split)];
    const btQuantizedBvhNode& right = m_quantizedContiguousNodes[BuildNode(split + 1, last)];
    for (int i = 0; i < 3; ++i) {
        node.m_quantizedAabbMin[i] =
            std::min(left.m_quantizedAabbMin[i], right.m_quantizedAabbMin[i]);
        node.m_quantizedAabbMax[i] =
            std::max(left.m_quantizedAabbMax[i], right.m_quantizedAabbMax[i]);
    }
    // For a root with two leaves, index 0 and a next free index of 3 give -3.
    node.m_escapeIndexOrTriangleIndex = -(m_curNodeIndex - index);
    return index;
}

}  // namespace Platform
