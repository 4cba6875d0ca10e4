#pragma once

#include <memory>

#include "platform/audio/AudioBackend.h"

namespace Platform {

// Plays nothing but keeps every voice's state, and advances playback by the frame time it is
// given, ending clips that do not loop. For tests and machines without sound.
class NullAudioBackend : public AudioBackend {
public:
    std::unique_ptr<AudioVoice> CreateVoice() override;
    void SetListener(const Listener& listener) override { _listener = listener; }
    void SetListenerActive(bool active) override { _listenerActive = active; }

    const Listener& CurrentListener() const { return _listener; }
    bool ListenerActive() const { return _listenerActive; }

private:
    Listener _listener;
    bool _listenerActive = true;
};

}  // namespace Platform
