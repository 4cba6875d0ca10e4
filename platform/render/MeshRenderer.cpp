#include "platform/render/MeshRenderer.h"

#include "platform/core/FieldVisitor.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Material.h"

namespace Platform {

const std::shared_ptr<Material>& MeshRenderer::GetMaterial() {
    if (_material == nullptr) {
        _material = _description.Create(Object().Name() + " (Instance)");
    }
    return _material;
}

void MeshRenderer::VisitFields(FieldVisitor& visitor) {
    visitor.Field("_material", _description);
}

}  // namespace Platform
