#pragma once

#include <glm/vec3.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/IMessageSubscriber.h"
#include "common/Messages.h"
#include "platform/core/ActionList.h"
#include "session/BaseWorldController.h"
#include "session/IBlockListener.h"
#include "session/INPCListener.h"

namespace VoxelEngine {
class FlyButtonHandler;
class IAnalyticsController;
class IPlaySettings;
class JumpButtonHandler;
class PerformanceManager;
}  // namespace VoxelEngine

namespace VoxelGame {

class ICharacterSkills;
class LoadingScreenController;
class ParticleFactory;

// The world session of the game: after the world is built it adds the ambient particles and
// the characters, fades the loading screen out and hands the world to the player; it forces
// the play quality, keeps the player from falling while the world is built, respawns the player
// who falls out of the world and reports the visit to analytics.
class VoxelWorldController
    : public VoxelEngine::BaseWorldController,
      public VoxelEngine::IBlockListener,
      public INPCListener,
      public Platform::IActionReceiver,
      public Ziv::Broadcaster::IMessageSubscriber<Ziv::Broadcaster::ToolChangedMessage> {
public:
    static constexpr float FadeoutTime = 0.5f;
    // Of the loading bar, for the mesh build when characters follow it.
    static constexpr float MeshProgressWithNpcs = 0.75f;
    static constexpr int PlayTargetFrameRate = 60;

    VoxelWorldController();
    ~VoxelWorldController() override;

    // The loading screen has faded out and the world is the player's.
    bool FinishedWorldLoad() const { return _finishedWorldLoad; }

    // Puts the player at the world's spawn position and orientation.
    void RespawnPlayer();
    // The jump and fly buttons: stop or start the fly timer and switch the panels.
    void JumpEnable();
    void FlyEnable();

    void OnBlockCreated(VoxelEngine::BlockType type) override;
    void OnBlockRemoved(VoxelEngine::BlockType type) override;
    void OnBlockChanged(VoxelEngine::BlockType type) override;
    void OnMultipleBlocksRemoved(const std::map<VoxelEngine::BlockType, int>& counts) override;
    void OnNpcInteraction(const std::string& npc) override;
    void OnMessageReceived(const Ziv::Broadcaster::ToolChangedMessage& message) override;
    // "JumpEnable" and "FlyEnable", for the buttons.
    bool RunAction(std::string_view action) override;

    // The first of the scene's supported languages that is the code's language, else English.
    std::string FilterSupportedLanguage(std::string_view languageCode) override;
    void LogPlayed() override;
    void RestartAnalytics() override;

    void VisitFields(Platform::FieldVisitor& visitor) override;

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;
    void OnCreateWorldMeshProgress(float progress) override;
    void OnSaveFileNotice(const VoxelEngine::SaveFileNotice& notice) override;
    void StartGame() override;

private:
    Platform::Task StartSession();
    Platform::Task BuildWorld();
    Platform::Task CreateWorld();
    Platform::Task FreezePlayer();
    glm::vec3 RoomAbove(const glm::vec3& position);
    Platform::Task CreateParticles();
    Platform::Task CreateNpcs();

    void ApplyPlayQuality();
    void RestorePlayQuality();
    void CreateAnalyticsController();
    void FinishWorldLoad();
    bool HasNPCs() const;
    bool HasWorldParticles() const;
    ToolData::Tools CurrentTool() const;
    ICharacterSkills* Skills() const;
    VoxelEngine::IPlaySettings* PlaySettings() const;

    Platform::Handle<Platform::SceneObject> _character;
    Platform::Handle<LoadingScreenController> _loadingScreen;
    // Language codes ("en", "pt").
    std::vector<std::string> _supportedLanguages;
    Platform::Handle<VoxelEngine::PerformanceManager> _performanceManager;
    Platform::Handle<VoxelEngine::JumpButtonHandler> _jumpMode;
    Platform::Handle<VoxelEngine::FlyButtonHandler> _flyMode;
    Platform::Handle<Platform::SceneObject> _npcFactory;
    Platform::Handle<ParticleFactory> _particlesFactory;
    bool _previousMultiTouchEnabled = false;
    int _previousTargetFrameRate = 60;
    int _previousAntialiasing = 8;
    bool _finishedWorldLoad = false;
    std::unique_ptr<VoxelEngine::IAnalyticsController> _analyticsController;
    std::optional<int> _respawnCallback;
};

}  // namespace VoxelGame
