/*
 * Keeps a process-wide list of enabled listeners in order of enabling and drives the backend's
 * single listener from its last entry. Enabling appends and places at once, late updates follow
 * the object, and disabling hands over to the listener before it or switches hearing off.
 */
#include "platform/audio/AudioListener.h"

#include <algorithm>
#include <vector>

#include "platform/audio/AudioSystem.h"
#include "platform/core/Transform.h"

namespace Platform {

namespace {

// Enabled listeners, the one that hears last.
std::vector<AudioListener*>& EnabledListeners() {
    static std::vector<AudioListener*> listeners;
    return listeners;
}

}  // namespace

void AudioListener::OnEnable() {
    EnabledListeners().push_back(this);
    AudioSystem::Backend().SetListenerActive(true);
    Place();
}

void AudioListener::OnLateUpdate() {
    // back() needs a non-empty list, which holds while updates reach enabled listeners.
    if (EnabledListeners().back() == this) {
        Place();
    }
}

void AudioListener::OnDisable() {
    std::vector<AudioListener*>& listeners = EnabledListeners();
    std::erase(listeners, this);
    if (listeners.empty()) {
        AudioSystem::Backend().SetListenerActive(false);
    } else {
        // With A and then B enabled, disabling B puts A in place without waiting for the next late
        // update.
        listeners.back()->Place();
    }
}

void AudioListener::Place() {
    const Transform& transform = GetTransform();
    AudioSystem::Backend().SetListener({transform.Position(), transform.Forward(), transform.Up()});
}

}  // namespace Platform
