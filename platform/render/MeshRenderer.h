#pragma once

#include <memory>
#include <span>
#include <vector>

#include "platform/core/Component.h"
#include "platform/render/MaterialDescription.h"
#include "platform/render/Mesh.h"

namespace Platform {

class Material;

// Draws its mesh with its own material; the render backends read both from here.
class MeshRenderer : public Component {
public:
    ~MeshRenderer() override;

    // The renderers that are enabled on active objects, of every engine; the order changes as
    // renderers come and go. Main thread only.
    static std::span<MeshRenderer* const> Enabled();

    Mesh& GetMesh() { return _mesh; }
    const Mesh& GetMesh() const { return _mesh; }
    // A mesh another component keeps, such as a chunk's, drawn in place of its own; null goes
    // back to its own.
    void SetSharedMesh(std::shared_ptr<const Mesh> mesh) { _sharedMesh = std::move(mesh); }
    // What the backends draw: the shared mesh when there is one.
    const Mesh& DrawnMesh() const { return _sharedMesh != nullptr ? *_sharedMesh : _mesh; }
    // One material per submesh, in place of its own material (a null one skips its submesh);
    // an empty list goes back to its own.
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
        _sharedMaterials = std::move(materials);
    }
    // What the backends draw with, by submesh.
    std::span<const std::shared_ptr<Material>> DrawnMaterials();
    // This renderer's own material, made from the "_material" description on first use and
    // never shared with another renderer, so that its values can differ per instance.
    const std::shared_ptr<Material>& GetMaterial();

    void VisitFields(FieldVisitor& visitor) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Unlist();

    // What the backends read every frame first, near the component's own fields.
    std::shared_ptr<const Mesh> _sharedMesh;
    std::vector<std::shared_ptr<Material>> _sharedMaterials;
    std::shared_ptr<Material> _material;
    int _enabledIndex = -1;  // place in Enabled(), -1 when not there
    MaterialDescription _description;
    Mesh _mesh;
};

}  // namespace Platform
