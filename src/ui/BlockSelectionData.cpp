/*
 * Lets a field visitor read or fill the block bar's items.
 */
#include "ui/BlockSelectionData.h"

#include "platform/core/FieldVisitor.h"

namespace VoxelGame {

void BlockSelectionData::VisitFields(Platform::FieldVisitor& visitor) {
    visitor.Field("_listOfItems", _listOfItems);
}

}  // namespace VoxelGame
