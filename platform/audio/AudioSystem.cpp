/*
 * Owns the one backend of the process in a function-local static. Install swaps it and puts a null
 * backend in place of a null pointer, and Backend creates one when nothing was installed before.
 */
#include "platform/audio/AudioSystem.h"

#include "platform/audio/NullAudioBackend.h"
#include "platform/audio/OpenAlBackend.h"

namespace Platform {

namespace {

std::unique_ptr<AudioBackend>& InstalledBackend() {
    static std::unique_ptr<AudioBackend> backend;
    return backend;
}

}  // namespace

void AudioSystem::Start(Kind kind) {
    Install(kind == Kind::OpenAl ? OpenAlBackend::Open() : nullptr);
}

void AudioSystem::Install(std::unique_ptr<AudioBackend> backend) {
    // Destroys the previous backend, so a reference from Backend() must not be kept across this
    // call.
    InstalledBackend() = backend ? std::move(backend) : std::make_unique<NullAudioBackend>();
}

AudioBackend& AudioSystem::Backend() {
    std::unique_ptr<AudioBackend>& backend = InstalledBackend();
    if (backend == nullptr) {
        backend = std::make_unique<NullAudioBackend>();
    }
    return *backend;
}

}  // namespace Platform
