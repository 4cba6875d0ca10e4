#pragma once

#include <glm/vec3.hpp>

namespace Platform {
class Template;
}

namespace VoxelEngine {

// The local position of the particle spawn point named by the "_particleSpawnPoint" field of a
// component on the model template's root object, read from the template data without making an
// instance; (0, 0, 0) when the template names none.
glm::vec3 TemplateParticleSpawnPoint(const Platform::Template& model);

}  // namespace VoxelEngine
