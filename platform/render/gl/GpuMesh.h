#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace Platform {
class Mesh;
class QuadFormat;
}  // namespace Platform

namespace Platform::GL {

// The buffers of one Mesh on the GPU. A plain mesh has one vertex buffer per list and one index
// buffer holding every submesh in turn; a quad mesh one buffer texture of quad records holding
// every submesh in turn, fetched by the vertex program for each corner, and one index list of
// the quad pattern as long as its largest submesh. Needs a current context.
class GpuMesh {
public:
    // The texture unit of a quad mesh's records while it is drawn.
    static constexpr int QuadRecordUnit = 15;

    struct Range {
        std::size_t Offset;  // in indices, or in quads for a quad mesh
        int Count;           // indices, or quads
    };

    GpuMesh();
    ~GpuMesh();
    GpuMesh(const GpuMesh&) = delete;
    GpuMesh& operator=(const GpuMesh&) = delete;

    // Uploads the mesh when its revision differs from the one last uploaded; true when it did.
    bool Update(const Mesh& mesh);
    // The revision of the mesh last uploaded.
    std::uint64_t Revision() const { return _revision; }
    // The format of the quads uploaded; null for a plain mesh.
    const QuadFormat* GetQuadFormat() const { return _quadFormat; }
    const std::vector<Range>& SubMeshes() const { return _subMeshes; }
    // Binds the vertex array, and a quad mesh's records.
    void Bind() const;
    // Draws a submesh of the bound mesh; gives the triangles drawn.
    std::size_t Draw(int subMesh) const;

private:
    void Upload(const Mesh& mesh);
    void UploadPlain(const Mesh& mesh, bool dynamic);
    void UploadAttribute(int slot, const void* data, std::size_t bytes, int components,
                         unsigned type, bool normalized, bool dynamic);
    void UploadIndices(const Mesh& mesh, bool dynamic);
    void UploadQuads(const Mesh& mesh, bool dynamic);
    void ReserveQuadIndices(std::size_t quads);

    unsigned _vertexArray = 0;
    std::array<unsigned, 4> _buffers{};
    unsigned _indices = 0;
    unsigned _quads = 0;
    unsigned _quadTexture = 0;
    unsigned _quadIndices = 0;
    unsigned _quadArray = 0;
    std::size_t _quadIndexCapacity = 0;  // quads
    const QuadFormat* _quadFormat = nullptr;
    std::vector<Range> _subMeshes;
    std::uint64_t _revision = 0;  // of the mesh uploaded; no mesh has 0
};

}  // namespace Platform::GL
