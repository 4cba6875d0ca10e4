#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/assets/AudioClipData.h"
#include "platform/core/Component.h"
#include "services/AudioData.h"

namespace ZivGames::Audio {

// A scene's sounds by id. While enabled it is registered with the audio manager, and its music,
// if it has one, is the manager's current music.
class AudioDataCollection : public Platform::Component {
public:
    const std::vector<AudioData>& Sounds() const { return _sounds; }
    // Null when the collection has no music.
    const std::shared_ptr<Platform::AudioClipData>& Bgm() const { return _bgm; }
    // Of several sounds with the id, the last one; null for none.
    const AudioData* Find(std::string_view id) const;

    void VisitFields(Platform::FieldVisitor& visitor) override;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<AudioData> _sounds;
    std::shared_ptr<Platform::AudioClipData> _bgm;
    std::map<std::string, AudioData, std::less<>> _indexedAudioClips;
};

}  // namespace ZivGames::Audio
