#pragma once

#include <glm/vec4.hpp>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "platform/core/Asset.h"

namespace Platform {

// What a renderer draws a mesh with: a shader by name and the shader's values by property name
// ("_AmbientLight", "_Color", "_MainTex"), plus the shader keywords that are enabled.
class Material : public Asset {
public:
    Material(std::string name, std::string shaderName)
        : Asset(std::move(name)), _shaderName(std::move(shaderName)) {}

    const std::string& ShaderName() const { return _shaderName; }
    void SetShaderName(std::string shaderName) { _shaderName = std::move(shaderName); }

    bool HasFloat(std::string_view property) const { return _floats.contains(property); }
    // 0 when the property was never set.
    float GetFloat(std::string_view property) const;
    void SetFloat(std::string_view property, float value);

    bool HasColor(std::string_view property) const { return _colors.contains(property); }
    // Transparent black when the property was never set.
    glm::vec4 GetColor(std::string_view property) const;
    void SetColor(std::string_view property, const glm::vec4& value);

    bool HasTexture(std::string_view property) const { return _textures.contains(property); }
    // The texture asset's name; empty when the property was never set.
    const std::string& GetTexture(std::string_view property) const;
    void SetTexture(std::string_view property, std::string textureName);

    void EnableKeyword(std::string_view keyword);
    void DisableKeyword(std::string_view keyword);
    bool IsKeywordEnabled(std::string_view keyword) const { return _keywords.contains(keyword); }
    const std::set<std::string, std::less<>>& Keywords() const { return _keywords; }

private:
    std::string _shaderName;
    std::map<std::string, float, std::less<>> _floats;
    std::map<std::string, glm::vec4, std::less<>> _colors;
    std::map<std::string, std::string, std::less<>> _textures;
    std::set<std::string, std::less<>> _keywords;
};

}  // namespace Platform
