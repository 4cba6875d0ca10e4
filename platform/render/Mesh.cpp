/*
 * Stores a mesh's geometry, lets meshes hold vertex, index and quad lists in common, and works out
 * bounds only when asked. Writes to those lists go through Touched, which stamps this mesh and the
 * list's sharers; colours and UVs belong to one mesh, so Touch is enough for them. Share, Leave,
 * LeaveAll and TakeOverFrom keep the raw pointers in each sharers list in step with the slots
 * through sharing, moves and destruction. Refresh rescans the geometry when the stamp no longer
 * matches that of the cached bounds.
 */
#include "platform/render/Mesh.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <glm/common.hpp>
#include <limits>

namespace Platform {

namespace {

// The source must not point into the target itself, because vector assign does not allow that.
template <class List, class T>
void CopyInto(List& target, std::span<const T> source) {
    target.assign(source.begin(), source.end());
}

// The span is valid until the list next reallocates or is replaced.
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

// The stamp moves along with the cached bounds, so the cache still counts as current here.
Mesh::Mesh(Mesh&& other) noexcept
    : _dynamic(other._dynamic),
      _stamp(other._stamp),
      _boundsRevision(other._boundsRevision),
      _bounds(other._bounds),
      _empty(other._empty),
      _vertices(std::move(other._vertices)),
      _colors(std::move(other._colors)),
      _subMeshCount(other._subMeshCount),
      _subMeshes(std::move(other._subMeshes)),
      _quadFormat(other._quadFormat),
      _quadLists(std::move(other._quadLists)) {
    for (int channel = 0; channel < UVChannelCount; ++channel) {
        _uvs[channel] = std::move(other._uvs[channel]);
    }
    // Must follow the moves, since it walks the slots this mesh now holds.
    TakeOverFrom(other);
    other.Touch();
}

Mesh& Mesh::operator=(Mesh&& other) noexcept {
    if (this != &other) {
        LeaveAll();
        _dynamic = other._dynamic;
        // A fresh stamp instead of the source's keeps the revision rising: a mesh at 9 that took
        // over a 4 would go backwards. It also makes the old cached bounds stale.
        _stamp = NextStamp();
        _vertices = std::move(other._vertices);
        _colors = std::move(other._colors);
        for (int channel = 0; channel < UVChannelCount; ++channel) {
            _uvs[channel] = std::move(other._uvs[channel]);
        }
        _subMeshCount = other._subMeshCount;
        _subMeshes = std::move(other._subMeshes);
        _quadFormat = other._quadFormat;
        _quadLists = std::move(other._quadLists);
        TakeOverFrom(other);
        other.Touch();
    }
    return *this;
}

Mesh::~Mesh() {
    LeaveAll();
}

// The first stamp is 1, so the initial _boundsRevision of 0 never matches and the first Refresh
// does the scan.
std::uint64_t Mesh::NextStamp() {
    static std::atomic<std::uint64_t> last{0};
    return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

template <class T>
Mesh::List<T>& Mesh::Touched(SharedList<T>& list) {
    _stamp = NextStamp();
    for (const Mesh* sharer : list.sharers) {
        sharer->_stamp = _stamp;
    }
    return list.items;
}

template <class T>
void Mesh::Share(std::shared_ptr<SharedList<T>>& mine, const std::shared_ptr<SharedList<T>>& theirs,
                 const Mesh& source) {
    // This copy keeps the old list alive until Leave has looked at it. Leave has to run after the
    // slot is reassigned, or it would count that slot as still holding the list.
    const std::shared_ptr<SharedList<T>> left = mine;
    mine = theirs;
    Leave(left);
    std::vector<const Mesh*>& sharers = mine->sharers;
    for (const Mesh* mesh : {&source, static_cast<const Mesh*>(this)}) {
        // One entry per mesh, even when a mesh shares with itself or repeats an earlier share.
        if (std::find(sharers.begin(), sharers.end(), mesh) == sharers.end()) {
            sharers.push_back(mesh);
        }
    }
    Touch();
}

// The slots have three different types, so the visitor must be generic. Slots beyond the submesh
// count are visited too.
template <class Visit>
void Mesh::ForEachList(Visit visit) {
    visit(_vertices);
    for (auto& list : _subMeshes) {
        visit(list);
    }
    for (auto& list : _quadLists) {
        visit(list);
    }
}

template <class T>
void Mesh::Leave(const std::shared_ptr<SharedList<T>>& slot) {
    if (slot == nullptr || slot->sharers.empty()) {
        return;
    }
    // If submeshes 0 and 1 hold the same index list and 0 switches to another, held is 1 and the
    // mesh stays a sharer, so changes to the list still stamp it.
    int held = 0;
    ForEachList([&](const auto& list) {
        if constexpr (std::is_same_v<std::decay_t<decltype(list)>, std::decay_t<decltype(slot)>>) {
            held += list == slot;
        }
    });
    if (held == 0) {
        std::erase(slot->sharers, this);
    }
}

// Without this, a later change to a shared list would stamp a destroyed mesh. A moved-from mesh
// has a null vertex slot, hence the null check.
void Mesh::LeaveAll() {
    ForEachList([this](auto& list) {
        if (list != nullptr) {
            std::erase(list->sharers, this);
        }
    });
}

void Mesh::TakeOverFrom(const Mesh& from) {
    ForEachList([&](auto& list) {
        if (list != nullptr) {
            std::replace(list->sharers.begin(), list->sharers.end(), &from,
                         static_cast<const Mesh*>(this));
        }
    });
}

const Mesh::Bounds& Mesh::GetBounds() const {
    Refresh();
    return _bounds;
}

bool Mesh::IsEmpty() const {
    Refresh();
    return _empty;
}

void Mesh::Refresh() const {
    const std::uint64_t revision = Revision();
    if (_boundsRevision == revision) {
        return;
    }
    _boundsRevision = revision;
    // Starts inverted so that the first point sets both ends: (1, 2, 3) and then (4, 0, 3) give
    // min (1, 0, 3) and max (4, 2, 3). With no points min.x stays above max.x, which marks the
    // mesh as empty.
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
    _empty = bounds.min.x > bounds.max.x;
    _bounds = _empty ? Bounds{} : bounds;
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

// The stamp is taken here, not when the span is written. Fill the span before asking for bounds,
// or the values cached in between stay until the next change.
std::span<glm::vec3> Mesh::ResizeVertices(std::size_t count) {
    return Resized(Touched(*_vertices), count);
}

void Mesh::ShareVertices(const Mesh& source) {
    Share(_vertices, source._vertices, source);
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

// Going from 3 to 1 empties lists 1 and 2 but keeps their slots, so going back to 3 creates
// nothing. Both vectors grow together and stay equally long. The count must not be negative.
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
    Share(_subMeshes[subMesh], source._subMeshes[sourceSubMesh], source);
}

// The format decides where the corners lie, so a different one makes the cached bounds stale;
// setting the same one again keeps the revision.
void Mesh::SetQuadFormat(const QuadFormat* format) {
    if (format != _quadFormat) {
        _quadFormat = format;
        Touch();
    }
}

std::span<MeshQuad> Mesh::ResizeQuads(int subMesh, std::size_t count) {
    return Resized(Touched(*_quadLists[subMesh]), count);
}

// Only the quad words are shared; each mesh reads them through its own format.
void Mesh::ShareQuads(int subMesh, const Mesh& source, int sourceSubMesh) {
    Share(_quadLists[subMesh], source._quadLists[sourceSubMesh], source);
}

}  // namespace Platform
