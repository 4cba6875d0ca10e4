/*
 * Keeps a mesh's data in OpenGL buffers and draws it by submesh. Update compares the mesh with a
 * signature of its lists and uploads when they differ or the mesh is dynamic; then Bind selects
 * the vertex array and Draw issues one submesh. A mesh with a quad format takes a second path,
 * where quad records sit in a buffer texture and one shared index list serves every submesh. Both
 * paths fill the same ranges and bounds. All of it needs the context current.
 */
#include "platform/render/gl/GpuMesh.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <glm/common.hpp>
#include <limits>

#include "platform/render/Mesh.h"

namespace Platform::GL {
namespace {

// Each value is both the attribute location and the index into _buffers, so the order must agree
// with the shader's inputs.
enum Slot { Position, Color, UV0, UV1 };

template <class T>
void Append(std::vector<std::uintptr_t>& signature, std::span<const T> list) {
    // Address and length stand in for the contents, which keeps the comparison cheap however long
    // the list is.
    signature.push_back(reinterpret_cast<std::uintptr_t>(list.data()));
    signature.push_back(list.size());
}

GLenum Usage(bool stream) {
    return stream ? GL_STREAM_DRAW : GL_STATIC_DRAW;
}

// Uploads the lists of all submeshes one after another into the bound buffer; a range for
// each, in elements.
template <class ListOf>
void UploadInTurn(GLenum target, int count, ListOf listOf, bool stream,
                  std::vector<GpuMesh::Range>& ranges) {
    // Lists of 6 and 12 elements give the ranges (0, 6) and (6, 12).
    ranges.clear();
    std::size_t total = 0;
    for (int subMesh = 0; subMesh < count; ++subMesh) {
        const auto size = listOf(subMesh).size();
        ranges.push_back({total, static_cast<int>(size)});
        total += size;
    }
    using Element = typename decltype(listOf(0))::value_type;
    // Reserves the whole size with no data first, as the pieces come from separate lists. It also
    // replaces the old storage, so nothing from an earlier, longer upload remains.
    glBufferData(target, static_cast<GLsizeiptr>(total * sizeof(Element)), nullptr, Usage(stream));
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
    // Quad 1 starts at vertex 4 and gets the indices 4 5 6 6 7 4.
    for (std::uint32_t first = 0; first < 4 * quads; first += 4) {
        for (const std::uint32_t corner : QuadFormat::TriangleCorners) {
            indices.push_back(first + corner);
        }
    }
    return indices;
}

}  // namespace

// Makes the objects for both paths up front, so a mesh can gain or lose its quad format between
// updates without any being created later.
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

// Must run before Bind and Draw, which rely on the format and ranges it leaves behind. For a mesh
// that is not dynamic, contents changed in place at the same address and length are not noticed,
// so a mesh rewritten that way has to be dynamic.
void GpuMesh::Update(const Mesh& mesh) {
    if (_uploaded && !mesh.IsDynamic() && Matches(mesh)) {
        return;
    }
    _signature = SignatureOf(mesh);
    Upload(mesh);
    _uploaded = true;
}

void GpuMesh::Bind() const {
    if (_quadFormat == nullptr) {
        glBindVertexArray(_vertexArray);
        return;
    }
    glBindVertexArray(_quadArray);
    // The quad path has no vertex attributes to read; the shader fetches records from this
    // texture, so it must sit on the agreed unit.
    glActiveTexture(GL_TEXTURE0 + QuadRecordUnit);
    glBindTexture(GL_TEXTURE_BUFFER, _quadTexture);
}

// Returns the number of triangles drawn. It binds nothing itself, so Bind has to come first, and
// subMesh must be one the last Update saw.
std::size_t GpuMesh::Draw(int subMesh) const {
    const Range& range = _subMeshes[subMesh];
    if (_quadFormat != nullptr) {
        // Ranges count quads here. Offset 10 and count 3 draw 18 indices with base vertex 40, so
        // the vertex numbers run from 40 to 51, four for each quad, and 6 triangles are reported.
        const auto indices = static_cast<GLsizei>(QuadFormat::TriangleCorners.size()) * range.Count;
        glDrawElementsBaseVertex(GL_TRIANGLES, indices, GL_UNSIGNED_INT, nullptr,
                                 static_cast<GLint>(4 * range.Offset));
        return 2 * static_cast<std::size_t>(range.Count);
    }
    // Ranges count indices here, while OpenGL wants the start in bytes: offset 6 becomes byte 24.
    glDrawElements(GL_TRIANGLES, range.Count, GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(range.Offset * sizeof(std::uint32_t)));
    return static_cast<std::size_t>(range.Count / 3);
}

// The order of entries is a contract with Matches, which walks the same lists in the same order.
// One format entry, eight for the vertex lists and four per submesh make 17 for two submeshes.
GpuMesh::Signature GpuMesh::SignatureOf(const Mesh& mesh) {
    Signature signature{reinterpret_cast<std::uintptr_t>(mesh.GetQuadFormat())};
    Append(signature, mesh.Vertices());
    Append(signature, mesh.Colors());
    Append(signature, mesh.UVs(0));
    Append(signature, mesh.UVs(1));
    for (int subMesh = 0; subMesh < mesh.SubMeshCount(); ++subMesh) {
        Append(signature, mesh.Triangles(subMesh));
        Append(signature, mesh.Quads(subMesh));
    }
    return signature;
}

// Compares without building a signature: this runs for every mesh every frame.
bool GpuMesh::Matches(const Mesh& mesh) const {
    if (_signature.empty() ||
        _signature[0] != reinterpret_cast<std::uintptr_t>(mesh.GetQuadFormat())) {
        return false;
    }
    std::size_t at = 1;
    const auto same = [&](auto list) {
        // The length test comes first, so a mesh that gained submeshes counts as different instead
        // of reading past the end.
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
        if (!same(mesh.Triangles(subMesh)) || !same(mesh.Quads(subMesh))) {
            return false;
        }
    }
    // Catches a mesh that lost submeshes: with one left out of two, the walk stops at 13 of 17
    // entries.
    return at == _signature.size();
}

void GpuMesh::Upload(const Mesh& mesh) {
    const bool stream = mesh.IsDynamic();
    // Set before either path runs, since ComputeQuadBounds, Bind and Draw all read it.
    _quadFormat = mesh.GetQuadFormat();
    if (_quadFormat != nullptr) {
        UploadQuads(mesh, stream);
    } else {
        UploadPlain(mesh, stream);
    }
}

void GpuMesh::UploadPlain(const Mesh& mesh, bool stream) {
    // Bound first because the attribute setup and the index buffer binding that follow are
    // recorded in the vertex array.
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
        // A disabled attribute reads the context's current value, which starts as (0, 0, 0, 1).
        // That already suits the UVs, but white has to be set.
        glVertexAttrib4f(Color, 1, 1, 1, 1);
    }
    UploadIndices(mesh, stream);
    ComputeBounds(mesh);
}

