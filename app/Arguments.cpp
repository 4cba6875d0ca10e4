/*
 * Turns option text into checked numbers. The size parser builds on the pair parser and adds the
 * range limit and the error text.
 */
#include "Arguments.h"

#include <CLI/CLI.hpp>
#include <sstream>

namespace Tarrowind {

std::optional<std::array<float, 2>> ParsePair(const std::string& text, char separator) {
    std::array<float, 2> values{};
    char between = 0;
    std::istringstream in(text);
    // The peek makes leftover text a failure: "640x360" passes, "640x360p" does not.
    if (in >> values[0] >> between >> values[1] && between == separator && in.peek() == EOF) {
        return values;
    }
    return std::nullopt;
}

glm::ivec2 ParseSize(const std::string& text, const std::string& option) {
    const auto pair = ParsePair(text, 'x');
    if (!pair || (*pair)[0] < 1 || (*pair)[1] < 1 || (*pair)[0] > 8192 || (*pair)[1] > 8192) {
        throw CLI::ValidationError(option, "expects WxH, each 1..8192: " + text);
    }
    return {static_cast<int>((*pair)[0]), static_cast<int>((*pair)[1])};
}

}  // namespace Tarrowind
