#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <glm/vec3.hpp>
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "voxel/BlockRules.h"
#include "voxel/BlockType.h"
#include "voxel/Vector3i.h"

namespace Platform {
class Transform;
}

namespace VoxelEngine {

class BlockBase;
class BlockBaseList;
class WorldData;

// The block catalogue of a world scene: one record per type, taken from the selected world's
// block list when the component is created. Main thread only.
class BlockTypes : public Platform::Component {
public:
    using BlockGroup = VoxelEngine::BlockGroup;
    // Supplies the world data chosen for the session; null when none is chosen.
    using WorldDataSource = std::function<std::shared_ptr<const WorldData>()>;

    static constexpr std::uint8_t FirstHalfBlock = BlockRules::FirstHalfBlock;
    static constexpr std::uint8_t LastHalfBlock = BlockRules::LastHalfBlock;
    static constexpr std::uint8_t FirstModelBlock = BlockRules::FirstModelBlock;
    static constexpr std::uint8_t FirstSpecialBlock = BlockRules::FirstSpecialBlock;

    // The live catalogue, or null.
    static BlockTypes* Instance() { return _instance; }

    // Where the catalogue and the block particles find the selected world's data. The world
    // session installs it; without one there is no world data.
    static void SetWorldDataSource(WorldDataSource source);
    static std::shared_ptr<const WorldData> SelectedWorldData();

    // Builds the catalogue from the selected world's block list; logs
    // "[BlockTypes] blockBaseList unavailable" and stays empty when there is none.
    void ResolveBlockBaseList();
    // Stores each item's record under its type, in list order, and computes its Bounds.
    void CreateBlockBaseList(const BlockBaseList& list);

    // The record of the type, or null when the list had none. Air, Unknown and numbers that
    // name no type give the Air record. A fixed table: no search.
    BlockBase* GetBlockType(std::uint8_t type) const { return _lookup[type]; }
    BlockBase* GetBlockType(BlockType type) const {
        return GetBlockType(static_cast<std::uint8_t>(type));
    }

    static constexpr bool IsAsteriskTranslucentBlock(BlockType type) {
        return BlockRules::IsAsteriskTranslucentBlock(type);
    }
    static constexpr bool IsLightBlock(BlockType type) { return BlockRules::IsLightBlock(type); }
    static constexpr bool IsHalfBlock(BlockType type) { return BlockRules::IsHalfBlock(type); }
    static constexpr bool Is3DModelOnly(BlockType type) { return BlockRules::Is3DModelOnly(type); }
    static constexpr bool IsBottomPart(BlockType type) { return BlockRules::IsBottomPart(type); }
    static constexpr bool IsTopPart(BlockType type) { return BlockRules::IsTopPart(type); }
    static constexpr BlockGroup BlockGroupForType(BlockType type) {
        return BlockRules::BlockGroupForType(type);
    }
    static constexpr BlockType GetHalfCounterPart(BlockType halfType) {
        return BlockRules::GetHalfCounterPart(halfType);
    }
    static constexpr BlockType GetHalfPartByVolume(BlockType halfType, BlockVolume volume) {
        return BlockRules::GetHalfPartByVolume(halfType, volume);
    }
    // `existing` is the half already in the cell, `placed` the new type.
    static constexpr BlockType GetMixedBlock(BlockType existing, BlockType placed) {
        return BlockRules::GetMixedBlock(existing, placed);
    }

    // The variant of a furniture type that faces a player with this transform, for the block
    // at selectedBlock: on the X axis when the player looks more along x than z (East when the
    // player stands at a greater x than the block's corner), else on the Z axis (North when at
    // a smaller z). Types outside 111..148 come back unchanged.
    static BlockType GetModelDirection(BlockType type, const Vector3i& selectedBlock,
                                       const Platform::Transform& player);
    static BlockType GetModelDirection(BlockType type, const Vector3i& selectedBlock,
                                       const glm::vec3& playerPosition,
                                       const glm::vec3& playerForward);

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    static constexpr std::size_t ValueCount = 256;

    void BuildLookup();

    static inline BlockTypes* _instance = nullptr;
    static inline WorldDataSource _worldDataSource;

    // Indexed by type value; slots of numbers that name no type stay empty.
    std::array<std::shared_ptr<BlockBase>, ValueCount> _records;
    // What GetBlockType answers for each byte: its own record, or Air's.
    std::array<BlockBase*, ValueCount> _lookup{};
    // Records of items whose type is no enumeration value: never looked up.
    std::vector<std::shared_ptr<BlockBase>> _heldApart;
};

}  // namespace VoxelEngine
