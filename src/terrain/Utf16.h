#pragma once

#include <string>
#include <string_view>

namespace VoxelEngine {

// The UTF-16 code units of a UTF-8 text. Each malformed byte sequence becomes one U+FFFD.
std::u16string Utf8ToUtf16(std::string_view utf8);

}  // namespace VoxelEngine
