/*
 * Copies a mesh's lists into OpenGL buffers and draws its submeshes from them. Update compares
 * revisions and hands a changed mesh to Upload, which takes the plain or the quad path; both
 * record where the submeshes lie through UploadInTurn. Bind and Draw follow the format remembered
 * from that upload, so Update has to run before them, and Bind before Draw. Plain meshes draw
 * through a vertex array with attributes, quad meshes through another that holds just an index
 * buffer.
 */
#include "platform/render/gl/GpuMesh.h"

#include <epoxy/gl.h>

#include <algorithm>

#include "platform/render/Mesh.h"

namespace Platform::GL {
namespace {

// Each value is both the attribute location and the index into _buffers, so the order is shared
// with the shaders' inputs.
enum Slot { Position, Color, UV0, UV1 };

// A dynamic mesh is rewritten now and then and drawn in many frames between.
GLenum Usage(bool dynamic) {
    return dynamic ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW;
}

// Uploads the lists of all submeshes one after another into the bound buffer; a range for
// each, in elements.
template <class ListOf>
void UploadInTurn(GLenum target, int count, ListOf listOf, bool dynamic,
                  std::vector<GpuMesh::Range>& ranges) {
    ranges.clear();
    std::size_t total = 0;
    // Offsets add up the sizes before them: lists of 6, 0 and 3 elements give {0, 6}, {6, 0} and
    // {6, 3}, with a total of 9.
    for (int subMesh = 0; subMesh < count; ++subMesh) {
        const auto size = listOf(subMesh).size();
        ranges.push_back({total, static_cast<int>(size)});
        total += size;
    }
    using Element = typename decltype(listOf(0))::value_type;
    // The null pointer allocates the whole store without filling it; the lists need not be
    // neighbours in memory, so they are copied one by one.
    glBufferData(target, static_cast<GLsizeiptr>(total * sizeof(Element)), nullptr, Usage(dynamic));
    for (int subMesh = 0; subMesh < count; ++subMesh) {
        const auto list = listOf(subMesh);
        glBufferSubData(target, static_cast<GLintptr>(ranges[subMesh].Offset * sizeof(Element)),
                        static_cast<GLsizeiptr>(list.size_bytes()), list.data());
    }
}

// The triangles of each quad from its first vertex.
std::vector<std::uint32_t> QuadIndices(std::size_t quads) {
    std::vector<std::uint32_t> indices;
    indices.reserve(QuadFormat::TriangleCorners.size() * quads);
    // Four vertices a quad: for 2 quads first is 0, then 4, so a corner 2 becomes the indices 2
    // and 6.
    for (std::uint32_t first = 0; first < 4 * quads; first += 4) {
        for (const std::uint32_t corner : QuadFormat::TriangleCorners) {
            indices.push_back(first + corner);
        }
    }
    return indices;
}

}  // namespace

GpuMesh::GpuMesh() {
    glGenVertexArrays(1, &_vertexArray);
    glGenBuffers(static_cast<GLsizei>(_buffers.size()), _buffers.data());
    glGenBuffers(1, &_indices);
    glGenBuffers(1, &_quads);
    glGenBuffers(1, &_quadIndices);
    glGenVertexArrays(1, &_quadArray);
    glGenTextures(1, &_quadTexture);
}

GpuMesh::~GpuMesh() {
    glDeleteTextures(1, &_quadTexture);
    glDeleteVertexArrays(1, &_quadArray);
    glDeleteBuffers(1, &_quadIndices);
    glDeleteBuffers(1, &_quads);
    glDeleteBuffers(1, &_indices);
    glDeleteBuffers(static_cast<GLsizei>(_buffers.size()), _buffers.data());
    glDeleteVertexArrays(1, &_vertexArray);
}

bool GpuMesh::Update(const Mesh& mesh) {
    const std::uint64_t revision = mesh.Revision();
    if (revision == _revision) {
        return false;
    }
    Upload(mesh);
    // Stored after the upload, so one that throws is tried again on the next call.
    _revision = revision;
    return true;
}

void GpuMesh::Bind() const {
    if (_quadFormat == nullptr) {
        glBindVertexArray(_vertexArray);
        return;
    }
    glBindVertexArray(_quadArray);
    glActiveTexture(GL_TEXTURE0 + QuadRecordUnit);
    glBindTexture(GL_TEXTURE_BUFFER, _quadTexture);
}

std::size_t GpuMesh::Draw(int subMesh) const {
    const Range& range = _subMeshes[subMesh];
    if (_quadFormat != nullptr) {
        const auto indices = static_cast<GLsizei>(QuadFormat::TriangleCorners.size()) * range.Count;
        // The index list counts from vertex 0 and the base vertex shifts it to this submesh: at an
        // offset of 10 quads, index 0 means vertex 40. gl_VertexID includes the base vertex, which
        // lets the vertex program tell one submesh's quads from another's.
        glDrawElementsBaseVertex(GL_TRIANGLES, indices, GL_UNSIGNED_INT, nullptr,
                                 static_cast<GLint>(4 * range.Offset));
        return 2 * static_cast<std::size_t>(range.Count);
    }
    // With an index buffer bound the pointer is a byte offset: a range that starts at index 6
    // starts at byte 24.
    glDrawElements(GL_TRIANGLES, range.Count, GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(range.Offset * sizeof(std::uint32_t)));
    return static_cast<std::size_t>(range.Count / 3);
}

void GpuMesh::Upload(const Mesh& mesh) {
    const bool dynamic = mesh.IsDynamic();
    _quadFormat = mesh.GetQuadFormat();
    if (_quadFormat != nullptr) {
        UploadQuads(mesh, dynamic);
    } else {
        UploadPlain(mesh, dynamic);
    }
}

void GpuMesh::UploadPlain(const Mesh& mesh, bool dynamic) {
    // Bound first, since the attribute settings and the index buffer binding made below are stored
    // in the bound vertex array.
    glBindVertexArray(_vertexArray);
    const auto vertices = mesh.Vertices();
    const auto colors = mesh.Colors();
    const auto uv0 = mesh.UVs(0);
    const auto uv1 = mesh.UVs(1);
    UploadAttribute(Position, vertices.data(), vertices.size_bytes(), 3, GL_FLOAT, false, dynamic);
    UploadAttribute(Color, colors.data(), colors.size_bytes(), 4, GL_UNSIGNED_BYTE, true, dynamic);
    UploadAttribute(UV0, uv0.data(), uv0.size_bytes(), 2, GL_FLOAT, false, dynamic);
    UploadAttribute(UV1, uv1.data(), uv1.size_bytes(), 2, GL_FLOAT, false, dynamic);
    // Lists the mesh lacks read as white and (0, 0).
    if (colors.empty()) {
        glVertexAttrib4f(Color, 1, 1, 1, 1);
    }
    UploadIndices(mesh, dynamic);
}

void GpuMesh::UploadAttribute(int slot, const void* data, std::size_t bytes, int components,
                              unsigned type, bool normalized, bool dynamic) {
    // A disabled array makes the attribute read one constant for all vertices, so data of an
    // earlier upload is no longer read.
    if (bytes == 0) {
        glDisableVertexAttribArray(slot);
        return;
    }
    glBindBuffer(GL_ARRAY_BUFFER, _buffers[slot]);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), data, Usage(dynamic));
    glEnableVertexAttribArray(slot);
    // Ties the slot to the buffer bound to GL_ARRAY_BUFFER at this moment; stride 0 means tightly
    // packed.
    glVertexAttribPointer(slot, components, type, normalized ? GL_TRUE : GL_FALSE, 0, nullptr);
}

