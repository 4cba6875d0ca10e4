#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <random>
#include <span>
#include <vector>

namespace Platform {

struct ParticleSettings;

// One live particle, in world space so that it stays where it was emitted when its effect moves.
struct Particle {
    glm::vec3 position{0.0f};
    glm::vec3 velocity{0.0f};
    float age = 0;       // seconds
    float lifetime = 1;  // seconds
    float size = 0;      // world units
};

// The live particles of one effect, at most a fixed capacity: emitting and stepping allocate
// nothing once the capacity is reserved.
class ParticleBuffer {
public:
    using RandomSource = std::minstd_rand;

    void Reserve(int capacity);
    int Capacity() const { return _capacity; }

    // Emits `count` particles from the object whose matrix is given, fewer when the buffer is
    // full; returns how many.
    int Emit(int count, const ParticleSettings& settings, const glm::mat4& objectToWorld,
             RandomSource& random);
    // Ages and moves every particle and removes those past their lifetime. Gravity and drag
    // are in world units.
    void Step(float deltaTime, float gravity, float drag);
    void Clear() { _particles.clear(); }

    std::span<const Particle> Alive() const { return _particles; }

private:
    std::vector<Particle> _particles;
    int _capacity = 0;
};

// How much the matrix scales lengths, from its first axis.
float ScaleOf(const glm::mat4& objectToWorld);

}  // namespace Platform
