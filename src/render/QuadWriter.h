#pragma once

#include <emmintrin.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <glm/vec2.hpp>

#include "platform/render/QuadFormat.h"
#include "render/ChunkQuad.h"

namespace VoxelEngine {

// Writes chunk quads into lists sized for them beforehand, each quad one 16-byte store: its
// tile, its four corner lights and its key (ChunkQuad::Key) with its number in the build.
class QuadWriter {
public:
    static constexpr int ListCount = 4;

    // Where each list's next quad goes. Apart from the writer, so that its state can stay in
    // registers while the list is picked at run time.
    using Lists = std::array<Platform::MeshQuad*, ListCount>;

    // The four lights in the low lanes, v1 lowest.
    void Quad(const glm::vec2& tile, __m128i lights, std::uint32_t key, Platform::MeshQuad*& list) {
        Store(Words(tile, lights, key), list);
    }

    // Quads of one tile and light with the keys `base | shapes[i]` in turn.
    template <std::size_t Count>
    void Quads(const glm::vec2& tile, __m128i lights, std::uint32_t base,
               const std::array<std::uint32_t, Count>& shapes, Platform::MeshQuad*& list) {
        const __m128i tileWords = TileWords(tile);
        for (const std::uint32_t shape : shapes) {
            Store(_mm_unpacklo_epi64(tileWords, LastWords(lights, base | shape)), list);
        }
    }

private:
    static __m128i TileWords(const glm::vec2& tile) {
        std::uint64_t bits;
        std::memcpy(&bits, &tile, sizeof bits);
        return _mm_cvtsi64_si128(static_cast<long long>(bits));
    }
    __m128i LastWords(__m128i lights, std::uint32_t key) const {
        return _mm_unpacklo_epi32(lights, _mm_cvtsi32_si128(static_cast<int>(key | _order)));
    }
    __m128i Words(const glm::vec2& tile, __m128i lights, std::uint32_t key) const {
        return _mm_unpacklo_epi64(TileWords(tile), LastWords(lights, key));
    }
    void Store(__m128i words, Platform::MeshQuad*& list) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(list), words);
        ++list;
        _order += ChunkQuad::OrderWord(1);
    }

    std::uint32_t _order = 0;  // the next quad's number, in place in the key word
};

}  // namespace VoxelEngine
