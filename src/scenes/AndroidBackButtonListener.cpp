/*
 * Answers a released back key in stages: a broadcast to whoever listens, then the key takers, then
 * the scene table. _backButtonLock stands between the last stage and the loader, so that one step
 * back must end before another starts.
 */
#include "scenes/AndroidBackButtonListener.h"

#include <algorithm>

#include "common/MessageBroadcaster.h"
#include "common/Messages.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/Log.h"
#include "platform/input/Keyboard.h"
#include "scenes/BackKeyTakers.h"
#include "scenes/SceneLoader.h"

namespace Ziv::Android {

using ZivGames::SceneManagement::SceneLoader;

void BackButtonAvailableInSceneData::VisitFields(Platform::FieldVisitor& visitor) {
    visitor.Field("sceneName", sceneName);
    visitor.Field("enabled", enabled);
}

void AndroidBackButtonListener::OnUpdate() {
    const Platform::Keyboard* keyboard = Platform::Keyboard::Current();
    if (keyboard != nullptr && keyboard->GetKeyUp(Platform::KeyCode::Escape)) {
        OnBackButtonCLicked();
    }
}

void AndroidBackButtonListener::OnBackButtonCLicked() {
    // Sent even while the lock is set or the active scene has no entry.
    Broadcaster::MessageBroadcaster::Instance().BroadcastMessage(AndroidBackButtonClickedMessage{});
    if (BackKeyTakers::Offer()) {
        return;
    }
    const BackButtonAvailableInSceneData* entry = ActiveSceneEntry();
    if (entry == nullptr || !entry->enabled || _backButtonLock) {
        return;
    }
    SceneLoader* loader = SceneLoader::Instance();
    if (loader == nullptr) {
        Platform::Log::Error("{}No SceneLoader to go back from {}", LogTag(), entry->sceneName);
        return;
    }
    // Locked before the call, so that a callback run within it still ends unlocked. The callback
    // holds a handle, since this listener may be destroyed before the scene change ends.
    _backButtonLock = true;
    Platform::Log::Info("Android Back Button listener executing");
    loader->GotoPreviousScene([self = Platform::Handle<AndroidBackButtonListener>(this)] {
        if (self) {
            self->UnlockBackButton();
        }
    });
}

const BackButtonAvailableInSceneData* AndroidBackButtonListener::ActiveSceneEntry() const {
    const std::string& active = GetEngine().Scenes().ActiveScene().name;
    const auto found =
        std::ranges::find_if(scenes, [&](const auto& entry) { return entry.sceneName == active; });
    // Points into scenes, so it is good until the table changes. Of two entries with one name the
    // first counts.
    return found == scenes.end() ? nullptr : &*found;
}

void AndroidBackButtonListener::VisitFields(Platform::FieldVisitor& visitor) {
    visitor.Field("scenes", scenes);
}

}  // namespace Ziv::Android
