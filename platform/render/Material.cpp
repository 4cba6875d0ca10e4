/*
 * Keeps shader values in one map per value type, so a single property name can hold a float, a
 * colour and a texture side by side. Writes share one insert-or-overwrite helper, while reads fall
 * back to a default and never add an entry.
 */
#include "platform/render/Material.h"

namespace Platform {

namespace {

template <class Map, class Value>
void Store(Map& values, std::string_view property, Value value) {
    // The maps order with std::less<>, so the lookup takes the string_view directly and a
    // std::string key is built only for a new property.
    if (auto found = values.find(property); found != values.end()) {
        found->second = std::move(value);
    } else {
        values.emplace(std::string(property), std::move(value));
    }
}

}  // namespace

float Material::GetFloat(std::string_view property) const {
    const auto found = _floats.find(property);
    return found != _floats.end() ? found->second : 0.0f;
}

void Material::SetFloat(std::string_view property, float value) {
    Store(_floats, property, value);
}

glm::vec4 Material::GetColor(std::string_view property) const {
    const auto found = _colors.find(property);
    return found != _colors.end() ? found->second : glm::vec4(0.0f);
}

void Material::SetColor(std::string_view property, const glm::vec4& value) {
    Store(_colors, property, value);
}

const std::string& Material::GetTexture(std::string_view property) const {
    // The result is a reference, so the fallback has to outlive the call.
    static const std::string none;
    const auto found = _textures.find(property);
    return found != _textures.end() ? found->second : none;
}

void Material::SetTexture(std::string_view property, std::string textureName) {
    Store(_textures, property, std::move(textureName));
}

void Material::EnableKeyword(std::string_view keyword) {
    if (!_keywords.contains(keyword)) {
        _keywords.emplace(keyword);
    }
}

void Material::DisableKeyword(std::string_view keyword) {
    if (auto found = _keywords.find(keyword); found != _keywords.end()) {
        _keywords.erase(found);
    }
}

}  // namespace Platform
