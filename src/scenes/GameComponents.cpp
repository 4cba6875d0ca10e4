/*
 * Fills one registry with the component types that templates and scenes can refer to. It works
 * from the platform's groups to the engine's, then to those of the game and its services, and ends
 * with types registered one at a time. The calls pass nothing to one another except the registry,
 * so a type missing both here and in the group functions gets no entry from this call.
 */
#include "scenes/GameComponents.h"

#include "assets/AssetComponents.h"
#include "catalogue/GameStartSceneController.h"
#include "catalogue/WorldSelectionCell.h"
#include "catalogue/WorldSelectionController.h"
#include "common/CommonComponents.h"
#include "platform/anim/AnimComponents.h"
#include "platform/audio/AudioComponents.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderComponents.h"
#include "platform/ui/UiComponents.h"
#include "player/PlayerComponents.h"
#include "render/ModelComponents.h"
#include "render/PerformanceManagerComponents.h"
#include "render/RenderGameComponents.h"
#include "scenes/AndroidBackButtonListener.h"
#include "scenes/ButtonWithAnimatedTap.h"
#include "scenes/StandaloneSceneLoader.h"
#include "scenes/TransitionController.h"
#include "scenes/windows/WindowComponents.h"
#include "services/ServiceComponents.h"
#include "session/SessionComponents.h"
#include "terrain/TerrainComponents.h"
#include "ui/CaptureScreenshotComponents.h"
#include "voxel/VoxelComponents.h"

namespace VoxelGame {

void RegisterGameComponents(Platform::ComponentRegistry& registry) {
    Platform::RegisterAnimComponents(registry);
    Platform::RegisterAudioComponents(registry);
    Platform::RegisterPhysicsComponents(registry);
    // Registered directly, which takes the component's own header; a group needs just the header
    // that declares its function.
    registry.Register<Platform::Camera>();
    Platform::RegisterRenderComponents(registry);
    Platform::Ui::RegisterUiComponents(registry);
    VoxelEngine::Utils::RegisterCommonComponents(registry);
    VoxelEngine::RegisterVoxelComponents(registry);
    VoxelEngine::RegisterRenderGameComponents(registry);
    VoxelEngine::RegisterModelComponents(registry);
    VoxelEngine::RegisterPerformanceManagerComponents(registry);
    VoxelEngine::RegisterTerrainComponents(registry);
    VoxelEngine::RegisterPlayerComponents(registry);
    RegisterSessionComponents(registry);
    RegisterCaptureScreenshotComponents(registry);
    ZivGames::AssetBundleSystem::RegisterAssetComponents(registry);
    ZivGames::RegisterServiceComponents(registry);
    ZivGames::RegisterWindowComponents(registry);
    // From here on types are named singly: a new component without a group needs a line of its
    // own, while one that belongs to a group goes into that group's function.
    registry.Register<ZivGames::SceneManagement::SceneLoader>();
    registry.Register<ZivGames::SceneManagement::StandaloneSceneLoader>();
    registry.Register<ZivGames::SceneManagement::TransitionController>();
    registry.Register<ZivGames::ButtonWithAnimatedTap>();
    registry.Register<Ziv::Android::AndroidBackButtonListener>();
    registry.Register<Tarrowind::Scenes::GameStartScene::GameStartSceneController>();
    // Needs no qualifier, since this function stands in VoxelGame like the controller.
    registry.Register<WorldSelectionController>();
    registry.Register<WorldSelectionCell>();
}

}  // namespace VoxelGame
