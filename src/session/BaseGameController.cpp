/*
 * Keeps one "play_game" event for each stretch of play: Init creates it, a pause sends it, a
 * resume replaces it, and the scene's end sends the current one. The audio manager and the
 * analytics factory are looked up at each use, and both may be absent.
 */
#include "session/BaseGameController.h"

#include "platform/core/Engine.h"
#include "session/IAnalyticsFactory.h"
#include "session/IAudioManager.h"
#include "session/IPlayGameEvent.h"

namespace VoxelEngine {

BaseGameController::BaseGameController() = default;
// Defined here because deleting through the unique_ptr needs the complete IPlayGameEvent, which
// the header only declares.
BaseGameController::~BaseGameController() = default;

void BaseGameController::Init(std::string name, std::string pack, std::string origin) {
    _analyticsName = std::move(name);
    _analyticsPack = std::move(pack);
    _analyticsOrigin = std::move(origin);
    CreatePlayGameEvent();
}

void BaseGameController::LogPlayed() {
    // Null before Init, or when no analytics factory was found.
    if (_playGameEventController) {
        _playGameEventController->LogEvent();
    }
}

void BaseGameController::RestartAnalytics() {
    CreatePlayGameEvent();
}

void BaseGameController::OnAppPause(bool paused) {
    if (paused) {
        LogPlayed();
    } else {
        RestartAnalytics();
    }
}

void BaseGameController::OnDestroy() {
    if (IAudioManager* audio = AudioManager()) {
        audio->StopBackgroundMusic();
        audio->StopAllSounds();
        audio->Cleanup();
    }
    LogPlayed();
}

IAudioManager* BaseGameController::AudioManager() const {
    return GetEngine().FindObjectOfType<IAudioManager>();
}

void BaseGameController::CreatePlayGameEvent() {
    auto* analytics = GetEngine().FindObjectOfType<IAnalyticsFactory>();
    // The former event is replaced without being sent, so LogPlayed must come first if it should
    // count.
    _playGameEventController =
        analytics != nullptr
            ? analytics->CreatePlayGameEvent(_analyticsName, _analyticsPack, _analyticsOrigin)
            : nullptr;
}

}  // namespace VoxelEngine
