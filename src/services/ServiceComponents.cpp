/*
 * Registers the audio and localization components by type; one that templates or scenes should
 * name needs its own line here. Plain structs such as LocalizedText are absent because components
 * hold them as fields, not as components themselves.
 */
#include "services/ServiceComponents.h"

#include "platform/core/ComponentRegistry.h"
#include "services/AudioDataCollection.h"
#include "services/AudioManager.h"
#include "services/LocalizeTextField.h"
#include "services/LocationProvider.h"
#include "services/PlaySound.h"
#include "services/SoundManager.h"
#include "services/TextLocalization.h"

namespace ZivGames {

void RegisterServiceComponents(Platform::ComponentRegistry& registry) {
    registry.Register<Audio::AudioManager>();
    registry.Register<Audio::AudioDataCollection>();
    registry.Register<Audio::SoundManager>();
    registry.Register<Audio::PlaySound>();
    registry.Register<Localization::LocationProvider>();
    registry.Register<Localization::LocalizeTextField>();
    registry.Register<Localization::TextLocalization>();
}

}  // namespace ZivGames
