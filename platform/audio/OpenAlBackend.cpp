/*
 * Opens an OpenAL device, either the default output or a loopback that mixes into memory, and
 * wraps it in a shared device object that the voices also hold. Both ways of opening return null
 * on failure after logging a warning. Listener calls bind the context first, because OpenAL acts
 * on whichever context is current. Positions and directions have z negated on the way in.
 */
#include "platform/audio/OpenAlBackend.h"

#include <array>

#include "platform/audio/NullAudioBackend.h"
#include "platform/audio/OpenAlDevice.h"
#include "platform/audio/OpenAlVoice.h"
#include "platform/core/Log.h"

namespace Platform {

namespace {

// Mirrors z to change handedness: (1, 2, 3) becomes (1, 2, -3). Voices flip their positions the
// same way, and the two must agree or sounds would come from the wrong side.
std::array<ALfloat, 3> ToAl(const glm::vec3& vector) {
    return {vector.x, vector.y, -vector.z};
}

// Extension functions are looked up by name at run time; the caller must name the pointer type
// that matches the function.
template <class Function>
Function AlcFunction(ALCdevice* device, const char* name) {
    return reinterpret_cast<Function>(alcGetProcAddress(device, name));
}

// The context's device, or null; closes the device when the context cannot be made.
std::shared_ptr<OpenAlDevice> MakeDevice(ALCdevice* device, const ALCint* attributes,
                                         LPALCRENDERSAMPLESSOFT render) {
    ALCcontext* context = alcCreateContext(device, attributes);
    if (context == nullptr) {
        // The error is read before the device closes, as it belongs to that device.
        Log::Warning("[Audio] OpenAL refused a context (error {:#x})", alcGetError(device));
        alcCloseDevice(device);
        return nullptr;
    }
    return std::make_shared<OpenAlDevice>(device, context, render);
}

}  // namespace

std::unique_ptr<OpenAlBackend> OpenAlBackend::Open() {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (device == nullptr) {
        Log::Warning("[Audio] No sound device opens; the game plays without sound");
        return nullptr;
    }
    auto opened = MakeDevice(device, nullptr, nullptr);
    // Uses new because the constructor is private, out of reach of make_unique.
    return opened ? std::unique_ptr<OpenAlBackend>(new OpenAlBackend(std::move(opened))) : nullptr;
}

std::unique_ptr<OpenAlBackend> OpenAlBackend::OpenLoopback(int sampleRate) {
    // Checked before the lookup below, whose result is called without a null test.
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
        Log::Warning("[Audio] OpenAL has no loopback device");
        return nullptr;
    }
    const auto open =
        AlcFunction<LPALCLOOPBACKOPENDEVICESOFT>(nullptr, "alcLoopbackOpenDeviceSOFT");
    ALCdevice* device = open(nullptr);
    if (device == nullptr) {
        Log::Warning("[Audio] The OpenAL loopback device does not open");
        return nullptr;
    }
    // Five pairs of key and value, then the 0 that ends the list, make 11 entries. Turning off
    // HRTF and the limiter keeps the mix free of processing that would alter the sample values.
    const std::array<ALCint, 11> attributes = {ALC_FORMAT_CHANNELS_SOFT,
                                               ALC_STEREO_SOFT,
                                               ALC_FORMAT_TYPE_SOFT,
                                               ALC_FLOAT_SOFT,
                                               ALC_FREQUENCY,
                                               sampleRate,
                                               ALC_HRTF_SOFT,
                                               ALC_FALSE,
                                               ALC_OUTPUT_LIMITER_SOFT,
                                               ALC_FALSE,
                                               0};
    // The render function is what marks the device as a loopback; Open passes null there, and
    // Render then returns an empty vector.
    auto opened = MakeDevice(device, attributes.data(),
                             AlcFunction<LPALCRENDERSAMPLESSOFT>(device, "alcRenderSamplesSOFT"));
    return opened ? std::unique_ptr<OpenAlBackend>(new OpenAlBackend(std::move(opened))) : nullptr;
}

OpenAlBackend::OpenAlBackend(std::shared_ptr<OpenAlDevice> device) : _device(std::move(device)) {}

OpenAlBackend::~OpenAlBackend() = default;

std::unique_ptr<AudioVoice> OpenAlBackend::CreateVoice() {
    if (auto voice = OpenAlVoice::Create(_device)) {
        return voice;
    }
    Log::Warning("[Audio] OpenAL has no source left; a sound stays silent");
    // The null voice holds its own state and no link to its backend, so it outlives this
    // temporary. The caller gets a voice that works but is silent, never null.
    return NullAudioBackend().CreateVoice();
}

void OpenAlBackend::SetListener(const Listener& listener) {
    _device->Bind();
    // The temporary array lives until the end of the statement, long enough for OpenAL to read it.
    alListenerfv(AL_POSITION, ToAl(listener.position).data());
    const auto at = ToAl(listener.forward);
    const auto up = ToAl(listener.up);
    // OpenAL expects the forward vector followed by the up vector in one array of six floats.
    const std::array<ALfloat, 6> orientation = {at[0], at[1], at[2], up[0], up[1], up[2]};
    alListenerfv(AL_ORIENTATION, orientation.data());
}

void OpenAlBackend::SetListenerActive(bool active) {
    _device->Bind();
    // Sets the listener's gain and leaves the voices alone, so they keep playing unheard and are
    // still in step when hearing returns.
    alListenerf(AL_GAIN, active ? 1.0f : 0.0f);
}

std::vector<float> OpenAlBackend::RenderSamples(int frames) {
    return _device->Render(frames);
}

}  // namespace Platform
