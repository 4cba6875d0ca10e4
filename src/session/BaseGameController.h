#pragma once

#include <memory>
#include <string>

#include "platform/core/Component.h"

namespace VoxelEngine {

class IAudioManager;
class IPlayGameEvent;

// Base of the game scene controllers: the scene's "play_game" event and, when the scene ends,
// the audio clean-up.
class BaseGameController : public Platform::Component {
public:
    BaseGameController();
    ~BaseGameController() override;

    // Remembers the analytics names and starts the "play_game" event.
    void Init(std::string name, std::string pack, std::string origin);
    virtual void OnBack() {}
    // Sends the "play_game" event.
    virtual void LogPlayed();
    // Starts a new "play_game" event.
    virtual void RestartAnalytics();

protected:
    // On pause LogPlayed, on resume RestartAnalytics.
    void OnAppPause(bool paused) override;
    // Stops the music and every sound, cleans the audio manager up, then LogPlayed.
    void OnDestroy() override;

    IAudioManager* AudioManager() const;

private:
    void CreatePlayGameEvent();

    std::string _analyticsName;
    std::string _analyticsPack;
    std::string _analyticsOrigin;
    std::unique_ptr<IPlayGameEvent> _playGameEventController;
};

}  // namespace VoxelEngine
