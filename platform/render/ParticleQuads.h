#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <span>

namespace Platform {

class Mesh;
struct Particle;
struct ParticleSettings;

// The texture rectangle of the sheet frame at `startFrame` (a fraction of the frame count):
// frames run left to right, then top to bottom of the picture. (u0, v0, u1, v1).
glm::vec4 SheetFrameRect(const glm::vec2& tiles, float startFrame);

// Where the quads face: the viewer's right and up in world space, and the matrix that takes
// world points into the mesh's object space.
struct QuadFrame {
    glm::mat4 worldToObject{1.0f};
    glm::vec3 right{1.0f, 0.0f, 0.0f};
    glm::vec3 up{0.0f, 1.0f, 0.0f};
};

// Rewrites the mesh as one quad per particle, sized and coloured by its age, textured with
// the settings' sheet frame. Allocates nothing while the mesh's lists hold that many quads.
void WriteParticleQuads(std::span<const Particle> particles, const ParticleSettings& settings,
                        const QuadFrame& frame, Mesh& mesh);

}  // namespace Platform
