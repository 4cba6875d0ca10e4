/*
 * Fills and resizes the lists of a mesh. Vertex, index and quad lists sit behind shared pointers,
 * and writes go through the pointer instead of replacing it, which is why meshes that share a list
 * all see the change.
 */
#include "platform/render/Mesh.h"

namespace Platform {

namespace {

// The source must not be a span of the target itself, since assign forbids iterators into the
// vector it rewrites.
template <class List, class T>
void CopyInto(List& target, std::span<const T> source) {
    target.assign(source.begin(), source.end());
}

// The returned span is valid only until the list reallocates.
template <class List>
std::span<typename List::value_type> Resized(List& list, std::size_t count) {
    list.resize(count);
    return list;
}

}  // namespace

Mesh::Mesh() : _vertices(std::make_shared<List<glm::vec3>>()) {}

void Mesh::Clear() {
    _vertices->clear();
    _colors.clear();
    for (auto& channel : _uvs) {
        channel.clear();
    }
    SetSubMeshCount(0);
}

void Mesh::SetVertices(std::span<const glm::vec3> vertices) {
    CopyInto(*_vertices, vertices);
}

std::span<glm::vec3> Mesh::ResizeVertices(std::size_t count) {
    return Resized(*_vertices, count);
}

void Mesh::SetColors(std::span<const Color32> colors) {
    CopyInto(_colors, colors);
}

std::span<Color32> Mesh::ResizeColors(std::size_t count) {
    return Resized(_colors, count);
}

void Mesh::SetUVs(int channel, std::span<const glm::vec2> uvs) {
    CopyInto(_uvs[channel], uvs);
}

std::span<glm::vec2> Mesh::ResizeUVs(int channel, std::size_t count) {
    return Resized(_uvs[channel], count);
}

void Mesh::SetSubMeshCount(int count) {
    // Going from 3 submeshes to 1 empties lists 1 and 2 but keeps them, so going back to 3 reuses
    // their memory.
    for (int i = count; i < _subMeshCount; ++i) {
        _subMeshes[i]->clear();
        _quadLists[i]->clear();
    }
    // Both vectors grow together, so a submesh index is valid in either.
    while (static_cast<std::size_t>(count) > _subMeshes.size()) {
        _subMeshes.push_back(std::make_shared<List<std::uint32_t>>());
        _quadLists.push_back(std::make_shared<List<MeshQuad>>());
    }
    _subMeshCount = count;
}

void Mesh::SetTriangles(int subMesh, std::span<const std::uint32_t> triangles) {
    CopyInto(*_subMeshes[subMesh], triangles);
}

std::span<std::uint32_t> Mesh::ResizeTriangles(int subMesh, std::size_t count) {
    return Resized(*_subMeshes[subMesh], count);
}

std::span<MeshQuad> Mesh::ResizeQuads(int subMesh, std::size_t count) {
    return Resized(*_quadLists[subMesh], count);
}

}  // namespace Platform
