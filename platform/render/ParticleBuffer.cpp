/*
 * Simulates the particles of one effect. Emit appends particles with random start values,
 * converted to world space once, and Step ages and moves them and drops the expired ones. Reserve
 * has to come first, because the capacity starts at 0 and Emit never goes beyond it.
 */
#include "platform/render/ParticleBuffer.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include "platform/render/ParticleSettings.h"

namespace Platform {
namespace {

// An empty or reversed range gives low without drawing a random number, as the distribution needs
// low <= high.
float Range(ParticleBuffer::RandomSource& random, float low, float high) {
    if (high <= low) {
        return low;
    }
    return std::uniform_real_distribution<float>(low, high)(random);
}

// A unit vector at most `halfAngle` radians away from the unit `axis`, spread evenly over the
// cap it covers.
glm::vec3 DirectionInCone(const glm::vec3& axis, float halfAngle,
                          ParticleBuffer::RandomSource& random) {
    // Equal steps in height along the axis cover equal areas of a sphere, so the cosine is drawn
    // evenly, not the angle. A half angle of pi gives -1 to 1, the whole sphere.
    const float cosTheta = Range(random, std::cos(halfAngle), 1.0f);
    const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
    const float phi = Range(random, 0.0f, glm::two_pi<float>());
    // The helper must not be parallel to the axis, or the cross product would be zero and could
    // not be normalized.
    const glm::vec3 helper = std::abs(axis.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    const glm::vec3 side = glm::normalize(glm::cross(axis, helper));
    const glm::vec3 other = glm::cross(axis, side);
    return axis * cosTheta + (side * std::cos(phi) + other * std::sin(phi)) * sinTheta;
}

glm::vec3 StartDirection(const ParticleSettings& settings, ParticleBuffer::RandomSource& random) {
    const float length = glm::length(settings.direction);
    // A zero direction cannot be normalized, so it counts as straight up.
    const glm::vec3 axis = length > 0 ? settings.direction / length : glm::vec3(0, 1, 0);
    const float halfAngle = settings.shape == ParticleShape::Sphere
                                ? glm::pi<float>()
                                : glm::radians(std::clamp(settings.spread, 0.0f, 180.0f));
    return DirectionInCone(axis, halfAngle, random);
}

}  // namespace

float ScaleOf(const glm::mat4& objectToWorld) {
    return glm::length(glm::vec3(objectToWorld[0]));
}

void ParticleBuffer::Reserve(int capacity) {
    _capacity = std::max(0, capacity);
    _particles.reserve(static_cast<std::size_t>(_capacity));
}

int ParticleBuffer::Emit(int count, const ParticleSettings& settings,
                         const glm::mat4& objectToWorld, RandomSource& random) {
    // With a capacity of 100 and 95 alive, a count of 10 emits 5; a negative count emits none.
    const int emitted = std::clamp(count, 0, _capacity - static_cast<int>(_particles.size()));
    const float scale = ScaleOf(objectToWorld);
    const glm::mat3 toWorld(objectToWorld);
    for (int i = 0; i < emitted; ++i) {
        const glm::vec3 direction = StartDirection(settings, random);
        // The distance is drawn evenly along the radius, so particles are denser near the centre.
        const glm::vec3 offset = DirectionInCone(glm::vec3(0, 1, 0), glm::pi<float>(), random) *
                                 Range(random, 0.0f, settings.radius);
        Particle& particle = _particles.emplace_back();
        particle.position = glm::vec3(objectToWorld * glm::vec4(offset, 1.0f));
        // The 3x3 matrix drops the translation but keeps the scale, so speed grows with the
        // object; size passes through no matrix and is multiplied by the scale instead.
        particle.velocity =
            toWorld * direction * Range(random, settings.startSpeed.x, settings.startSpeed.y);
        particle.lifetime = Range(random, settings.lifetime.x, settings.lifetime.y);
        particle.size = Range(random, settings.startSize.x, settings.startSize.y) * scale;
    }
    return emitted;
}

void ParticleBuffer::Step(float deltaTime, float gravity, float drag) {
    // Drag 2 over 0.1 s keeps 0.8 of the velocity. The floor at 0 makes a very long frame stop a
    // particle instead of reversing it.
    const float keep = std::max(0.0f, 1.0f - drag * deltaTime);
    for (Particle& particle : _particles) {
        particle.age += deltaTime;
        particle.velocity.y -= gravity * deltaTime;
        particle.velocity *= keep;
        particle.position += particle.velocity * deltaTime;
    }
    std::erase_if(_particles,
                  [](const Particle& particle) { return particle.age >= particle.lifetime; });
}

}  // namespace Platform
