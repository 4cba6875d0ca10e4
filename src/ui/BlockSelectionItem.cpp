/*
 * Exchanges one block bar item with a field visitor, passing the type as text that is parsed back
 * after the visit.
 */
#include "ui/BlockSelectionItem.h"

#include "platform/core/FieldVisitor.h"

namespace VoxelGame {

void BlockSelectionItem::VisitFields(Platform::FieldVisitor& visitor) {
    std::string typeName(VoxelEngine::BlockTypeName(_type));
    visitor.Field("_type", typeName);
    _type = VoxelEngine::ParseBlockType(typeName).value_or(VoxelEngine::BlockType::Unknown);
    visitor.Field("_icon", _icon);
}

}  // namespace VoxelGame
