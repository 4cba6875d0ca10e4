#pragma once

#include <string>

#include "voxel/BlockType.h"

namespace Platform {
class FieldVisitor;
}

namespace VoxelGame {

// One cell of the block bar: the type a tap selects and the picture the cell shows.
class BlockSelectionItem {
public:
    BlockSelectionItem() = default;
    BlockSelectionItem(VoxelEngine::BlockType type, std::string icon)
        : _type(type), _icon(std::move(icon)) {}

    VoxelEngine::BlockType Type() const { return _type; }
    // Name of a texture asset.
    const std::string& Icon() const { return _icon; }

    // "_type" is the block type's name; a name that names no type reads as Unknown, which the
    // block bar skips.
    void VisitFields(Platform::FieldVisitor& visitor);

private:
    VoxelEngine::BlockType _type = VoxelEngine::BlockType::Unknown;
    std::string _icon;
};

}  // namespace VoxelGame
