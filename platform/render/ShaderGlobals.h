#pragma once

#include <glm/vec4.hpp>
#include <string>
#include <string_view>

namespace Platform {

// Shader values and keywords every material sees unless it sets its own (main thread only).
class ShaderGlobals {
public:
    // 0 for a name never set.
    static float GetGlobalFloat(std::string_view name);
    static void SetGlobalFloat(std::string_view name, float value);
    // Transparent black for a name never set.
    static glm::vec4 GetGlobalColor(std::string_view name);
    static void SetGlobalColor(std::string_view name, const glm::vec4& color);
    static bool HasGlobalFloat(std::string_view name);
    static bool HasGlobalColor(std::string_view name);

    static void EnableKeyword(std::string_view keyword);
    static void DisableKeyword(std::string_view keyword);
    static bool IsKeywordEnabled(std::string_view keyword);

    static int GlobalMaximumLOD();
    static void SetGlobalMaximumLOD(int lod);

    // Rises with every change, so a backend can tell when to upload again.
    static unsigned Version();
    // Forgets every value and keyword.
    static void Reset();
};

}  // namespace Platform
