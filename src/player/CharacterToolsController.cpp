/*
 * Makes the tools from their templates, switches between them and lights the one in hand.
 * SetupTools has to run first: it stores the callback and fills the tool instances, which
 * EnableTool then looks up by type to set _currentTool. The smoothed light is kept here rather
 * than in a tool, so after a switch it goes on from the same value.
 */
#include "player/CharacterToolsController.h"

#include <algorithm>
#include <glm/common.hpp>

#include "platform/core/Engine.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/Log.h"
#include "platform/core/Template.h"
#include "voxel/Block.h"

namespace VoxelGame::Character {

void CharacterToolsController::ToolData::VisitFields(Platform::FieldVisitor& visitor) {
    visitor.Field("_toolType", _toolType);
    visitor.Field("_characterTool", _characterTool);
}

void CharacterToolsController::SetupTools(ToolSelected onToolSelected,
                                          CharacterSoundController* soundController) {
    _onToolSelected = std::move(onToolSelected);
    for (ToolData& tool : _tools) {
        CreateInstance(tool, soundController);
    }
    EnableTool(_defautType);
    if (CharacterTool* current = CurrentTool()) {
        current->UpdateLight(1.0f);
    }
}

void CharacterToolsController::CreateInstance(ToolData& tool,
                                              CharacterSoundController* soundController) {
    const std::shared_ptr<Platform::Template>& source = tool.CharacterToolTemplate();
    if (source == nullptr) {
        Platform::Log::Warning("[CharacterToolsController] No template for tool {}",
                               static_cast<int>(tool.ToolType()));
        return;
    }
    Platform::SceneObject& instance =
        Platform::Engine::Current().Instantiate(*source, _anchor.Get());
    // Set up while inactive, so that EnableTool alone decides which tool shows.
    instance.SetActive(false);
    tool.ToolInstance = instance.GetComponent<CharacterTool>();
    if (CharacterTool* created = tool.ToolInstance.Get()) {
        created->Setup(soundController);
    }
}

void CharacterToolsController::EnableTool(Tools type) {
    if (CharacterTool* current = CurrentTool()) {
        // Switched off before the search, so choosing the tool already in hand turns it off and on
        // again.
        current->Object().SetActive(false);
    }
    const auto found = std::find_if(_tools.begin(), _tools.end(), [type](const ToolData& tool) {
        return tool.ToolType() == type;
    });
    // A tool with no template, or whose template holds no CharacterTool, has an empty instance and
    // counts as not found.
    if (found != _tools.end() && found->ToolInstance) {
        _currentTool = found->ToolInstance;
        _currentTool->Object().SetActive(true);
    }
    if (_onToolSelected) {
        _onToolSelected(type);
    }
}

void CharacterToolsController::UpdateLight(const VoxelEngine::Block& standingOverBlock,
                                           float frameTime) {
    _targetLight = static_cast<float>(standingOverBlock.Light()) / VoxelEngine::Block::MaxLight;
    const float factor = std::clamp(frameTime * LightFollowRate, 0.0f, 1.0f);
    // A frame of 0.02 s gives a factor of 0.1, so a light of 1.0 with a target of 0.5 becomes
    // 0.95. From 0.2 s on, the clamp holds the factor at 1 and the light lands on the target
    // without overshooting.
    _currentLight = glm::mix(_currentLight, _targetLight, factor);
    if (CharacterTool* current = CurrentTool()) {
        current->UpdateLight(_currentLight);
    }
}

void CharacterToolsController::VisitFields(Platform::FieldVisitor& visitor) {
    visitor.Field("_tools", _tools);
    visitor.Field("_anchor", _anchor);
    visitor.Field("_defautType", _defautType);
}

}  // namespace VoxelGame::Character
