#include "platform/render/gl/GpuMesh.h"

#include <epoxy/gl.h>

#include <glm/common.hpp>

#include "platform/render/Mesh.h"

namespace Platform::GL {
namespace {

enum Slot { Position, Color, UV0, UV1 };

template <class T>
void Append(std::vector<std::uintptr_t>& signature, std::span<const T> list) {
    signature.push_back(reinterpret_cast<std::uintptr_t>(list.data()));
    signature.push_back(list.size());
}

}  // namespace

GpuMesh::GpuMesh() {
    glGenVertexArrays(1, &_vertexArray);
    glGenBuffers(static_cast<GLsizei>(_buffers.size()), _buffers.data());
    glGenBuffers(1, &_indices);
}

GpuMesh::~GpuMesh() {
    glDeleteBuffers(1, &_indices);
    glDeleteBuffers(static_cast<GLsizei>(_buffers.size()), _buffers.data());
    glDeleteVertexArrays(1, &_vertexArray);
}

void GpuMesh::Update(const Mesh& mesh) {
    if (_uploaded && !mesh.IsDynamic() && Matches(mesh)) {
        return;
    }
    _signature = SignatureOf(mesh);
    Upload(mesh);
    _uploaded = true;
}

void GpuMesh::Bind() const {
    glBindVertexArray(_vertexArray);
}

GpuMesh::Signature GpuMesh::SignatureOf(const Mesh& mesh) {
    Signature signature;
    Append(signature, mesh.Vertices());
    Append(signature, mesh.Colors());
    Append(signature, mesh.UVs(0));
    Append(signature, mesh.UVs(1));
    for (int subMesh = 0; subMesh < mesh.SubMeshCount(); ++subMesh) {
        Append(signature, mesh.Triangles(subMesh));
    }
    return signature;
}

// Compares without building a signature: this runs for every mesh every frame.
bool GpuMesh::Matches(const Mesh& mesh) const {
    std::size_t at = 0;
    const auto same = [&](auto list) {
        const bool equal = at + 2 <= _signature.size() &&
                           _signature[at] == reinterpret_cast<std::uintptr_t>(list.data()) &&
                           _signature[at + 1] == list.size();
        at += 2;
        return equal;
    };
    if (!same(mesh.Vertices()) || !same(mesh.Colors()) || !same(mesh.UVs(0)) ||
        !same(mesh.UVs(1))) {
        return false;
    }
    for (int subMesh = 0; subMesh < mesh.SubMeshCount(); ++subMesh) {
        if (!same(mesh.Triangles(subMesh))) {
            return false;
        }
    }
    return at == _signature.size();
}

void GpuMesh::Upload(const Mesh& mesh) {
    const bool stream = mesh.IsDynamic();
    glBindVertexArray(_vertexArray);
    const auto vertices = mesh.Vertices();
    const auto colors = mesh.Colors();
    const auto uv0 = mesh.UVs(0);
    const auto uv1 = mesh.UVs(1);
    UploadAttribute(Position, vertices.data(), vertices.size_bytes(), 3, GL_FLOAT, false, stream);
    UploadAttribute(Color, colors.data(), colors.size_bytes(), 4, GL_UNSIGNED_BYTE, true, stream);
    UploadAttribute(UV0, uv0.data(), uv0.size_bytes(), 2, GL_FLOAT, false, stream);
    UploadAttribute(UV1, uv1.data(), uv1.size_bytes(), 2, GL_FLOAT, false, stream);
    // Lists the mesh lacks read as white and (0, 0).
    if (colors.empty()) {
        glVertexAttrib4f(Color, 1, 1, 1, 1);
    }
    UploadIndices(mesh, stream);
    ComputeBounds(mesh);
}

void GpuMesh::UploadAttribute(int slot, const void* data, std::size_t bytes, int components,
                              unsigned type, bool normalized, bool stream) {
    if (bytes == 0) {
        glDisableVertexAttribArray(slot);
        return;
    }
    glBindBuffer(GL_ARRAY_BUFFER, _buffers[slot]);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), data,
                 stream ? GL_STREAM_DRAW : GL_STATIC_DRAW);
    glEnableVertexAttribArray(slot);
    glVertexAttribPointer(slot, components, type, normalized ? GL_TRUE : GL_FALSE, 0, nullptr);
}

void GpuMesh::UploadIndices(const Mesh& mesh, bool stream) {
    _subMeshes.clear();
    std::size_t total = 0;
    for (int subMesh = 0; subMesh < mesh.SubMeshCount(); ++subMesh) {
        const auto count = mesh.Triangles(subMesh).size();
        _subMeshes.push_back({total, static_cast<int>(count)});
        total += count;
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(total * sizeof(std::uint32_t)),
                 nullptr, stream ? GL_STREAM_DRAW : GL_STATIC_DRAW);
    for (int subMesh = 0; subMesh < mesh.SubMeshCount(); ++subMesh) {
        const auto triangles = mesh.Triangles(subMesh);
        glBufferSubData(GL_ELEMENT_ARRAY_BUFFER,
                        static_cast<GLintptr>(_subMeshes[subMesh].Offset * sizeof(std::uint32_t)),
                        static_cast<GLsizeiptr>(triangles.size_bytes()), triangles.data());
    }
}

void GpuMesh::ComputeBounds(const Mesh& mesh) {
    const auto vertices = mesh.Vertices();
    _min = vertices.empty() ? glm::vec3(0.0f) : vertices[0];
    _max = _min;
    for (const glm::vec3& vertex : vertices) {
        _min = glm::min(_min, vertex);
        _max = glm::max(_max, vertex);
    }
}

}  // namespace Platform::GL
