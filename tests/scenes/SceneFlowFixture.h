#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assets/AssetTestContext.h"
#include "assets/SceneManagerHelper.h"
#include "platform/core/Template.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "scenes/SceneLoader.h"
#include "scenes/StandaloneSceneLoader.h"
#include "scenes/TransitionController.h"

namespace ZivGames::SceneManagement::Testing {

inline constexpr const char* StartScene = "GameStartScene";
inline constexpr const char* Catalogue = "VoxelPlayerWorldSelector";
inline constexpr const char* WorldScene = "TarrowindPlayer";
inline constexpr const char* CatalogueBundle = "voxelplayerworldembedded_v1";
inline constexpr float Frame = 1.0f / 32;  // exact in binary: the fades take whole frames

// Small scenes of the game's names, each with a root object named after it, and the app's
// persistent loader object: SceneLoader, SceneManagerHelper and the TransitionController with
// its canvas and image, idle and hidden.
class SceneFlowFixture : public AssetBundleSystem::Testing::AssetTestContext {
protected:
    // A standalone loader opens the catalogue once it starts.
    explicit SceneFlowFixture(bool standalone = false) {
        for (const char* scene : {StartScene, Catalogue, WorldScene}) {
            AddScene(scene);
        }
        PackBundle(CatalogueBundle, {"IsleWorld.bytes"},
                   Folder() / "share" / "EmbeddedAssetBundles" / "1.3.1" / CatalogueBundle);
        CreateManager();
        engine.Scenes().LoadScene(StartScene);

        Platform::SceneObject& root = engine.CreateObject("SceneLoader");
        Platform::SceneObject& canvasObject =
            engine.CreateObject("Transition", &root.GetTransform());
        canvas = &canvasObject.AddComponent<Platform::Ui::Canvas>();
        image = &canvasObject.AddComponent<Platform::Ui::Image>();
        image->SetColor({1, 1, 1, 0});
        canvasObject.SetActive(false);
        transition = &root.AddComponent<TransitionController>();
        transition->SetUp(*image, *canvas, {});
        root.AddComponent<AssetBundleSystem::SceneManagerHelper>();
        if (standalone) {
            auto& bootstrap = root.AddComponent<StandaloneSceneLoader>();
            bootstrap.SetSceneToLoad(Catalogue);
            loader = &bootstrap;
        } else {
            loader = &root.AddComponent<SceneLoader>();
        }
        loader->SetTransitionController(transition);
    }
    ~SceneFlowFixture() override { TransitionController::SkipFadeout = false; }

    void AddScene(const std::string& name) {
        engine.Assets().Add(std::make_shared<Platform::SceneData>(
            name, nlohmann::json{{"objects", {{{"name", name + "Root"}}}}}));
    }

    // Runs frames until no change runs; false if one still runs after 100 frames.
    bool Settle() {
        for (int i = 0; i < 100; ++i) {
            engine.RunFrame(Frame);
            if (!loader->IsInSceneTransition() &&
                transition->CurrentState() == TransitionController::State::Idle) {
                engine.RunFrame(Frame);
                return true;
            }
        }
        return false;
    }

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

    Platform::Ui::Canvas* canvas = nullptr;
    Platform::Ui::Image* image = nullptr;
    TransitionController* transition = nullptr;
    SceneLoader* loader = nullptr;
};

}  // namespace ZivGames::SceneManagement::Testing
