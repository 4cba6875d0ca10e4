/*
 * Decodes, counts and trims UTF-8 text. Decoding checks each sequence and replaces bad bytes,
 * while the other functions only tell starting bytes from continuation bytes (binary 10xxxxxx) and
 * so rely on valid input. None of them keeps state between calls.
 */
#include "platform/ui/Utf8.h"

#include <cstdint>

namespace Platform::Ui {
namespace {

constexpr char32_t Replacement = 0xFFFD;

bool StartsCharacter(char byte) {
    return (static_cast<std::uint8_t>(byte) & 0xC0) != 0x80;
}

struct Lead {
    int length;         // bytes of the sequence, 0 for a byte that cannot start one
    char32_t bits;      // the lead byte's share of the code point
    char32_t smallest;  // below this the sequence is overlong
};

Lead ReadLead(std::uint8_t byte) {
    if (byte < 0x80) {
        return {1, byte, 0};
    }
    if ((byte & 0xE0) == 0xC0) {
        return {2, byte & 0x1Fu, 0x80};
    }
    if ((byte & 0xF0) == 0xE0) {
        return {3, byte & 0x0Fu, 0x800};
    }
    if ((byte & 0xF8) == 0xF0) {
        return {4, byte & 0x07u, 0x10000};
    }
    return {0, 0, 0};
}

bool IsValid(char32_t point, char32_t smallest) {
    return point >= smallest && point <= 0x10FFFF && (point < 0xD800 || point > 0xDFFF);
}

}  // namespace

std::u32string DecodeUtf8(std::string_view text) {
    std::u32string points;
    // Each code point uses up at least one byte, so the byte count is an upper bound.
    points.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const Lead lead = ReadLead(static_cast<std::uint8_t>(text[i]));
        char32_t point = lead.bits;
        int read = 1;
        while (read < lead.length && i + read < text.size() &&
               (static_cast<std::uint8_t>(text[i + read]) & 0xC0) == 0x80) {
            // Each continuation byte adds six bits: E2 82 AC starts at 0x2, becomes 0x82, then
            // 0x20AC.
            point = (point << 6) | (static_cast<std::uint8_t>(text[i + read]) & 0x3Fu);
            ++read;
        }
        const bool valid = lead.length > 0 && read == lead.length && IsValid(point, lead.smallest);
        points.push_back(valid ? point : Replacement);
        // A bad sequence skips one byte only: C0 80 gives 0, below the smallest 0x80, so C0 is
        // replaced, and then 80 is replaced on its own.
        i += valid ? read : 1;
    }
    return points;
}

std::size_t CountUtf8Characters(std::string_view text) {
    std::size_t count = 0;
    for (char byte : text) {
        count += StartsCharacter(byte) ? 1 : 0;
    }
    return count;
}

std::string_view FirstUtf8Characters(std::string_view text, std::size_t count) {
    std::size_t seen = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Cuts where character number count + 1 starts: "aéb" with count 2 has starts at bytes 0,
        // 1 and 3, and returns the first three bytes.
        if (StartsCharacter(text[i]) && seen++ == count) {
            return text.substr(0, i);
        }
    }
    return text;
}

void PopUtf8Character(std::string& text) {
    while (!text.empty()) {
        // Read before the pop, since the byte is gone afterwards; continuation bytes are dropped
        // until the starting byte has gone too.
        const bool start = StartsCharacter(text.back());
        text.pop_back();
        if (start) {
            return;
        }
    }
}

}  // namespace Platform::Ui
