#pragma once

#include <string>

#include "assets/PollableSequence.h"

namespace ZivGames::AssetBundleSystem {

// A scene load through the platform's scene manager, polled once per frame. The scene data is
// found by name in the engine's assets, where cached bundles are mounted.
class SceneLoadRequest : public PollableSequence {
public:
    // Starts the load; throws AssetNotFoundException when no scene has the name.
    SceneLoadRequest(std::string sceneName, bool isAdditive);

    // False once the scene is loaded.
    bool MoveNext() override { return !_isDone; }
    const std::string& SceneName() const { return _sceneName; }

private:
    std::string _sceneName;
    bool _isDone = false;
};

}  // namespace ZivGames::AssetBundleSystem
