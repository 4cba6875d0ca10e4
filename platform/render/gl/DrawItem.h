#pragma once

#include <glm/mat4x4.hpp>
#include <memory>
#include <span>

namespace Platform {

class Material;
class Mesh;

// One mesh to draw: its materials by submesh (a null material or a missing one skips the
// submesh) and where it stands. The mesh and the materials must outlive the frame.
struct DrawItem {
    const Mesh* Geometry = nullptr;
    std::span<const std::shared_ptr<Material>> Materials;
    glm::mat4 ObjectToWorld{1.0f};
    int Layer = 0;
};

}  // namespace Platform
