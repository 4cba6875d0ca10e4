#pragma once

#include <glm/vec3.hpp>
#include <memory>

#include "platform/audio/AudioVoice.h"

namespace Platform {

// Where sound goes: makes voices and places the one listener. Main thread only.
class AudioBackend {
public:
    // World space; forward and up are unit vectors.
    struct Listener {
        glm::vec3 position{0.0f};
        glm::vec3 forward{0.0f, 0.0f, 1.0f};
        glm::vec3 up{0.0f, 1.0f, 0.0f};
    };

    virtual ~AudioBackend() = default;

    virtual std::unique_ptr<AudioVoice> CreateVoice() = 0;
    virtual void SetListener(const Listener& listener) = 0;
    // An inactive listener hears nothing. Active until told otherwise.
    virtual void SetListenerActive(bool active) = 0;
};

}  // namespace Platform
