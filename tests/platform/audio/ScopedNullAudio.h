#pragma once

#include <memory>

#include "platform/audio/AudioSystem.h"
#include "platform/audio/NullAudioBackend.h"

namespace Platform::Testing {

// A null backend of its own while it lives; declare it before the engine.
class ScopedNullAudio {
public:
    ScopedNullAudio() {
        auto backend = std::make_unique<NullAudioBackend>();
        _backend = backend.get();
        AudioSystem::Install(std::move(backend));
    }
    ~ScopedNullAudio() { AudioSystem::Install(nullptr); }
    ScopedNullAudio(const ScopedNullAudio&) = delete;
    ScopedNullAudio& operator=(const ScopedNullAudio&) = delete;

    NullAudioBackend& Backend() const { return *_backend; }

private:
    NullAudioBackend* _backend;
};

}  // namespace Platform::Testing
