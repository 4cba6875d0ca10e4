#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "catalogue/WorldSelectionConfig.h"
#include "platform/core/Handle.h"
#include "platform/core/SceneObject.h"
#include "session/BaseGameController.h"
#include "session/ISupportedLanguagesResolver.h"
#include "session/UnsoundSaveFile.h"
#include "voxel/Vector3i.h"

namespace Platform {
class Template;
class Transform;
}  // namespace Platform

namespace VoxelEngine {

class TerrainGenerator;
class World;
class WorldData;

// The world session without the player: creates the World of the chosen catalogue entry, fills
// it from the save file, else the packed world data, else the terrain generator, builds one
// chunk object per chunk, and saves the world periodically, on pause and when the scene ends.
// Saving is allowed only once the world is meshed. Main thread only.
class BaseWorldController : public BaseGameController, public ISupportedLanguagesResolver {
public:
    BaseWorldController();
    ~BaseWorldController() override;

    // The chosen catalogue entry, set before the world scene loads; cleared when a session
    // ends. Null when none is chosen.
    static VoxelGame::WorldSelectionConfig* VoxelPlayerData();
    static void SetVoxelPlayerData(std::optional<VoxelGame::WorldSelectionConfig> config);
    // The world data of the chosen entry, or null.
    static std::shared_ptr<WorldData> SelectedWorldData();
    // Run when a session component is disabled; may be empty.
    static inline std::function<void()> OnDisableAction;

    static constexpr float Curvature = 0.004f;
    static void EnableWorldCurvature();
    static void DisableWorldCurvature();

    World* GetWorld() const { return _world.get(); }
    const std::string& WorldId() const { return _worldId; }
    // The world is built and meshed; saving is allowed.
    bool WorldLoaded() const { return _worldLoaded; }

    // Resumable tasks, run on this component.
    Platform::Task LoadWorld();
    Platform::Task ForceWorldGeneration();
    Platform::Task CreateWorldMesh(float maxProgress);

    // Makes the chunk object of the chunk index from the chunk template and builds its mesh.
    void CreateChunkMesh(int cx, int cy, int cz);
    // Writes the save file, or logs that the world is not loaded yet. I/O errors propagate.
    void SaveWorld();
    // Why the latest save of the latest session failed; empty when it succeeded or none ran.
    static const std::string& LastSaveError() { return _lastSaveError; }
    // The first call saves; later calls do nothing.
    void OnBack() override;
    // Always English here.
    std::string FilterSupportedLanguage(std::string_view languageCode) override;

    void VisitFields(Platform::FieldVisitor& visitor) override;

protected:
    static constexpr std::string_view UnavailableWorldId = "unavailable";

    // Creates the world, sets up the interface, the crash breadcrumb, the music and the
    // "play_game" event.
    void OnCreate() override;
    void OnDisable() override;
    // After the base part, saves on pause.
    void OnAppPause(bool paused) override;
    // After the base part, saves when the world is loaded and forgets the chosen entry.
    void OnDestroy() override;

    // Progress of the world mesh build, 0..1.
    virtual void OnCreateWorldMeshProgress(float /*progress*/) {}
    // The one line for the player about a save file that did not load whole.
    virtual void OnSaveFileNotice(const SaveFileNotice& /*notice*/) {}
    virtual void StartGame() {}

    const std::shared_ptr<WorldData>& GetWorldData() const { return _worldData; }

    // The component implementing I on the object, or null when the object is unset or gone.
    template <class I>
    static I* ComponentOf(const Platform::Handle<Platform::SceneObject>& object) {
        return object ? object->GetComponent<I>() : nullptr;
    }

private:
    void CreateWorldObject();
    void UseWorldTerrainGenerator();
    void SetupInterface();
    void KeepUnsoundSaveFile(bool loaded);
    // False, with the failure logged, when the world was not saved.
    bool SaveWorldLoggingFailure();
    Platform::Task AutoSave();

    Platform::Handle<TerrainGenerator> _terrainGenerator;
    std::shared_ptr<Platform::Template> _chunkTemplate;
    Platform::Handle<Platform::Transform> _worldTransform;
    bool _voxelBorder = true;
    bool _smoothLight = true;
    Platform::Handle<Platform::SceneObject> _uiController;
    bool _forceWorldGeneration = false;
    Vector3i _worldSize{24, 4, 24};
    bool _autoSaveWorld = false;
    float _saveInterval = 60.0f;
    std::string _worldId;
    bool _worldLoaded = false;
    bool _quitting = false;
    std::shared_ptr<WorldData> _worldData;
    std::unique_ptr<World> _world;

    static inline std::optional<VoxelGame::WorldSelectionConfig> _voxelPlayerData;
    static inline std::string _lastSaveError;
};

}  // namespace VoxelEngine
