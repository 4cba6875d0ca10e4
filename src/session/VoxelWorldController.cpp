/*
 * Runs one visit to a world, from scene creation to teardown. OnCreate applies the play settings
 * and hooks up the player, language and tool messages; OnStart then launches a chain of tasks that
 * loads the world, builds its mesh, adds particles and characters, and fades the loading screen.
 * Block, character and tool events are passed on to the analytics controller, which may be null.
 * OnDestroy undoes the registrations, because other objects hold references to this one.
 */
#include "session/VoxelWorldController.h"

#include <cmath>

#include "common/MessageBroadcaster.h"
#include "platform/core/Engine.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/Transform.h"
#include "platform/physics/CharacterController.h"
#include "platform/render/ShaderGlobals.h"
#include "player/FirstPersonController.h"
#include "player/FlyButtonHandler.h"
#include "player/JumpButtonHandler.h"
#include "render/ChunkRenderer.h"
#include "render/PerformanceManager.h"
#include "session/IAnalyticsController.h"
#include "session/IAnalyticsFactory.h"
#include "session/IAudioManager.h"
#include "session/ICharacterSkills.h"
#include "session/ILocationProvider.h"
#include "session/INPCFactory.h"
#include "session/IPlaySettings.h"
#include "session/LoadingScreenController.h"
#include "session/ParticleFactory.h"
#include "session/Stopwatch.h"
#include "voxel/BlockRules.h"
#include "voxel/World.h"
#include "voxel/WorldData.h"

