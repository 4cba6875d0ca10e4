#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Handle.h"
#include "player/CharacterTool.h"
#include "player/ToolData.h"

namespace Platform {
class FieldVisitor;
class Template;
class Transform;
}  // namespace Platform

namespace VoxelEngine {
class Block;
}

namespace VoxelGame::Character {

class CharacterSoundController;

// The player's tools, one instance of each hanging under the anchor in front of the camera, of
// which exactly one is active; and the tool light, which follows the light of the ground under
// the player. A record of the player's skills.
class CharacterToolsController {
public:
    class ToolData : public VoxelGame::ToolData {
    public:
        Tools ToolType() const { return _toolType; }
        const std::shared_ptr<Platform::Template>& CharacterToolTemplate() const {
            return _characterTool;
        }
        // Made by SetupTools.
        Platform::Handle<CharacterTool> ToolInstance;

        void VisitFields(Platform::FieldVisitor& visitor);

    private:
        Tools _toolType = Tools::None;
        std::shared_ptr<Platform::Template> _characterTool;
    };
    using Tools = ToolData::Tools;
    using ToolSelected = std::function<void(Tools)>;

    // Share of the light gap closed per second of frame time.
    static constexpr float LightFollowRate = 5.0f;

    // Makes the tool instances under the anchor, inactive, then enables the default tool at
    // full light. Once, when the skills start.
    void SetupTools(ToolSelected onToolSelected, CharacterSoundController* soundController);
    // The first tool of the type becomes current and active; with none of the type the previous
    // one stays current, inactive. Tells the callback either way.
    void EnableTool(Tools type);
    // Moves the light towards the block's, by frameTime x LightFollowRate of the gap.
    void UpdateLight(const VoxelEngine::Block& standingOverBlock, float frameTime);

    // Null before SetupTools.
    CharacterTool* CurrentTool() const { return _currentTool.Get(); }
    float CurrentLight() const { return _currentLight; }
    const std::vector<ToolData>& ToolList() const { return _tools; }

    void VisitFields(Platform::FieldVisitor& visitor);

private:
    void CreateInstance(ToolData& tool, CharacterSoundController* soundController);

    std::vector<ToolData> _tools;
    Platform::Handle<Platform::Transform> _anchor;
    Tools _defautType = Tools::None;
    float _targetLight = 1.0f;
    float _currentLight = 1.0f;
    Platform::Handle<CharacterTool> _currentTool;
    ToolSelected _onToolSelected;
};

}  // namespace VoxelGame::Character
