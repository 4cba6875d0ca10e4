/*
 * Binds the template list to the key "_npcs", under which the data must hold it.
 */
#include "voxel/NPCsData.h"

#include "platform/core/FieldVisitor.h"
#include "platform/core/Template.h"

namespace VoxelEngine {

void NPCsData::VisitFields(Platform::FieldVisitor& visitor) {
    visitor.Field("_npcs", _npcs);
}

}  // namespace VoxelEngine
