/*
 * Keeps the list of enabled renderers and picks the materials each one is drawn with. A renderer
 * remembers its index in the list while enabled, which lets it leave without a search.
 */
#include "platform/render/MeshRenderer.h"

#include <vector>

#include "platform/core/FieldVisitor.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Material.h"

namespace Platform {
namespace {

std::vector<MeshRenderer*>& EnabledRenderers() {
    static std::vector<MeshRenderer*> renderers;
    return renderers;
}

}  // namespace

// The list holds raw pointers, so a renderer destroyed while listed must leave it. After OnDisable
// the index is -1 and this does nothing.
MeshRenderer::~MeshRenderer() {
    Unlist();
}

std::span<MeshRenderer* const> MeshRenderer::Enabled() {
    return EnabledRenderers();
}

const std::shared_ptr<Material>& MeshRenderer::GetMaterial() {
    if (_material == nullptr) {
        _material = _description.Create(Object().Name() + " (Instance)");
    }
    return _material;
}

std::span<const std::shared_ptr<Material>> MeshRenderer::DrawnMaterials() {
    if (!_sharedMaterials.empty()) {
        return _sharedMaterials;
    }
    // The span points at the _material member itself, so it has one entry however many submeshes
    // the mesh has.
    return std::span(&GetMaterial(), 1);
}

void MeshRenderer::VisitFields(FieldVisitor& visitor) {
    visitor.Field("_material", _description);
}

void MeshRenderer::OnEnable() {
    _enabledIndex = static_cast<int>(EnabledRenderers().size());
    EnabledRenderers().push_back(this);
}

void MeshRenderer::OnDisable() {
    Unlist();
}

// Swaps the last renderer into this one's place, so that leaving costs the same for thousands.
void MeshRenderer::Unlist() {
    if (_enabledIndex < 0) {
        return;
    }
    std::vector<MeshRenderer*>& renderers = EnabledRenderers();
    MeshRenderer* last = renderers.back();
    // With A, B, C listed, removing A gives C, B. If this renderer is the last, both assignments
    // change nothing, and its index becomes -1 only afterwards.
    renderers[_enabledIndex] = last;
    last->_enabledIndex = _enabledIndex;
    renderers.pop_back();
    _enabledIndex = -1;
}

}  // namespace Platform
