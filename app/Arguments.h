#pragma once

#include <array>
#include <glm/vec2.hpp>
#include <optional>
#include <string>

namespace Tarrowind {

// Two numbers with a separator between them, such as "1,2" or "640x360".
std::optional<std::array<float, 2>> ParsePair(const std::string& text, char separator);
// A picture or window size "WxH", each 1..8192; throws CLI::ValidationError naming `option`.
glm::ivec2 ParseSize(const std::string& text, const std::string& option = "--size");

}  // namespace Tarrowind
