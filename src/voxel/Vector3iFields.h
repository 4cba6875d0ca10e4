#pragma once

#include <string_view>
#include <vector>

#include "voxel/Vector3i.h"

namespace Platform {
class FieldVisitor;
}

namespace VoxelEngine {

// Visits a Vector3i as a record of three integers {"x", "y", "z"}; an absent component keeps
// its value.
void VisitVector3i(Platform::FieldVisitor& visitor, std::string_view name, Vector3i& value);

// A list of such records.
void VisitVector3iList(Platform::FieldVisitor& visitor, std::string_view name,
                       std::vector<Vector3i>& list);

}  // namespace VoxelEngine
