#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace Platform {

class FieldVisitor;

// Where new particles start and which way they fly.
enum class ParticleShape {
    Cone = 0,    // within _spread degrees of _direction
    Sphere = 1,  // any direction
};

// The emission values of a particle effect, as its template writes them. Ranges are (min, max);
// lengths and speeds are in the effect's own units, scaled with its object.
struct ParticleSettings {
    int maxParticles = 32;
    int burstCount = 0;              // at the start of every cycle
    float emissionRate = 0;          // per second while playing
    glm::vec2 lifetime{1.0f, 1.0f};  // seconds
    glm::vec2 startSpeed{1.0f, 1.0f};
    ParticleShape shape = ParticleShape::Cone;
    glm::vec3 direction{0.0f, 1.0f, 0.0f};  // the cone's axis, in object space
    float spread = 25.0f;                   // the cone's half angle, degrees
    float radius = 0;                       // new particles start within it
    float gravity = 0;                      // downward, per second squared
    float drag = 0;                         // speed lost per second, as a fraction
    glm::vec2 startSize{0.1f, 0.1f};
    float endSize = 1.0f;  // size at the end of life, as a factor of the start size
    glm::vec4 startColor{1.0f};
    glm::vec4 endColor{1.0f};
    glm::vec2 sheetTiles{1.0f, 1.0f};  // columns and rows of the texture sheet
    float startFrame = 0;              // fraction of the sheet's frames, 0..1
    int randomSeed = 0;                // 0 draws one from the game's random source

    void VisitFields(FieldVisitor& visitor);
};

}  // namespace Platform
