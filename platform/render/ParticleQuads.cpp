/*
 * Turns particles into camera-facing quads in a mesh. The lists are sized once up front, then a
 * loop fills four vertices and six indices per particle. What the quads share, the sheet rectangle
 * and its corner UVs, is worked out before the loop; size and colour come from each particle's
 * age.
 */
#include "platform/render/ParticleQuads.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <glm/common.hpp>

#include "platform/render/Mesh.h"
#include "platform/render/ParticleBuffer.h"
#include "platform/render/ParticleSettings.h"

namespace Platform {
namespace {

// Both triangles start at corner 0 and share the diagonal 0-2, so the corner order below must stay
// a walk around the quad.
constexpr std::uint32_t QuadIndices[] = {0, 1, 2, 0, 2, 3};

Color32 ToColor32(const glm::vec4& color) {
    // Adding 0.5 makes the truncating casts round to nearest: 0.5 becomes 128. The clamp comes
    // first, so 1.0 gives 255.5 and still fits a byte as 255.
    const glm::vec4 bytes = glm::clamp(color, 0.0f, 1.0f) * 255.0f + 0.5f;
    return {static_cast<std::uint8_t>(bytes.r), static_cast<std::uint8_t>(bytes.g),
            static_cast<std::uint8_t>(bytes.b), static_cast<std::uint8_t>(bytes.a)};
}

}  // namespace

// Tiles (4, 2) with startFrame 0.625 give frame 5 of 8, which is column 1, row 1, so the result is
// (0.25, 0, 0.5, 0.5). Tile counts below 1 are treated as 1, which keeps the divisions valid.
glm::vec4 SheetFrameRect(const glm::vec2& tiles, float startFrame) {
    const int columns = std::max(1, static_cast<int>(tiles.x));
    const int rows = std::max(1, static_cast<int>(tiles.y));
    const int count = columns * rows;
    // The small lift keeps frame n / count on frame n despite rounding.
    const int frame =
        std::clamp(static_cast<int>(std::floor(startFrame * count + 1e-3f)), 0, count - 1);
    const float width = 1.0f / columns;
    const float height = 1.0f / rows;
    const float left = (frame % columns) * width;
    // Rows count down from the top of the picture while v grows upward, hence the subtraction from
    // 1.
    const float top = 1.0f - (frame / columns) * height;
    return {left, top - height, left + width, top};
}

void WriteParticleQuads(std::span<const Particle> particles, const ParticleSettings& settings,
                        const QuadFrame& frame, Mesh& mesh) {
    const std::size_t count = particles.size();
    std::span<glm::vec3> vertices = mesh.ResizeVertices(count * 4);
    std::span<Color32> colors = mesh.ResizeColors(count * 4);
    std::span<glm::vec2> uvs = mesh.ResizeUVs(0, count * 4);
    if (mesh.SubMeshCount() != 1) {
        mesh.SetSubMeshCount(1);
    }
    // Asked for after the submesh count is settled, since these indices go into submesh 0.
    std::span<std::uint32_t> triangles = mesh.ResizeTriangles(0, count * 6);
    const glm::vec4 rect = SheetFrameRect(settings.sheetTiles, settings.startFrame);
    const glm::vec2 corners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    const glm::vec2 cornerUVs[4] = {
        {rect.x, rect.y}, {rect.z, rect.y}, {rect.z, rect.w}, {rect.x, rect.w}};
    for (std::size_t i = 0; i < count; ++i) {
        const Particle& particle = particles[i];
        const float life = std::clamp(particle.age / particle.lifetime, 0.0f, 1.0f);
        // endSize is a factor, not a size: size 2 and endSize 0.5 at half life give 2 * 0.75, so
        // half is 0.75.
        const float half = 0.5f * particle.size * glm::mix(1.0f, settings.endSize, life);
        const Color32 color = ToColor32(glm::mix(settings.startColor, settings.endColor, life));
        for (int corner = 0; corner < 4; ++corner) {
            const glm::vec3 world = particle.position + frame.right * (corners[corner].x * half) +
                                    frame.up * (corners[corner].y * half);
            // The corner is offset in world space, where right and up are given, and only then
            // taken into object space.
            vertices[i * 4 + corner] = glm::vec3(frame.worldToObject * glm::vec4(world, 1.0f));
            colors[i * 4 + corner] = color;
            uvs[i * 4 + corner] = cornerUVs[corner];
        }
        for (int index = 0; index < 6; ++index) {
            triangles[i * 6 + index] = static_cast<std::uint32_t>(i * 4) + QuadIndices[index];
        }
    }
}

}  // namespace Platform
