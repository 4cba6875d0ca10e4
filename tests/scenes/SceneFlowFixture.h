#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assets/AssetTestContext.h"
#include "platform/core/Template.h"
#include "scenes/LoaderObject.h"

namespace ZivGames::SceneManagement::Testing {

inline constexpr const char* StartScene = "GameStartScene";
inline constexpr const char* Catalogue = "VoxelPlayerWorldSelector";
inline constexpr const char* WorldScene = "TarrowindPlayer";
inline constexpr const char* CatalogueBundle = "voxelplayerworldembedded_v1";
inline constexpr float Frame = 1.0f / 32;  // exact in binary: the fades take whole frames

// Small scenes of the game's names, each with a root object named after it, the start scene
// loaded, and the app's persistent loader object.
class SceneFlowFixture : public AssetBundleSystem::Testing::AssetTestContext {
protected:
    // A standalone loader opens the catalogue once it starts.
    explicit SceneFlowFixture(bool standalone = false) : app(engine, standalone) {
        for (const char* scene : {StartScene, Catalogue, WorldScene}) {
            AddScene(scene);
        }
        PackBundle(CatalogueBundle, {"IsleWorld.bytes"},
                   Folder() / "share" / "EmbeddedAssetBundles" / "1.3.1" / CatalogueBundle);
        CreateManager();
        engine.Scenes().LoadScene(StartScene);

        canvas = app.canvas;
        image = app.image;
        transition = app.transition;
        loader = app.loader;
        if (standalone) {
            static_cast<StandaloneSceneLoader*>(loader)->SetSceneToLoad(Catalogue);
        }
    }
    ~SceneFlowFixture() override { TransitionController::SkipFadeout = false; }

    void AddScene(const std::string& name) {
        engine.Assets().Add(std::make_shared<Platform::SceneData>(
            name, nlohmann::json{{"objects", {{{"name", name + "Root"}}}}}));
    }

    bool Settle() { return RunUntilSettled(engine, *loader, *transition, Frame); }

    // The catalogue opened from the start scene as its play button opens it.
    void OpenCatalogue() {
        loader->LoadScene(Catalogue);
        ASSERT_TRUE(Settle());
        ASSERT_EQ(ActiveScene(), Catalogue);
    }

    std::string ActiveScene() { return engine.Scenes().ActiveScene().name; }
    int LoadsOf(const std::string& scene) const {
        return log.Count(Platform::LogLevel::Info, "[SceneLoader] LoadSceneAsync: " + scene);
    }

    using History = std::vector<std::string>;

    LoaderObject app;
    Platform::Ui::Canvas* canvas = nullptr;
    Platform::Ui::Image* image = nullptr;
    TransitionController* transition = nullptr;
    SceneLoader* loader = nullptr;
};

}  // namespace ZivGames::SceneManagement::Testing
