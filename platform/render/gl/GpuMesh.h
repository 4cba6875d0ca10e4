#pragma once

#include <array>
#include <cstdint>
#include <glm/vec3.hpp>
#include <vector>

namespace Platform {
class Mesh;
}

namespace Platform::GL {

// The buffers of one Mesh on the GPU: one vertex buffer per list, one index buffer holding
// every submesh in turn. Needs a current context.
class GpuMesh {
public:
    struct Range {
        std::size_t Offset;  // in indices
        int Count;
    };

    GpuMesh();
    ~GpuMesh();
    GpuMesh(const GpuMesh&) = delete;
    GpuMesh& operator=(const GpuMesh&) = delete;

    // Uploads again when the mesh's lists changed size or storage, every time for a dynamic mesh.
    void Update(const Mesh& mesh);
    void Bind() const;
    const std::vector<Range>& SubMeshes() const { return _subMeshes; }
    // Object-space bounds of the vertices.
    const glm::vec3& BoundsMin() const { return _min; }
    const glm::vec3& BoundsMax() const { return _max; }

private:
    // Sizes and addresses of the lists last uploaded.
    using Signature = std::vector<std::uintptr_t>;
    static Signature SignatureOf(const Mesh& mesh);
    bool Matches(const Mesh& mesh) const;
    void Upload(const Mesh& mesh);
    void UploadAttribute(int slot, const void* data, std::size_t bytes, int components,
                         unsigned type, bool normalized, bool stream);
    void UploadIndices(const Mesh& mesh, bool stream);
    void ComputeBounds(const Mesh& mesh);

    unsigned _vertexArray = 0;
    std::array<unsigned, 4> _buffers{};
    unsigned _indices = 0;
    std::vector<Range> _subMeshes;
    glm::vec3 _min{0.0f};
    glm::vec3 _max{0.0f};
    Signature _signature;
    bool _uploaded = false;
};

}  // namespace Platform::GL
