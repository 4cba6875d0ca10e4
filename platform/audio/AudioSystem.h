#pragma once

#include <memory>

#include "platform/audio/AudioBackend.h"

namespace Platform {

// The process's audio backend, chosen at start-up. Main thread only.
class AudioSystem {
public:
    enum class Kind { Null, OpenAl };

    // Installs the backend of that kind; OpenAL falls back to the null backend, with a warning,
    // when no device opens.
    static void Start(Kind kind);
    // Null installs the null backend. Sources that already play keep their old backend.
    static void Install(std::unique_ptr<AudioBackend> backend);
    // The null backend until another is installed.
    static AudioBackend& Backend();
};

}  // namespace Platform
