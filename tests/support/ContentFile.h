#pragma once

#include <fstream>
#include <sstream>
#include <string>

namespace Testing {

// The text of a file of the source tree's content folder; empty when it cannot be read.
inline std::string ReadContentFile(const std::string& path) {
    std::ifstream file(std::string(TARROWIND_CONTENT_DIR) + "/" + path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

}  // namespace Testing
