#pragma once

namespace Platform {

class ComponentRegistry;

// Makes the audio components known to templates and scenes ("Platform.AudioSource",
// "Platform.AudioListener").
void RegisterAudioComponents(ComponentRegistry& registry);

}  // namespace Platform
