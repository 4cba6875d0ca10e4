/*
 * Exposes a sound's id, clip and volume to a field visitor under fixed names.
 */
#include "services/AudioData.h"

namespace ZivGames::Audio {

void AudioData::VisitFields(Platform::FieldVisitor& visitor) {
    visitor.Field("Id", Id);
    visitor.Field("Audio", Audio);
    visitor.Field("Volume", Volume);
}

}  // namespace ZivGames::Audio
