#pragma once

#include <functional>
#include <string>
#include <vector>

#include "assets/ISceneLoader.h"
#include "platform/core/Handle.h"
#include "platform/core/SingleInstance.h"

namespace ZivGames::SceneManagement {

class TransitionController;

// The one way scenes change: under the transition's fade, one change at a time, with a history
// of the scenes visited to go back through. Lives for the whole app. Main thread only.
class SceneLoader : public Platform::SingleInstance<SceneLoader>,
                    public AssetBundleSystem::ISceneLoader {
public:
    static std::string GetMainScene() { return "VoxelPlayerWorldSelector"; }

    // Loads the scene's built-in bundles, then changes to it, storing it in the history.
    void LoadScene(const std::string& scene);
    void LoadSubScene(const std::string& scene, bool storeInSceneHistory, bool isAdditive);
    // The change under the transition; ignored, without calling onFinished, while another runs.
    Platform::Task LoadSubSceneAsync(std::string scene, bool storeInSceneHistory, bool isAdditive,
                                     std::function<void()> onFinished) override;
    // Back to the previous scene of the history, else the context finishes. On the history path
    // onFinish is called twice: inside the change once the previous scene has loaded, and after.
    void GotoPreviousScene(std::function<void()> onFinish = {});
    // Loads the catalogue scene directly, without bundles, transition or history.
    Platform::Task FinishZivGamesContext();

    void ClearHistory() { _sceneHistory.clear(); }
    // Unless the scene is already on top.
    void PushSceneHistory(const std::string& scene);
    // Bottom first; the last is the current scene.
    const std::vector<std::string>& SceneHistory() const { return _sceneHistory; }
    bool IsInSceneTransition() const { return _isInSceneTransition; }
    static void LogAppNavigation(const std::string& scene);

    void SetTransitionController(TransitionController* controller);
    void SetOnZivGamesContextFinished(std::function<void()> callback) override {
        OnZivGamesContextFinished = std::move(callback);
    }

    void VisitFields(Platform::FieldVisitor& visitor) override;

    std::function<void()> OnZivGamesContextFinished;

protected:
    void OnCreate() override;
    void OnAppPause(bool paused) override;
    void OnDestroy() override;
    // SceneManagerHelper's load of the scene's built-in bundles, then of the scene.
    Platform::Task LoadWithDependencies(std::string scene);

private:
    Platform::Task LoadSubSceneInternal(std::string scene, bool storeInSceneHistory,
                                        bool isAdditive, std::function<void()> onFinished);
    Platform::Task LoadSceneAsync(std::string scene, bool storeInSceneHistory, bool isAdditive);
    Platform::Task GotoPreviousSceneAsync(std::function<void()> onFinish);
    Platform::Task OnSceneLoaded();
    std::function<Platform::Task()> LoadAfterFadeIn(std::string scene, bool storeInSceneHistory,
                                                    bool isAdditive,
                                                    std::function<void()> onFinished);
    // Takes the scene being left off the history, then calls onFinish.
    std::function<void()> LeaveTopScene(std::function<void()> onFinish);
    // Starts the platform's load and waits until it is done.
    Platform::Task LoadPlatformScene(std::string scene, bool isAdditive);

    Platform::Handle<TransitionController> _transitionController;
    std::vector<std::string> _sceneHistory;
    bool _finishingContext = false;
    bool _isInSceneTransition = false;
};

}  // namespace ZivGames::SceneManagement
