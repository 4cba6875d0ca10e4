#pragma once

#include <emmintrin.h>

#include <array>
#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/render/Color32.h"
#include "render/QuadShapes.h"

namespace VoxelEngine {

// Writes quads into lists sized for them beforehand: four vertices (position, colour, atlas and
// edge coordinates) and the six indices n, n + 1, n + 2, n + 2, n + 3, n into one of four index
// lists. Each attribute of a quad is written four lanes at a time, so that a quad costs a few
// dozen instructions; its stores go to memory that is rarely in the cache.
class QuadWriter {
public:
    static constexpr int ListCount = 4;
    static constexpr int IndicesPerQuad = 6;

    // Where the vertices go, the first quad's at the start.
    struct Targets {
        glm::vec3* positions = nullptr;
        Platform::Color32* colors = nullptr;
        glm::vec2* uvs = nullptr;
        glm::vec2* edges = nullptr;
    };
    // Where each index list's next quad goes. Apart from the targets, so that a writer's state
    // can stay in registers while the list is picked at run time.
    using IndexTargets = std::array<std::uint32_t*, ListCount>;

    // A block's local position, lined up with a shape's twelve floats: x y z x, y z x y,
    // z x y z; 16-byte aligned.
    using Offset = QuadShapes::Floats;

    // Eight floats: the four corners' (u, v).
    using Coordinates = std::array<float, 8>;

    // The colours of four corners from four light bytes in the low lanes (v1 lowest): red,
    // green and blue the light, alpha 0.
    static __m128i Colors(__m128i lights) {
        __m128i bytes = _mm_unpacklo_epi8(lights, lights);
        bytes = _mm_unpacklo_epi16(bytes, bytes);
        return _mm_and_si128(bytes, _mm_set1_epi32(0x00FFFFFF));
    }

    QuadWriter() = default;
    // Goes on after `vertices` vertices already in the lists.
    explicit QuadWriter(const Targets& targets, std::uint32_t vertices = 0)
        : _targets(targets), _next(vertices) {}

    // Writes the quad's indices at `indices` and moves it on.
    void Quad(const QuadShapes::Floats& corners, const Offset& at, __m128i colors,
              const Coordinates& uvs, const Coordinates& edges, std::uint32_t*& indices) {
        const std::uint32_t first = _next;
        float* positions = &_targets.positions->x + 3 * std::size_t{first};
        const auto position = [&](int part) {
            return _mm_add_ps(_mm_load_ps(corners.data() + part), _mm_load_ps(at.data() + part));
        };
        _mm_storeu_ps(positions, position(0));
        _mm_storeu_ps(positions + 4, position(4));
        _mm_storeu_ps(positions + 8, position(8));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(_targets.colors + first), colors);
        Store(&_targets.uvs[first].x, uvs);
        Store(&_targets.edges[first].x, edges);

        const __m128i base = _mm_set1_epi32(static_cast<int>(first));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(indices),
                         _mm_add_epi32(base, _mm_setr_epi32(0, 1, 2, 2)));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(indices + 4),
                         _mm_add_epi32(base, _mm_setr_epi32(3, 0, 0, 0)));
        indices += IndicesPerQuad;
        _next = first + 4;
    }

    // Quads of one colour and coordinates with the corners of each shape in turn, their
    // indices at `indices`.
    template <std::size_t Count>
    void Quads(const std::array<std::uint8_t, Count>& shapes, const Offset& at, __m128i colors,
               const Coordinates& uvs, const Coordinates& edges, std::uint32_t*& indices) {
        const std::uint32_t first = _next;
        float* positions = &_targets.positions->x + 3 * std::size_t{first};
        auto* colorTarget = reinterpret_cast<__m128i*>(_targets.colors + first);
        float* uvTarget = &_targets.uvs[first].x;
        float* edgeTarget = &_targets.edges[first].x;
        std::uint32_t* indexTarget = indices;
        const __m128 offsets[] = {_mm_load_ps(at.data()), _mm_load_ps(at.data() + 4),
                                  _mm_load_ps(at.data() + 8)};
        const __m128 coordinates[] = {_mm_loadu_ps(uvs.data()), _mm_loadu_ps(uvs.data() + 4),
                                      _mm_loadu_ps(edges.data()), _mm_loadu_ps(edges.data() + 4)};
        __m128i low =
            _mm_add_epi32(_mm_set1_epi32(static_cast<int>(first)), _mm_setr_epi32(0, 1, 2, 2));
        __m128i high =
            _mm_add_epi32(_mm_set1_epi32(static_cast<int>(first)), _mm_setr_epi32(3, 0, 0, 0));
        for (const std::uint8_t shape : shapes) {
            const float* corners = QuadShapes::FloatsOf(shape).data();
            for (int part = 0; part < 3; ++part) {
                _mm_storeu_ps(positions + 4 * part,
                              _mm_add_ps(_mm_load_ps(corners + 4 * part), offsets[part]));
            }
            _mm_storeu_si128(colorTarget, colors);
            _mm_storeu_ps(uvTarget, coordinates[0]);
            _mm_storeu_ps(uvTarget + 4, coordinates[1]);
            _mm_storeu_ps(edgeTarget, coordinates[2]);
            _mm_storeu_ps(edgeTarget + 4, coordinates[3]);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(indexTarget), low);
            _mm_storel_epi64(reinterpret_cast<__m128i*>(indexTarget + 4), high);
            low = _mm_add_epi32(low, _mm_set1_epi32(4));
            high = _mm_add_epi32(high, _mm_set1_epi32(4));
            positions += 12;
            ++colorTarget;
            uvTarget += 8;
            edgeTarget += 8;
            indexTarget += IndicesPerQuad;
        }
        indices = indexTarget;
        _next = first + 4 * Count;
    }

    // Vertices written so far.
    std::uint32_t VertexCount() const { return _next; }
    const Targets& Lists() const { return _targets; }

private:
    static void Store(float* target, const Coordinates& coordinates) {
        _mm_storeu_ps(target, _mm_loadu_ps(coordinates.data()));
        _mm_storeu_ps(target + 4, _mm_loadu_ps(coordinates.data() + 4));
    }

    Targets _targets;
    std::uint32_t _next = 0;
};

}  // namespace VoxelEngine
