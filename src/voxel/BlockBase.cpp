#include "voxel/BlockBase.h"

#include <algorithm>

#include "platform/core/FieldVisitor.h"
#include "platform/core/Template.h"
#include "voxel/Vector3iFields.h"

namespace VoxelEngine {

Bounds BlockBase::CalculateBounds() const {
    if (_modelFill.empty()) {
        return VoxelEngine::Bounds::FromCenterAndSize(glm::vec3(0.5f), glm::vec3(1.0f));
    }
    Vector3i low = _modelFill.front();
    Vector3i high = low;
    for (const Vector3i& offset : _modelFill) {
        low = {std::min(low.x, offset.x), std::min(low.y, offset.y), std::min(low.z, offset.z)};
        high = {std::max(high.x, offset.x), std::max(high.y, offset.y), std::max(high.z, offset.z)};
    }
    const glm::vec3 center = (static_cast<glm::vec3>(low) + static_cast<glm::vec3>(high)) * 0.5f;
    return VoxelEngine::Bounds::FromCenterAndSize(
        center, static_cast<glm::vec3>(high - low) + glm::vec3(1.0f));
}

void BlockBase::VisitFields(Platform::FieldVisitor& visitor) {
    visitor.Field("_textureBottomUV", _textureBottomUV);
    visitor.Field("_textureTopUV", _textureTopUV);
    visitor.Field("_textureSideUV", _textureSideUV);
    visitor.Field("_textureUV", _textureUV);
    visitor.Field("_createParticle", _createParticle);
    visitor.Field("_destroyParticle", _destroyParticle);
    visitor.Field("_destroyParticleFrame", _destroyParticleFrame);
    visitor.Field("_model", _model);
    VisitVector3iList(visitor, "_modelFill", _modelFill);
    VisitVector3iList(visitor, "_modelPlacements", _modelPlacements);
    visitor.Field("_cannotAttachBlocks", _cannotAttachBlocks);
}

}  // namespace VoxelEngine
