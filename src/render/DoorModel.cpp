/*
 * Adds the door's two positions and its rotation to the fields that the base class shows the
 * visitor.
 */
#include "render/DoorModel.h"

#include "platform/core/FieldVisitor.h"

namespace VoxelEngine {

void DoorModel::VisitFields(Platform::FieldVisitor& visitor) {
    Custom3DModel::VisitFields(visitor);
    visitor.Field("_defaultPosition", _defaultPosition);
    visitor.Field("_rotatedPosition", _rotatedPosition);
    visitor.Field("_rotation", _rotation);
}

}  // namespace VoxelEngine