namespace VoxelGame {
namespace {

using Ziv::Broadcaster::MessageBroadcaster;
using Ziv::Broadcaster::ToolChangedMessage;

// The fog of a world without world data.
const glm::vec4 DefaultFogColor{0.0f, 0.682f, 1.0f, 1.0f};
// The part of the bar left after the mesh, so that mesh and characters together end at 1.
constexpr float NpcProgress = 1.0f - VoxelWorldController::MeshProgressWithNpcs;

// The known languages by code; any other code stands for English.
std::string_view LanguageOf(std::string_view code) {
    return code == "pt" ? "pt" : "en";
}

}  // namespace

VoxelWorldController::VoxelWorldController() = default;
VoxelWorldController::~VoxelWorldController() = default;

void VoxelWorldController::VisitFields(Platform::FieldVisitor& visitor) {
    BaseWorldController::VisitFields(visitor);
    visitor.Field("_character", _character);
    visitor.Field("_loadingScreen", _loadingScreen);
    visitor.Field("_supportedLanguages", _supportedLanguages);
    visitor.Field("_performanceManager", _performanceManager);
    visitor.Field("_jumpMode", _jumpMode);
    visitor.Field("_flyMode", _flyMode);
    visitor.Field("_npcFactory", _npcFactory);
    visitor.Field("_particlesFactory", _particlesFactory);
}

void VoxelWorldController::OnCreate() {
    BaseWorldController::OnCreate();
    ApplyPlayQuality();
    CreateAnalyticsController();
    if (ICharacterSkills* skills = Skills()) {
        skills->Init(*GetWorld());
        // The callback captures this object, so its id is kept for OnDestroy to remove it.
        _respawnCallback = skills->AddRespawnPlayer([this] { RespawnPlayer(); });
    }
    if (_loadingScreen) {
        _loadingScreen->Object().SetActive(true);
    }
    if (auto* localization = GetEngine().FindObjectOfType<VoxelEngine::ILocationProvider>()) {
        localization->ResolveLanguage();
        localization->RegisterSupportedLocation(*this);
    }
    EnableWorldCurvature();
    if (GetWorldData()) {
        Platform::ShaderGlobals::SetGlobalColor("_WaterColor", GetWorldData()->WaterColor());
    }
    // Messages can arrive from here on, but OnMessageReceived drops them until the world has
    // finished loading.
    MessageBroadcaster::Instance().Subscribe<ToolChangedMessage>(*this);
}

void VoxelWorldController::ApplyPlayQuality() {
    const glm::vec4 fogColor = GetWorldData() ? GetWorldData()->FogColor() : DefaultFogColor;
    if (VoxelEngine::IPlaySettings* settings = PlaySettings()) {
        // The old values must be read before the two setters below overwrite them.
        _previousAntialiasing = settings->AntiAliasing();
        _previousTargetFrameRate = settings->TargetFrameRate();
        settings->SetAntiAliasing(0);
        settings->SetTargetFrameRate(PlayTargetFrameRate);
    }
    if (_performanceManager) {
        _performanceManager->SetFogColor(fogColor);
    }
}

void VoxelWorldController::CreateAnalyticsController() {
    auto* analytics = GetEngine().FindObjectOfType<VoxelEngine::IAnalyticsFactory>();
    _analyticsController = analytics ? analytics->CreateAnalyticsController(WorldId()) : nullptr;
}

void VoxelWorldController::OnStart() {
    StartTask(StartSession());
}

// The world gets this object's transform before any building starts; RoomAbove converts positions
// with the same transform.
Platform::Task VoxelWorldController::StartSession() {
    MessageBroadcaster::Instance().BroadcastMessage(Ziv::Broadcaster::StartedWorldLoadMessage{});
    GetWorld()->SetWorldTransform(&GetTransform());
    co_await Platform::WaitSeconds{1.0f};
    co_await BuildWorld();
}

// Holds the player still while the world is created, then places it at the spawn point. Block
// edits are reported to this object from before the creation starts.
Platform::Task VoxelWorldController::BuildWorld() {
    if (ICharacterSkills* skills = Skills()) {
        skills->Init(*GetWorld());
        skills->RegisterBlockListener(*this);
    }
    const Platform::TaskHandle freeze = StartTask(FreezePlayer());
    co_await CreateWorld();
    // The freeze has to end before the respawn, or its next frame would put the player back at the
    // old position.
    StopTask(freeze);
    RespawnPlayer();
    if (VoxelEngine::IPlaySettings* settings = PlaySettings()) {
        _previousMultiTouchEnabled = settings->MultiTouchEnabled();
        settings->SetMultiTouchEnabled(true);
    }
}

// Until the chunks have colliders, the player stays where it was.
Platform::Task VoxelWorldController::FreezePlayer() {
    // The handle is tested again after each frame, so the loop ends by itself if the player object
    // is destroyed during loading.
    const Platform::Handle<Platform::SceneObject> player = _character;
    if (!player) {
        co_return;
    }
    const glm::vec3 frozen = player->GetTransform().Position();
    while (player) {
        player->GetTransform().SetPosition(frozen);
        co_await Platform::WaitOneFrame();
    }
}

// Runs the loading steps strictly one after another, each awaited before the next, and starts the
// game last.
Platform::Task VoxelWorldController::CreateWorld() {
    const VoxelEngine::Stopwatch stopwatch;
    co_await LoadWorld();
    // Asked once and reused, so the share of the bar given to the mesh matches whether characters
    // follow. Without characters the mesh fills the whole bar.
    const bool hasNpcs = HasNPCs();
    co_await CreateWorldMesh(hasNpcs ? MeshProgressWithNpcs : 1.0f);
    if (HasWorldParticles()) {
        co_await Platform::WaitOneFrame();
        co_await CreateParticles();
    }
    if (hasNpcs) {
        co_await Platform::WaitOneFrame();
        co_await CreateNpcs();
    }
    // Covers loading, mesh, particles and characters, but not the one second wait before them or
    // the fade after them.
    if (_analyticsController) {
        _analyticsController->SetLoadingTime(stopwatch.ElapsedMilliseconds());
    }
    StartGame();
}

Platform::Task VoxelWorldController::CreateParticles() {
    ParticleFactory* factory = _particlesFactory.Get();
    if (factory == nullptr) {
        co_return;
    }
    // The task runs on the factory's component, while this one only waits for it. The world data
    // is not null here, since HasWorldParticles checked it.
    const Platform::TaskHandle particles =
        factory->StartTask(factory->Create(GetWorldData()->Particles()));
    co_await particles;
}

// Called only after HasNPCs held, which is why the world data is dereferenced without a test.
Platform::Task VoxelWorldController::CreateNpcs() {
    const VoxelEngine::WorldData& data = *GetWorldData();
    const std::string& npcs =
        VoxelEngine::PerformanceManager::IsLowEndDevice() ? data.LowEndNPCs() : data.NPCs();
    INPCFactory* factory = ComponentOf<INPCFactory>(_npcFactory);
    if (factory == nullptr) {
        co_return;
    }
    // The progress callback captures a handle instead of this object, so a report that comes after
    // the screen is gone does nothing.
    const Platform::Handle<LoadingScreenController> screen = _loadingScreen;
    const Platform::TaskHandle population = factory->Create(
        *GetWorld(), npcs, MeshProgressWithNpcs, NpcProgress, *this, [screen](float progress) {
            if (screen) {
                screen->UpdateProgress(progress);
            }
        });
    co_await population;
}

bool VoxelWorldController::HasNPCs() const {
    return ComponentOf<INPCFactory>(_npcFactory) != nullptr && GetWorldData() &&
           GetWorldData()->HasNPCs();
}

// Low-end devices get no particles at all, whereas for characters they get a list of their own.
bool VoxelWorldController::HasWorldParticles() const {
    return _particlesFactory && GetWorldData() && GetWorldData()->HasParticles() &&
           !VoxelEngine::PerformanceManager::IsLowEndDevice();
}

void VoxelWorldController::OnCreateWorldMeshProgress(float progress) {
    if (_loadingScreen) {
        _loadingScreen->UpdateProgress(progress);
    }
}

void VoxelWorldController::StartGame() {
    if (_performanceManager) {
        _performanceManager->Object().SetActive(true);
    }
    // Without a screen there is no fade to wait for, so the load finishes at once.
    if (!_loadingScreen) {
        FinishWorldLoad();
        return;
    }
    // The fade runs on the screen's component and may outlast this controller; the handle lets the
    // callback notice that.
    const Platform::Handle<VoxelWorldController> self(this);
    _loadingScreen->StartTask(_loadingScreen->Fadeout(FadeoutTime, [self] {
        if (self) {
            self->FinishWorldLoad();
        }
    }));
}

void VoxelWorldController::FinishWorldLoad() {
    MessageBroadcaster::Instance().BroadcastMessage(
        Ziv::Broadcaster::WorldCreationFinishedMessage{});
    // Tool changes up to this point were dropped, so the tool now in hand is reported once as the
    // starting one. Later changes come through OnMessageReceived.
    _finishedWorldLoad = true;
    if (_analyticsController) {
        _analyticsController->ToolSelected(CurrentTool());
    }
}

// Serves both the first placing after loading and the skills' callback for a player at y <= 0.
// Without a character or world data the player stays where it is.
void VoxelWorldController::RespawnPlayer() {
    if (!_character || !GetWorldData()) {
        return;
    }
    const glm::vec3 orientation = GetWorldData()->SpawnOrientation();
    // The body's look sets its rotation every frame: it must take the turn, or undo it.
    if (auto* body = _character->GetComponent<VoxelEngine::FirstPersonController>()) {
        body->ForceOrientation(orientation);
    }
    Platform::Transform& player = _character->GetTransform();
    player.SetRotation(Platform::EulerRotation(orientation));
    // The spawn position is checked against the blocks as they are now, so blocks built on it
    // during play also push the player up.
    player.SetPosition(RoomAbove(GetWorldData()->SpawnPosition()));
}

// A spawn point inside blocks (a tree grown on it, a house built over it) would drop the body
// through the hollow shell of the chunk colliders: it goes up to the first room tall enough.
glm::vec3 VoxelWorldController::RoomAbove(const glm::vec3& position) {
    VoxelEngine::World* world = GetWorld();
    const auto* body = _character->GetComponent<Platform::CharacterController>();
    if (world == nullptr || body == nullptr) {
        return position;
    }
    const float halfHeight = body->Height() / 2;
    // Tests the single column of cells at the body's centre, from feet to head. With height 1.5,
    // centre offset y 1 and origin y 10, the body spans 10.25 to 11.75, so cells 10 and 11 are
    // read.
    const auto blocked = [&](const glm::vec3& origin) {
        const glm::vec3 centre = origin + body->Center();
        // Rounds down, since a plain cast would put -0.5 in cell 0 instead of cell -1.
        const int x = static_cast<int>(std::floor(centre.x));
        const int z = static_cast<int>(std::floor(centre.z));
        const int top = static_cast<int>(std::floor(centre.y + halfHeight));
        for (int y = static_cast<int>(std::floor(centre.y - halfHeight)); y <= top; ++y) {
            if (VoxelEngine::BlockRules::IsSolid((*world)(x, y, z).Type())) {
                return true;
            }
        }
        return false;
    };
    // Blocks are indexed in this object's local space, so the search runs there and the result is
    // converted back at the end.
    glm::vec3 local = GetTransform().InverseTransformPoint(position);
    // Climbs one block at a time and keeps the fraction of the height. In the example above, with
    // cells 10 to 12 solid, origins 10, 11 and 12 are blocked and 13 is taken. The first test ends
    // the climb once the feet reach the top of the visible world, so a column solid to the top
    // can't loop forever.
    while (local.y + body->Center().y - halfHeight < world->WorldVisibleSizeY() && blocked(local)) {
        local.y += 1;
    }
    return GetTransform().TransformPoint(local);
}

// Timing of flight stops here and starts in FlyEnable; each then passes the switch to the other
// mode's button handler.
void VoxelWorldController::JumpEnable() {
    if (_analyticsController) {
        _analyticsController->StopFlyTimer();
    }
    if (_flyMode) {
        _flyMode->JumpEnable();
    }
}

void VoxelWorldController::FlyEnable() {
    if (_analyticsController) {
        _analyticsController->StartFlyTimer();
    }
    if (_jumpMode) {
        _jumpMode->FlyEnable();
    }
}

// Maps an action name to its method; false tells the caller that the name is not known here.
bool VoxelWorldController::RunAction(std::string_view action) {
    if (action == "JumpEnable") {
        JumpEnable();
    } else if (action == "FlyEnable") {
        FlyEnable();
    } else {
        return false;
    }
    return true;
}

void VoxelWorldController::OnBlockCreated(VoxelEngine::BlockType type) {
    if (_analyticsController) {
        _analyticsController->BlockAdded(VoxelEngine::BlockTypeName(type), CurrentTool());
    }
}

void VoxelWorldController::OnBlockRemoved(VoxelEngine::BlockType type) {
    if (_analyticsController) {
        _analyticsController->BlockRemoved(VoxelEngine::BlockTypeName(type), CurrentTool());
    }
}

// Changed blocks are not counted; the listener interface requires the method.
void VoxelWorldController::OnBlockChanged(VoxelEngine::BlockType /*type*/) {}

void VoxelWorldController::OnMultipleBlocksRemoved(
    const std::map<VoxelEngine::BlockType, int>& counts) {
    if (_analyticsController) {
        _analyticsController->MultipleBlocksRemoved(counts, CurrentTool());
    }
}

void VoxelWorldController::OnNpcInteraction(const std::string& npc) {
    if (_analyticsController) {
        _analyticsController->NpcInteractionMade(npc);
    }
}

void VoxelWorldController::OnMessageReceived(const ToolChangedMessage& message) {
    if (_finishedWorldLoad && _analyticsController) {
        _analyticsController->ToolSelected(message.ToolTypeSelected());
    }
}

// Gives the wanted language if the scene lists it, otherwise English, even when English is not
// listed. Codes are compared after LanguageOf, so "fr" asks for English and a listed "fr" counts
// as English. "pt" is returned only when the list has exactly "pt".
std::string VoxelWorldController::FilterSupportedLanguage(std::string_view languageCode) {
    const std::string_view language = LanguageOf(languageCode);
    for (const std::string& supported : _supportedLanguages) {
        if (LanguageOf(supported) == language) {
            return std::string(language);
        }
    }
    return "en";
}

void VoxelWorldController::LogPlayed() {
    BaseWorldController::LogPlayed();
    if (_analyticsController) {
        // Zero stands for the distance when there is no performance manager.
        const float farClipPlane = _performanceManager ? _performanceManager->FarClipPlane() : 0;
        _analyticsController->SendAnalyticsEvents(WorldId(), farClipPlane);
    }
}

void VoxelWorldController::RestartAnalytics() {
    BaseWorldController::RestartAnalytics();
    // The new controller replaces the old one along with its counts. The world is already loaded,
    // so the loading time is zero, and the tool in hand is reported because no change message will
    // announce it.
    CreateAnalyticsController();
    if (_analyticsController) {
        _analyticsController->SetLoadingTime(0);
        _analyticsController->ToolSelected(CurrentTool());
    }
}

void VoxelWorldController::OnDestroy() {
    BaseWorldController::OnDestroy();
    // The broadcaster was given a reference to this object, so it has to be removed before the
    // object goes.
    MessageBroadcaster::Instance().Unsubscribe<ToolChangedMessage>(*this);
    if (VoxelEngine::IAudioManager* audio = AudioManager()) {
        audio->SetAudioListenerActive(true);
    }
    VoxelEngine::ChunkRenderer::Free();
    if (ICharacterSkills* skills = Skills()) {
        skills->UnregisterBlockListener(*this);
        // The id exists only if OnCreate found the skills component. Left registered, the callback
        // would call into a destroyed controller.
        if (_respawnCallback) {
            skills->RemoveRespawnPlayer(*_respawnCallback);
        }
    }
    if (auto* localization = GetEngine().FindObjectOfType<VoxelEngine::ILocationProvider>()) {
        localization->UnregisterSupportedLocation();
    }
    RestorePlayQuality();
}

void VoxelWorldController::RestorePlayQuality() {
    if (VoxelEngine::IPlaySettings* settings = PlaySettings()) {
        settings->SetMultiTouchEnabled(_previousMultiTouchEnabled);
        settings->SetAntiAliasing(_previousAntialiasing);
        settings->SetTargetFrameRate(_previousTargetFrameRate);
    }
}

// The tool credited with each block edit, asked for at the moment of the event; None when the
// player has no skills component.
ToolData::Tools VoxelWorldController::CurrentTool() const {
    const ICharacterSkills* skills = Skills();
    return skills != nullptr ? skills->CurrentToolSelected() : ToolData::Tools::None;
}

// Looked up on every call and may be null, so callers test the result.
ICharacterSkills* VoxelWorldController::Skills() const {
    return ComponentOf<ICharacterSkills>(_character);
}

VoxelEngine::IPlaySettings* VoxelWorldController::PlaySettings() const {
    return GetEngine().FindObjectOfType<VoxelEngine::IPlaySettings>();
}

}  // namespace VoxelGame
