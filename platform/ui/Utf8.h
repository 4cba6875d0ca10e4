#pragma once

#include <string>
#include <string_view>

namespace Platform::Ui {

// Code points of UTF-8 text. A byte that does not start a whole, valid sequence
// (overlong, surrogate, beyond U+10FFFF or cut off) gives one U+FFFD, and decoding goes on
// at the next byte.
std::u32string DecodeUtf8(std::string_view text);

// Characters of valid UTF-8 text, counted by the bytes that start them.
std::size_t CountUtf8Characters(std::string_view text);
// The first `count` characters of valid UTF-8 text, whole.
std::string_view FirstUtf8Characters(std::string_view text, std::size_t count);
// Removes the last character, with all its bytes; nothing when empty.
void PopUtf8Character(std::string& text);

}  // namespace Platform::Ui
