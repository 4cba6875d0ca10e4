#include "platform/render/Mesh.h"

namespace Platform {

namespace {

template <class T>
void CopyInto(std::vector<T>& target, std::span<const T> source) {
    target.assign(source.begin(), source.end());
}

}  // namespace

Mesh::Mesh() : _vertices(std::make_shared<std::vector<glm::vec3>>()) {}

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

void Mesh::SetColors(std::span<const Color32> colors) {
    CopyInto(_colors, colors);
}

void Mesh::SetUVs(int channel, std::span<const glm::vec2> uvs) {
    CopyInto(_uvs[channel], uvs);
}

void Mesh::SetSubMeshCount(int count) {
    for (int i = count; i < _subMeshCount; ++i) {
        _subMeshes[i].clear();
    }
    if (static_cast<std::size_t>(count) > _subMeshes.size()) {
        _subMeshes.resize(count);
    }
    _subMeshCount = count;
}

void Mesh::SetTriangles(int subMesh, std::span<const std::uint32_t> triangles) {
    CopyInto(_subMeshes[subMesh], triangles);
}

}  // namespace Platform
