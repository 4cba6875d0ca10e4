#pragma once

#include <functional>
#include <string>

#include "platform/core/Task.h"

namespace ZivGames::AssetBundleSystem {

// What SceneManagerHelper needs of the game's scene loader. The loader implements it and
// installs itself with SceneManagerHelper::InstallSceneLoader, and uninstalls itself before it
// goes away.
class ISceneLoader {
public:
    virtual ~ISceneLoader() = default;

    // The scene change under the transition; onFinished may be absent.
    virtual Platform::Task LoadSubSceneAsync(std::string sceneName, bool storeInSceneHistory,
                                             bool isAdditive, std::function<void()> onFinished) = 0;
    // Replaces the callback run when the game's context finishes.
    virtual void SetOnZivGamesContextFinished(std::function<void()> callback) = 0;
};

}  // namespace ZivGames::AssetBundleSystem
