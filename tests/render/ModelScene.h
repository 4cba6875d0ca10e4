#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "common/CommonComponents.h"
#include "common/DynamicObjectPool.h"
#include "platform/anim/AnimComponents.h"
#include "platform/anim/AnimationClip.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Template.h"
#include "platform/render/RenderComponents.h"
#include "render/ModelComponents.h"
#include "voxel/Block.h"
#include "voxel/BlockBase.h"
#include "voxel/BlockRecords.h"
#include "voxel/BlockTypes.h"
#include "voxel/World.h"

namespace VoxelEngine::Testing {

// A world of 2 x 2 x 2 chunks of Air at the darkest light, with a catalogue whose records name
// the model templates added by the test, and a running object pool. Every model component,
// the clip player and the mesh renderer are registered.
class ModelScene {
public:
    static constexpr float Frame = 0.02f;

    ModelScene() {
        auto bytes = world.WorldInBytes();
        for (std::size_t i = 0; i < bytes.size(); i += 2) {
            bytes[i] = static_cast<std::uint8_t>(BlockType::Air);
            bytes[i + 1] = static_cast<std::uint8_t>(Block::MinLight);
        }
        RegisterModelComponents(engine.Registry());
        Platform::RegisterAnimComponents(engine.Registry());
        Platform::RegisterRenderComponents(engine.Registry());
        Utils::RegisterCommonComponents(engine.Registry());
        world.SetWorldTransform(&engine.CreateObject("World").GetTransform());
        pool = &engine.CreateObject("Pools").AddComponent<Utils::DynamicObjectPool>();
        engine.RunFrames(2, Frame);  // the pool starts, then builds its (empty) list
    }

    void AddTemplate(const std::string& name, nlohmann::json root) {
        engine.Assets().Add(std::make_shared<Platform::Template>(name, std::move(root)));
    }
    void AddClip(const std::string& name, const std::string& json) {
        engine.Assets().Add(Platform::AnimationClip::Parse(name, json));
    }

    // Builds the catalogue from records given as fields by type; templates resolve by name.
    void Catalogue(const std::vector<std::pair<BlockType, nlohmann::json>>& records) {
        std::vector<std::pair<BlockType, std::shared_ptr<BlockBase>>> items;
        for (const auto& [type, fields] : records) {
            items.emplace_back(
                type, MakeBlockBase(std::string(BlockTypeName(type)), fields, engine.Assets()));
        }
        catalogue = &engine.CreateObject("Catalogue").AddComponent<BlockTypes>();
        catalogue->CreateBlockBaseList(*MakeList(std::move(items)));
    }

    Block& Place(const Vector3i& at, BlockType type) {
        Block& block = world(at);
        block.SetType(type);
        return block;
    }

    // The catalogue logs that no world data names a block list.
    Platform::LogCapture log;
    Platform::Engine engine;
    World world{"models", "", 2, 2, 2};
    Utils::DynamicObjectPool* pool = nullptr;
    BlockTypes* catalogue = nullptr;
};

}  // namespace VoxelEngine::Testing
