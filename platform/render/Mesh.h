#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <span>
#include <vector>

#include "platform/render/Color32.h"
#include "platform/render/MeshListAllocator.h"
#include "platform/render/QuadFormat.h"

namespace Platform {

// Geometry as plain data: per-vertex lists (positions, colours, two texture channels) and
// submeshes of triangle indices. Setters copy and keep the capacity, so a mesh rewritten with
// data no larger than before allocates nothing. The Resize operations size a list for writing
// in place instead: elements beyond the old size are left unwritten. Two meshes can share one
// vertex list, and a submesh's index list with a submesh of another mesh.
// A quad mesh (one with a QuadFormat) holds its geometry as one MeshQuad per quad in each
// submesh's quad list instead; its vertex lists and index lists stay empty.
// Every change (a setter, a resize, sharing, clearing, a new format or submesh count) gives the
// mesh a new revision, and so does a change another mesh makes to a list this one shares: what
// keeps a copy of a mesh compares revisions to know whether it is still current.
class Mesh {
public:
    static constexpr int UVChannelCount = 2;

    struct Bounds {
        glm::vec3 min{0.0f};
        glm::vec3 max{0.0f};
        bool operator==(const Bounds&) const = default;
    };

    Mesh();
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;
    Mesh(Mesh&& other) noexcept;
    Mesh& operator=(Mesh&& other) noexcept;
    ~Mesh();

    // Empties every list (a shared list for both meshes) and sets the submesh count to 0;
    // capacity and sharing stay.
    void Clear();

    // Marks a mesh that is rewritten often.
    void MarkDynamic() { _dynamic = true; }
    bool IsDynamic() const { return _dynamic; }

    // Greater after every change than before it; no two meshes ever share one.
    std::uint64_t Revision() const { return _stamp; }
    // Object-space bounds of the vertices, or of a quad mesh's quad corners; (0, 0, 0) for an
    // empty mesh. Worked out on the first call after a change and kept until the next.
    const Bounds& GetBounds() const;
    // No vertices, or for a quad mesh no quads in any submesh; kept like the bounds.
    bool IsEmpty() const;

    std::span<const glm::vec3> Vertices() const { return _vertices->items; }
    // Rewrites the vertex list, shared or not.
    void SetVertices(std::span<const glm::vec3> vertices);
    std::span<glm::vec3> ResizeVertices(std::size_t count);
    // From now on this mesh uses the vertex list of `source`: one list for both.
    void ShareVertices(const Mesh& source);
    bool SharesVerticesWith(const Mesh& other) const { return _vertices == other._vertices; }

    std::span<const Color32> Colors() const { return _colors; }
    void SetColors(std::span<const Color32> colors);
    std::span<Color32> ResizeColors(std::size_t count);

    // Channel 0 or 1.
    std::span<const glm::vec2> UVs(int channel) const { return _uvs[channel]; }
    void SetUVs(int channel, std::span<const glm::vec2> uvs);
    std::span<glm::vec2> ResizeUVs(int channel, std::size_t count);

    // How far each list can be resized without allocating.
    std::size_t VertexCapacity() const { return _vertices->items.capacity(); }
    std::size_t ColorCapacity() const { return _colors.capacity(); }
    std::size_t UVCapacity(int channel) const { return _uvs[channel].capacity(); }
    // The submesh must be below SubMeshCount.
    std::size_t TriangleCapacity(int subMesh) const {
        return _subMeshes[subMesh]->items.capacity();
    }

    int SubMeshCount() const { return _subMeshCount; }
    // New submeshes start empty; submeshes beyond the new count are emptied (a shared list for
    // both meshes).
    void SetSubMeshCount(int count);
    // Three indices per triangle; the submesh must be below SubMeshCount.
    std::span<const std::uint32_t> Triangles(int subMesh) const {
        return _subMeshes[subMesh]->items;
    }
    // Rewrites the index list, shared or not.
    void SetTriangles(int subMesh, std::span<const std::uint32_t> triangles);
    std::span<std::uint32_t> ResizeTriangles(int subMesh, std::size_t count);
    // From now on submesh `subMesh` uses the index list of `source`'s submesh `sourceSubMesh`;
    // both submeshes must be below their meshes' counts.
    void ShareTriangles(int subMesh, const Mesh& source, int sourceSubMesh);
    bool SharesTrianglesWith(int subMesh, const Mesh& other, int otherSubMesh) const {
        return _subMeshes[subMesh] == other._subMeshes[otherSubMesh];
    }

    // Makes this a quad mesh (null: a plain one again). The format must outlive the mesh.
    void SetQuadFormat(const QuadFormat* format);
    const QuadFormat* GetQuadFormat() const { return _quadFormat; }
    // The quads of a submesh below SubMeshCount.
    std::span<const MeshQuad> Quads(int subMesh) const { return _quadLists[subMesh]->items; }
    std::span<MeshQuad> ResizeQuads(int subMesh, std::size_t count);
    std::size_t QuadCapacity(int subMesh) const { return _quadLists[subMesh]->items.capacity(); }
    // From now on submesh `subMesh` uses the quad list of `source`'s submesh `sourceSubMesh`.
    void ShareQuads(int subMesh, const Mesh& source, int sourceSubMesh);
    bool SharesQuadsWith(int subMesh, const Mesh& other, int otherSubMesh) const {
        return _quadLists[subMesh] == other._quadLists[otherSubMesh];
    }

private:
    template <class T>
    using List = std::vector<T, MeshListAllocator<T>>;
    // A list that meshes can share, and the meshes that do once it is shared.
    template <class T>
    struct SharedList {
        List<T> items;
        std::vector<const Mesh*> sharers;
    };

    // Stamps come from one process-wide count. A change to a shared list stamps every mesh that
    // shares it, so that a mesh's own stamp is its revision.
    static std::uint64_t NextStamp();
    void Touch() { _stamp = NextStamp(); }
    template <class T>
    List<T>& Touched(SharedList<T>& list);
    template <class T>
    void Share(std::shared_ptr<SharedList<T>>& mine, const std::shared_ptr<SharedList<T>>& theirs,
               const Mesh& source);
    // Calls `visit` with every list slot of this mesh.
    template <class Visit>
    void ForEachList(Visit visit);
    // Takes this mesh off the sharers of the list in `slot`, unless another slot holds it too.
    template <class T>
    void Leave(const std::shared_ptr<SharedList<T>>& slot);
    void LeaveAll();
    // Puts this mesh in `from`'s place among the sharers of its lists.
    void TakeOverFrom(const Mesh& from);
    // The bounds and emptiness of the current revision.
    void Refresh() const;

    bool _dynamic = false;
    mutable std::uint64_t _stamp;  // a sharer's change stamps it through a const source too
    mutable std::uint64_t _boundsRevision = 0;
    mutable Bounds _bounds;
    mutable bool _empty = true;
    std::shared_ptr<SharedList<glm::vec3>> _vertices;
    List<Color32> _colors;
    List<glm::vec2> _uvs[UVChannelCount];
    int _subMeshCount = 0;
    // Lists beyond the submesh count are kept empty for reuse.
    std::vector<std::shared_ptr<SharedList<std::uint32_t>>> _subMeshes;
    const QuadFormat* _quadFormat = nullptr;
    std::vector<std::shared_ptr<SharedList<MeshQuad>>> _quadLists;  // as _subMeshes
};

}  // namespace Platform