void GpuMesh::UploadAttribute(int slot, const void* data, std::size_t bytes, int components,
                              unsigned type, bool normalized, bool stream) {
    // An earlier upload may have enabled this slot, so a list that is now empty must switch it
    // off, or the draw would read the old buffer.
    if (bytes == 0) {
        glDisableVertexAttribArray(slot);
        return;
    }
    glBindBuffer(GL_ARRAY_BUFFER, _buffers[slot]);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), data, Usage(stream));
    glEnableVertexAttribArray(slot);
    // Stride 0 means tightly packed. Normalizing maps colour bytes to 0..1, so 255 reads as 1.0.
    // The call also records the buffer bound just above as this slot's source.
    glVertexAttribPointer(slot, components, type, normalized ? GL_TRUE : GL_FALSE, 0, nullptr);
}

void GpuMesh::UploadIndices(const Mesh& mesh, bool stream) {
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indices);
    UploadInTurn(
        GL_ELEMENT_ARRAY_BUFFER, mesh.SubMeshCount(),
        [&](int subMesh) { return mesh.Triangles(subMesh); }, stream, _subMeshes);
}

void GpuMesh::UploadQuads(const Mesh& mesh, bool stream) {
    glBindBuffer(GL_TEXTURE_BUFFER, _quads);
    UploadInTurn(
        GL_TEXTURE_BUFFER, mesh.SubMeshCount(), [&](int subMesh) { return mesh.Quads(subMesh); },
        stream, _subMeshes);
    glBindTexture(GL_TEXTURE_BUFFER, _quadTexture);
    // One texel is four 32-bit words, exactly one MeshQuad, so a quad's number is also its texel
    // position.
    glTexBuffer(GL_TEXTURE_BUFFER, GL_RGBA32UI, _quads);
    // The index list only has to reach the largest submesh, because the base vertex moves it to
    // each one's quads. Submeshes of 10 and 3 quads need indices for 10, not 13.
    int most = 0;
    for (const Range& range : _subMeshes) {
        most = std::max(most, range.Count);
    }
    ReserveQuadIndices(static_cast<std::size_t>(most));
    ComputeQuadBounds(mesh);
}

// Every submesh draws from the start of one index list, its first quad given as the base vertex.
void GpuMesh::ReserveQuadIndices(std::size_t quads) {
    // The pattern is the same for all meshes, so a list that is long enough is kept and a smaller
    // mesh reuses its front part.
    if (quads <= _quadIndexCapacity) {
        return;
    }
    const std::vector<std::uint32_t> indices = QuadIndices(quads);
    // The index buffer binding is stored in the vertex array that is bound, so _quadArray has to
    // come first; Bind then brings both back together.
    glBindVertexArray(_quadArray);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _quadIndices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
    _quadIndexCapacity = quads;
}

// Starts from the first vertex rather than zero, so the box does not stretch to the origin. An
// empty mesh gets a box of zero size there.
void GpuMesh::ComputeBounds(const Mesh& mesh) {
    const auto vertices = mesh.Vertices();
    _min = vertices.empty() ? glm::vec3(0.0f) : vertices[0];
    _max = _min;
    for (const glm::vec3& vertex : vertices) {
        _min = glm::min(_min, vertex);
        _max = glm::max(_max, vertex);
    }
}

void GpuMesh::ComputeQuadBounds(const Mesh& mesh) {
    // Starts inside out, with the minimum at the largest float and the maximum at its negative, so
    // the first corner replaces both.
    _min = glm::vec3(std::numeric_limits<float>::max());
    _max = -_min;
    std::array<glm::vec3, 4> corners;
    for (int subMesh = 0; subMesh < mesh.SubMeshCount(); ++subMesh) {
        for (const MeshQuad& quad : mesh.Quads(subMesh)) {
            // Only the format can turn the words into positions. Passing one quad at a time lets a
            // fixed array of four corners do for a mesh of any size.
            _quadFormat->Corners(std::span(&quad, 1), corners);
            for (const glm::vec3& corner : corners) {
                _min = glm::min(_min, corner);
                _max = glm::max(_max, corner);
            }
        }
    }
    // Still inside out means there was no quad at all, and the box becomes a point at the origin,
    // as in ComputeBounds.
    if (_min.x > _max.x) {
        _min = _max = glm::vec3(0.0f);
    }
}

}  // namespace Platform::GL
