#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/assets/AudioClipData.h"
#include "platform/audio/AudioComponents.h"
#include "platform/audio/ScopedNullAudio.h"
#include "platform/audio/ToneClip.h"
#include "platform/core/Engine.h"
#include "platform/core/Template.h"
#include "services/ServiceComponents.h"

namespace ZivGames::Audio::Testing {

// An engine with the audio components, clips in its asset table and the null backend; objects
// are made from template JSON, so that fields are read by their data names.
class AudioScene {
public:
    AudioScene() {
        Platform::RegisterAudioComponents(engine.Registry());
        RegisterServiceComponents(engine.Registry());
    }

    // A clip of that length (seconds, whole milliseconds) in the asset table.
    std::shared_ptr<Platform::AudioClipData> Clip(const std::string& name, float seconds) {
        auto clip = Platform::Testing::ToneClip(name, seconds, 1000);
        engine.Assets().Add(clip);
        return clip;
    }

    Platform::SceneObject& Make(const nlohmann::json& object) {
        return engine.Instantiate(Platform::Template("object", object));
    }
    template <class T>
    T& Make(const nlohmann::json& object) {
        return *Make(object).GetComponent<T>();
    }

    static nlohmann::json Component(const std::string& type, nlohmann::json fields) {
        return {{"type", type}, {"fields", std::move(fields)}};
    }
    static nlohmann::json Sound(const std::string& id, const std::string& clip, float volume = 1) {
        return {{"Id", id}, {"Audio", clip}, {"Volume", volume}};
    }
    static nlohmann::json Collection(const std::string& name, nlohmann::json sounds,
                                     const std::string& bgm = "") {
        nlohmann::json fields = {{"Sounds", std::move(sounds)}};
        if (!bgm.empty()) {
            fields["_bgm"] = bgm;
        }
        return {{"name", name},
                {"components", {Component("ZivGames.Audio.AudioDataCollection", fields)}}};
    }

    Platform::Testing::ScopedNullAudio audio;
    Platform::Engine engine;
};

}  // namespace ZivGames::Audio::Testing
