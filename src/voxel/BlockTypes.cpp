/*
 * Fills the block catalogue from the selected world's list and picks which way a placed model
 * faces. On creation the component publishes itself as the instance, fetches the list through the
 * installed source, stores the records and then derives the pointer table that GetBlockType reads.
 * The source must therefore be installed before the component is created.
 */
#include "voxel/BlockTypes.h"

#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "voxel/BlockBase.h"
#include "voxel/BlockBaseList.h"
#include "voxel/WorldData.h"

namespace VoxelEngine {
namespace {

constexpr std::uint8_t Value(BlockType type) {
    return static_cast<std::uint8_t>(type);
}

// Door, medieval door, window, table, chair, bed, then the vases, then metal door and medieval
// window: each four-variant family in the order XEast, XWest, ZNorth, ZSouth.
constexpr int FamilySize = 4;
constexpr int XEast = 0;
constexpr int XWest = 1;
constexpr int ZNorth = 2;
constexpr int ZSouth = 3;

bool IsVase(std::uint8_t value) {
    return value >= Value(BlockType::Vase1X) && value <= Value(BlockType::Vase3Z);
}

// Rounds down to the first variant of the family: 116 gives 111 + 5 / 4 * 4 = 115. The six vases
// break the steps of four, so later families count from 141: 147 gives 145.
std::uint8_t FamilyStart(std::uint8_t value) {
    const std::uint8_t first = value < Value(BlockType::Vase1X) ? Value(BlockType::DoorXEast)
                                                                : Value(BlockType::MetalDoorXEast);
    return first + (value - first) / FamilySize * FamilySize;
}

}  // namespace

void BlockTypes::SetWorldDataSource(WorldDataSource source) {
    _worldDataSource = std::move(source);
}

// Asks the source on each call and caches nothing.
std::shared_ptr<const WorldData> BlockTypes::SelectedWorldData() {
    return _worldDataSource ? _worldDataSource() : nullptr;
}

void BlockTypes::OnCreate() {
    _instance = this;
    ResolveBlockBaseList();
}

void BlockTypes::OnDestroy() {
    // A newer catalogue may already have taken over the instance; it must stay registered.
    if (_instance == this) {
        _instance = nullptr;
    }
}

void BlockTypes::ResolveBlockBaseList() {
    const std::shared_ptr<const WorldData> data = SelectedWorldData();
    // The shared pointers keep the list alive while its records are copied.
    const std::shared_ptr<BlockBaseList> list = data ? data->BlockBaseList() : nullptr;
    if (list == nullptr) {
        Platform::Log::Error("[BlockTypes] blockBaseList unavailable");
        return;
    }
    CreateBlockBaseList(*list);
}

void BlockTypes::CreateBlockBaseList(const BlockBaseList& list) {
    for (const BlockBaseListItem& item : list.List()) {
        const std::uint8_t value = Value(item.Type());
        if (IsAssigned(value)) {
            // For a repeated type the last item wins.
            _records[value] = item.BlockBase();
        } else {
            _heldApart.push_back(item.BlockBase());
        }
        if (item.BlockBase() != nullptr) {
            item.BlockBase()->SetBounds(item.BlockBase()->CalculateBounds());
        }
    }
    // Must follow the loop: the table holds raw pointers into _records.
    BuildLookup();
}

void BlockTypes::BuildLookup() {
    BlockBase* air = _records[Value(BlockType::Air)].get();
    for (std::size_t value = 0; value < ValueCount; ++value) {
        const auto byte = static_cast<std::uint8_t>(value);
        // An assigned type without a record answers null, not Air; without an Air record the
        // fallback is null too.
        const bool ownRecord = IsAssigned(byte) && byte != Value(BlockType::Unknown);
        _lookup[value] = ownRecord ? _records[value].get() : air;
    }
}

BlockType BlockTypes::GetModelDirection(BlockType type, const Vector3i& selectedBlock,
                                        const Platform::Transform& player) {
    return GetModelDirection(type, selectedBlock, player.Position(), player.Forward());
}

BlockType BlockTypes::GetModelDirection(BlockType type, const Vector3i& selectedBlock,
                                        const glm::vec3& playerPosition,
                                        const glm::vec3& playerForward) {
    const std::uint8_t value = Value(type);
    if (value < Value(BlockType::DoorXEast) || value > Value(BlockType::MedievalWindowZSouth)) {
        return type;
    }
    // Normalising the forward vector would not change this comparison.
    const bool alongX = std::abs(playerForward.x) >= std::abs(playerForward.z);
    if (IsVase(value)) {
        // Vases come in X, Z pairs: 138 gives 138 - 3 % 2 = 137, the X variant.
        const int pairStart = value - (value - Value(BlockType::Vase1X)) % 2;
        return static_cast<BlockType>(alongX ? pairStart : pairStart + 1);
    }
    int variant = 0;
    if (alongX) {
        // A player exactly level with the block's coordinate gets West here, or South below.
        variant = playerPosition.x > static_cast<float>(selectedBlock.x) ? XEast : XWest;
    } else {
        variant = playerPosition.z < static_cast<float>(selectedBlock.z) ? ZNorth : ZSouth;
    }
    return static_cast<BlockType>(FamilyStart(value) + variant);
}

}  // namespace VoxelEngine