void GpuMesh::UploadIndices(const Mesh& mesh, bool dynamic) {
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indices);
    UploadInTurn(
        GL_ELEMENT_ARRAY_BUFFER, mesh.SubMeshCount(),
        [&](int subMesh) { return mesh.Triangles(subMesh); }, dynamic, _subMeshes);
}

void GpuMesh::UploadQuads(const Mesh& mesh, bool dynamic) {
    glBindBuffer(GL_TEXTURE_BUFFER, _quads);
    UploadInTurn(
        GL_TEXTURE_BUFFER, mesh.SubMeshCount(), [&](int subMesh) { return mesh.Quads(subMesh); },
        dynamic, _subMeshes);
    glBindTexture(GL_TEXTURE_BUFFER, _quadTexture);
    glTexBuffer(GL_TEXTURE_BUFFER, GL_RGBA32UI, _quads);
    int most = 0;
    for (const Range& range : _subMeshes) {
        most = std::max(most, range.Count);
    }
    ReserveQuadIndices(static_cast<std::size_t>(most));
}

// Every submesh draws from the start of one index list, its first quad given as the base vertex.
void GpuMesh::ReserveQuadIndices(std::size_t quads) {
    // The list only grows, so a smaller mesh goes on using the longer one; an upload without quads
    // returns here.
    if (quads <= _quadIndexCapacity) {
        return;
    }
    const std::vector<std::uint32_t> indices = QuadIndices(quads);
    // The index buffer binding belongs to the vertex array, so Bind later needs no call for it.
    glBindVertexArray(_quadArray);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _quadIndices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
    _quadIndexCapacity = quads;
}

}  // namespace Platform::GL
