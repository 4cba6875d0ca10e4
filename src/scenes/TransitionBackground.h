#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Sprite.h"

namespace Platform {
class FieldVisitor;
}

namespace ZivGames::SceneManagement {

// The picture the transition shows while it changes to one scene.
struct TransitionBackgroundData {
    std::string _scene;
    std::shared_ptr<Platform::Ui::Sprite> _backgroundSprite;

    void VisitFields(Platform::FieldVisitor& visitor);
};

// The transition's pictures by scene name, as the scene data lists them.
class TransitionBackground {
public:
    TransitionBackground() = default;
    explicit TransitionBackground(std::vector<TransitionBackgroundData> data)
        : _data(std::move(data)) {}

    bool Contains(const std::string& scene) const;
    // The first entry of the scene; the scene must be contained.
    const TransitionBackgroundData& operator[](const std::string& scene) const;

    void VisitFields(Platform::FieldVisitor& visitor);

private:
    std::vector<TransitionBackgroundData> _data;
};

}  // namespace ZivGames::SceneManagement
