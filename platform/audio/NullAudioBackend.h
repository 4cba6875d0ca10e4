#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/audio/AudioBackend.h"

namespace Platform {

// Plays nothing but keeps every voice's state, and advances playback by the frame time it is
// given, ending clips that do not loop; counts how often each clip was started. For tests and
// machines without sound.
class NullAudioBackend : public AudioBackend {
public:
    // By clip name.
    using StartCounts = std::map<std::string, int>;

    std::unique_ptr<AudioVoice> CreateVoice() override;
    void SetListener(const Listener& listener) override { _listener = listener; }
    void SetListenerActive(bool active) override { _listenerActive = active; }

    const Listener& CurrentListener() const { return _listener; }
    bool ListenerActive() const { return _listenerActive; }
    const StartCounts& Starts() const { return *_starts; }

private:
    std::shared_ptr<StartCounts> _starts = std::make_shared<StartCounts>();
    Listener _listener;
    bool _listenerActive = true;
};

}  // namespace Platform
