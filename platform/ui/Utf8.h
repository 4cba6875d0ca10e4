#pragma once

#include <string>
#include <string_view>

namespace Platform::Ui {

// Code points of UTF-8 text. A byte that does not start a whole, valid sequence
// (overlong, surrogate, beyond U+10FFFF or cut off) gives one U+FFFD, and decoding goes on
// at the next byte.
std::u32string DecodeUtf8(std::string_view text);

}  // namespace Platform::Ui
