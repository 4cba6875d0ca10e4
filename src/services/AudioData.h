#pragma once

#include <memory>
#include <string>

#include "platform/assets/AudioClipData.h"
#include "platform/core/FieldVisitor.h"

namespace ZivGames::Audio {

// A sound of a collection, played by its id.
struct AudioData {
    std::string Id;
    std::shared_ptr<Platform::AudioClipData> Audio;
    float Volume = 1;  // 0..1

    void VisitFields(Platform::FieldVisitor& visitor);
};

}  // namespace ZivGames::Audio
