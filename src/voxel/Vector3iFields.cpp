/*
 * Walks a field visitor through a vector as a record, and through a list as elements that each
 * hold a record with an empty name.
 */
#include "voxel/Vector3iFields.h"

#include "platform/core/FieldVisitor.h"

namespace VoxelEngine {

void VisitVector3i(Platform::FieldVisitor& visitor, std::string_view name, Vector3i& value) {
    if (!visitor.BeginRecord(name)) {
        return;
    }
    visitor.Field("x", value.x);
    visitor.Field("y", value.y);
    visitor.Field("z", value.z);
    visitor.EndRecord();
}

void VisitVector3iList(Platform::FieldVisitor& visitor, std::string_view name,
                       std::vector<Vector3i>& list) {
    std::size_t count = list.size();
    if (!visitor.BeginList(name, count)) {
        return;
    }
    // The list takes the size that count holds after BeginList, so each element exists before it
    // is visited by reference.
    list.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        visitor.BeginElement(i);
        VisitVector3i(visitor, {}, list[i]);
        visitor.EndElement();
    }
    visitor.EndList();
}

}  // namespace VoxelEngine
