/*
 * A lookup by exact scene name over a plain list, searched from the front. Callers ask Contains
 * first and index only on true, since indexing has no fallback picture.
 */
#include "scenes/TransitionBackground.h"

#include <algorithm>
#include <stdexcept>

#include "platform/core/FieldVisitor.h"

namespace ZivGames::SceneManagement {

void TransitionBackgroundData::VisitFields(Platform::FieldVisitor& visitor) {
    visitor.Field("_scene", _scene);
    visitor.Field("_backgroundSprite", _backgroundSprite);
}

bool TransitionBackground::Contains(const std::string& scene) const {
    return std::ranges::any_of(_data, [&](const auto& entry) { return entry._scene == scene; });
}

const TransitionBackgroundData& TransitionBackground::operator[](const std::string& scene) const {
    const auto found =
        std::ranges::find_if(_data, [&](const auto& entry) { return entry._scene == scene; });
    // An unlisted scene throws instead of yielding an empty entry. The reference returned
    // otherwise points into the list and ends with it.
    if (found == _data.end()) {
        throw std::out_of_range("No transition background for scene " + scene);
    }
    return *found;
}

void TransitionBackground::VisitFields(Platform::FieldVisitor& visitor) {
    visitor.Field("_data", _data);
}

}  // namespace ZivGames::SceneManagement
