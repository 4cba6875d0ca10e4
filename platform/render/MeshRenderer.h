#pragma once

#include <memory>

#include "platform/core/Component.h"
#include "platform/render/MaterialDescription.h"
#include "platform/render/Mesh.h"

namespace Platform {

class Material;

// Draws its mesh with its own material. Nothing is drawn yet: the render backends will read
// the mesh and the material from here.
class MeshRenderer : public Component {
public:
    Mesh& GetMesh() { return _mesh; }
    const Mesh& GetMesh() const { return _mesh; }
    // This renderer's own material, made from the "_material" description on first use and
    // never shared with another renderer, so that its values can differ per instance.
    const std::shared_ptr<Material>& GetMaterial();

    void VisitFields(FieldVisitor& visitor) override;

private:
    MaterialDescription _description;
    Mesh _mesh;
    std::shared_ptr<Material> _material;
};

}  // namespace Platform
