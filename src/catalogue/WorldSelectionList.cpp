#include "catalogue/WorldSelectionList.h"

#include "platform/core/FieldVisitor.h"

namespace VoxelGame {

void WorldSelectionList::VisitFields(Platform::FieldVisitor& visitor) {
    visitor.Field("AnalyticsName", _analyticsName);
    visitor.Field("_configs", _configs);
    visitor.Field("_iconTexture", _iconTexture);
}

}  // namespace VoxelGame
