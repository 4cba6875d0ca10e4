/*
 * Gives props empty default hooks and maps a prop type to its name, empty for unlisted values.
 */
#include "terrain/VoxelProp.h"

namespace VoxelEngine {

void VoxelProp::TryAdd(int /*wx*/, int /*wy*/, int /*wz*/) {}

void VoxelProp::Draw(World& /*world*/) {}

std::string_view PropTypeName(VoxelProp::PropType type) {
    switch (type) {
        case VoxelProp::PropType::Tree:
            return "Tree";
    }
    return {};
}

}  // namespace VoxelEngine
