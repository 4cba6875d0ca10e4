#include "platform/render/Mesh.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <glm/common.hpp>
#include <limits>

namespace Platform {

namespace {

template <class List, class T>
void CopyInto(List& target, std::span<const T> source) {
    target.assign(source.begin(), source.end());
}

template <class List>
std::span<typename List::value_type> Resized(List& list, std::size_t count) {
    list.resize(count);
    return list;
}

// Grows `bounds` (empty when min > max) to hold the points.
void Include(Mesh::Bounds& bounds, std::span<const glm::vec3> points) {
    for (const glm::vec3& point : points) {
        bounds.min = glm::min(bounds.min, point);
        bounds.max = glm::max(bounds.max, point);
    }
}

}  // namespace

Mesh::Mesh() : _stamp(NextStamp()), _vertices(std::make_shared<SharedList<glm::vec3>>()) {}

std::uint64_t Mesh::NextStamp() {
    static std::atomic<std::uint64_t> last{0};
    return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

template <class T>
Mesh::List<T>& Mesh::Touched(SharedList<T>& list) {
    list.stamp = NextStamp();
    return list.items;
}

std::uint64_t Mesh::Revision() const {
    std::uint64_t revision = std::max(_stamp, _vertices->stamp);
    for (int subMesh = 0; subMesh < _subMeshCount; ++subMesh) {
        revision = std::max({revision, _subMeshes[subMesh]->stamp, _quadLists[subMesh]->stamp});
    }
    return revision;
}

const Mesh::Bounds& Mesh::GetBounds() const {
    const std::uint64_t revision = Revision();
    if (_boundsRevision != revision) {
        ComputeBounds();
        _boundsRevision = revision;
    }
    return _bounds;
}

void Mesh::ComputeBounds() const {
    Bounds bounds{glm::vec3(std::numeric_limits<float>::max()),
                  glm::vec3(std::numeric_limits<float>::lowest())};
    if (_quadFormat == nullptr) {
        Include(bounds, Vertices());
    } else {
        std::array<glm::vec3, 4> corners;
        for (int subMesh = 0; subMesh < _subMeshCount; ++subMesh) {
            for (const MeshQuad& quad : Quads(subMesh)) {
                _quadFormat->Corners(std::span(&quad, 1), corners);
                Include(bounds, corners);
            }
        }
    }
    _bounds = bounds.min.x > bounds.max.x ? Bounds{} : bounds;
}

void Mesh::Clear() {
    Touched(*_vertices).clear();
    _colors.clear();
    for (auto& channel : _uvs) {
        channel.clear();
    }
    SetSubMeshCount(0);
}

void Mesh::SetVertices(std::span<const glm::vec3> vertices) {
    CopyInto(Touched(*_vertices), vertices);
}

std::span<glm::vec3> Mesh::ResizeVertices(std::size_t count) {
    return Resized(Touched(*_vertices), count);
}

void Mesh::ShareVertices(const Mesh& source) {
    _vertices = source._vertices;
    Touch();
}

void Mesh::SetColors(std::span<const Color32> colors) {
    Touch();
    CopyInto(_colors, colors);
}

std::span<Color32> Mesh::ResizeColors(std::size_t count) {
    Touch();
    return Resized(_colors, count);
}

void Mesh::SetUVs(int channel, std::span<const glm::vec2> uvs) {
    Touch();
    CopyInto(_uvs[channel], uvs);
}

std::span<glm::vec2> Mesh::ResizeUVs(int channel, std::size_t count) {
    Touch();
    return Resized(_uvs[channel], count);
}

void Mesh::SetSubMeshCount(int count) {
    Touch();
    for (int i = count; i < _subMeshCount; ++i) {
        Touched(*_subMeshes[i]).clear();
        Touched(*_quadLists[i]).clear();
    }
    while (static_cast<std::size_t>(count) > _subMeshes.size()) {
        _subMeshes.push_back(std::make_shared<SharedList<std::uint32_t>>());
        _quadLists.push_back(std::make_shared<SharedList<MeshQuad>>());
    }
    _subMeshCount = count;
}

void Mesh::SetTriangles(int subMesh, std::span<const std::uint32_t> triangles) {
    CopyInto(Touched(*_subMeshes[subMesh]), triangles);
}

std::span<std::uint32_t> Mesh::ResizeTriangles(int subMesh, std::size_t count) {
    return Resized(Touched(*_subMeshes[subMesh]), count);
}

void Mesh::ShareTriangles(int subMesh, const Mesh& source, int sourceSubMesh) {
    _subMeshes[subMesh] = source._subMeshes[sourceSubMesh];
    Touch();
}

void Mesh::SetQuadFormat(const QuadFormat* format) {
    if (format != _quadFormat) {
        _quadFormat = format;
        Touch();
    }
}

std::span<MeshQuad> Mesh::ResizeQuads(int subMesh, std::size_t count) {
    return Resized(Touched(*_quadLists[subMesh]), count);
}

void Mesh::ShareQuads(int subMesh, const Mesh& source, int sourceSubMesh) {
    _quadLists[subMesh] = source._quadLists[sourceSubMesh];
    Touch();
}

}  // namespace Platform
