/*
 * Changes scenes behind a fade, keeps the history that going back relies on, and leaves for the
 * main scene when there is nothing to go back to. A change runs through LoadSubSceneAsync, the
 * controller's FadeIn, the function made by LoadAfterFadeIn, LoadSceneAsync and FadeOut.
 * _isInSceneTransition covers that whole path and refuses a second change, while _finishingContext
 * holds loads back as the main scene comes in.
 */
#include "scenes/SceneLoader.h"

#include <functional>
#include <memory>

#include "assets/AssetNotFoundException.h"
#include "assets/SceneLoadRequest.h"
#include "assets/SceneManagerHelper.h"
#include "catalogue/WorldSelectionController.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/Log.h"
#include "scenes/TransitionController.h"
#include "services/CrashlyticsPluginFactory.h"

namespace ZivGames::SceneManagement {

using AssetBundleSystem::SceneManagerHelper;

void SceneLoader::LoadScene(const std::string& scene) {
    StartTask(LoadWithDependencies(scene));
}

// Goes through the helper alone, without fade, history or transition flag. The name is taken by
// value, since the task can outlive the caller's string.
Platform::Task SceneLoader::LoadWithDependencies(std::string scene) {
    SceneManagerHelper* helper = SceneManagerHelper::Instance();
    if (helper == nullptr) {
        Platform::Log::Error("[SceneLoader] No SceneManagerHelper to load {}", scene);
        co_return;
    }
    co_await helper->LoadAssetBundleDependencies(scene, false);
}

void SceneLoader::LoadSubScene(const std::string& scene, bool storeInSceneHistory,
                               bool isAdditive) {
    StartTask(LoadSubSceneAsync(scene, storeInSceneHistory, isAdditive, {}));
}

Platform::Task SceneLoader::LoadSubSceneAsync(std::string scene, bool storeInSceneHistory,
                                              bool isAdditive, std::function<void()> onFinished) {
    // A request made during a change is dropped, not queued, and its onFinished is not called.
    if (_isInSceneTransition) {
        co_return;
    }
    if (_transitionController == nullptr) {
        Platform::Log::Error("[SceneLoader] No TransitionController to change to {}", scene);
        co_return;
    }
    // Set after the checks, because an early return past this line would leave it set and refuse
    // every later change.
    _isInSceneTransition = true;
    co_await _transitionController->FadeIn(
        LoadAfterFadeIn(scene, storeInSceneHistory, isAdditive, std::move(onFinished)), scene);
    _isInSceneTransition = false;
}

// Callbacks are made outside the co_await expressions: GCC destroys a lambda converted there to
// a std::function twice.
std::function<Platform::Task()> SceneLoader::LoadAfterFadeIn(std::string scene,
                                                             bool storeInSceneHistory,
                                                             bool isAdditive,
                                                             std::function<void()> onFinished) {
    // The closure copies its values and the task takes them by value again, so the task does not
    // depend on the closure's lifetime.
    return [=, this] {
        return LoadSubSceneInternal(scene, storeInSceneHistory, isAdditive, onFinished);
    };
}

Platform::Task SceneLoader::LoadSubSceneInternal(std::string scene, bool storeInSceneHistory,
                                                 bool isAdditive,
                                                 std::function<void()> onFinished) {
    co_await LoadSceneAsync(scene, storeInSceneHistory, isAdditive);
    if (onFinished) {
        onFinished();
    }
}

Platform::Task SceneLoader::LoadSceneAsync(std::string scene, bool storeInSceneHistory,
                                           bool isAdditive) {
    Platform::Log::Info("[SceneLoader] LoadSceneAsync: {}", scene);
    LogAppNavigation(scene);
    while (_finishingContext) {
        Platform::Log::Info("[SceneLoader] Waiting For context to finish...");
        co_await Platform::WaitOneFrame();
    }
    if (storeInSceneHistory) {
        PushSceneHistory(scene);
    }
    co_await LoadPlatformScene(scene, isAdditive);
    TransitionController::FinishTask onSceneLoaded =
        std::bind_front(&SceneLoader::OnSceneLoaded, this);
    co_await _transitionController->FadeOut(std::move(onSceneLoaded));
}

// A scene that cannot be loaded leaves the loaded ones in place; the change still ends.
Platform::Task SceneLoader::LoadPlatformScene(std::string scene, bool isAdditive) {
    // Declared outside the try, as the loop below polls it. co_await is not allowed in a handler,
    // so the catch just logs and ends the task.
    std::unique_ptr<AssetBundleSystem::SceneLoadRequest> request;
    try {
        request = std::make_unique<AssetBundleSystem::SceneLoadRequest>(scene, isAdditive);
    } catch (const AssetBundleSystem::AssetNotFoundException& missing) {
        Platform::Log::Error("[SceneLoader] Scene {} could not be loaded: {}", scene,
                             missing.what());
        co_return;
    }
    while (request->MoveNext()) {
        co_await Platform::WaitOneFrame();
    }
}

Platform::Task SceneLoader::OnSceneLoaded() {
    co_await Platform::WaitOneFrame();
}

void SceneLoader::GotoPreviousScene(std::function<void()> onFinish) {
    StartTask(GotoPreviousSceneAsync(std::move(onFinish)));
}

Platform::Task SceneLoader::GotoPreviousSceneAsync(std::function<void()> onFinish) {
    if (_sceneHistory.size() > 1) {
        // With A, B in the history, B is on top and A, at size - 2, is the goal. A is already
        // stored, so it is loaded without storing, and B is popped after the load, leaving A on
        // top.
        const std::string previous = _sceneHistory[_sceneHistory.size() - 2];
        co_await LoadSubSceneAsync(previous, false, false, LeaveTopScene(onFinish));
    } else {
        co_await FinishZivGamesContext();
    }
    // Also reached when the change was refused, so that the back-key listener's lock does not stay
    // set.
    if (onFinish) {
        onFinish();
    }
}

std::function<void()> SceneLoader::LeaveTopScene(std::function<void()> onFinish) {
    return [this, onFinish = std::move(onFinish)] {
        if (!_sceneHistory.empty()) {
            _sceneHistory.pop_back();
        }
        if (onFinish) {
            onFinish();
        }
    };
}

Platform::Task SceneLoader::FinishZivGamesContext() {
    VoxelGame::WorldSelectionController::SetIsExplorerPainter(false);
    _finishingContext = true;
    // Calls the platform load directly: LoadSceneAsync would wait for the very flag this task has
    // set, and never end.
    co_await LoadPlatformScene(GetMainScene(), false);
    if (OnZivGamesContextFinished) {
        OnZivGamesContextFinished();
    }
    _finishingContext = false;
}

void SceneLoader::PushSceneHistory(const std::string& scene) {
    // Compares with the top alone: after A, B another B adds nothing, while A gives A, B, A.
    if (_sceneHistory.empty() || _sceneHistory.back() != scene) {
        _sceneHistory.push_back(scene);
    }
}

void SceneLoader::LogAppNavigation(const std::string& scene) {
    NativePlugins::CrashlyticsPluginFactory::CreateCrashlyticsPlugin()->Log("Loaded scene", scene);
}

void SceneLoader::OnCreate() {
    SceneManagerHelper::InstallSceneLoader(this);
}

void SceneLoader::OnAppPause(bool paused) {
    // Names the top of the history, so nothing is logged before a scene has been stored.
    if (!_sceneHistory.empty()) {
        NativePlugins::CrashlyticsPluginFactory::CreateCrashlyticsPlugin()->Log(
            paused ? "Pause scene" : "Unpause scene", _sceneHistory.back());
    }
}

void SceneLoader::OnDestroy() {
    // A loader that is not the instance leaves the installed pointer alone, or destroying a spare
    // one would unhook the loader in use.
    if (Instance() == this) {
        SceneManagerHelper::InstallSceneLoader(nullptr);
    }
}

void SceneLoader::SetTransitionController(TransitionController* controller) {
    _transitionController = controller;
}

void SceneLoader::VisitFields(Platform::FieldVisitor& visitor) {
    visitor.Field("_transitionController", _transitionController);
}

}  // namespace ZivGames::SceneManagement
