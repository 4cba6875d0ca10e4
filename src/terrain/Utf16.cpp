/*
 * Decodes UTF-8 one code point at a time and writes each as one or two UTF-16 units. Utf8ToUtf16
 * runs the loop: DecodeOne reads the front of the remaining text, AppendUtf16 stores the result,
 * and the decoded length says how far to advance. Malformed input does not stop the loop; it
 * consumes one byte and yields U+FFFD.
 */
#include "terrain/Utf16.h"

namespace VoxelEngine {

namespace {

constexpr char32_t Replacement = 0xFFFD;

struct Decoded {
    char32_t codePoint;
    // At least 1, even for a replacement, so the loop in Utf8ToUtf16 ends.
    std::size_t length;
};

bool IsContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

struct LeadByte {
    std::size_t length;  // 0 for a byte that cannot start a sequence
    char32_t bits;
    char32_t smallest;  // shorter forms are overlong
};

LeadByte ReadLead(unsigned char lead) {
    if ((lead & 0xE0) == 0xC0) {
        return {2, lead & 0x1Fu, 0x80};
    }
    if ((lead & 0xF0) == 0xE0) {
        return {3, lead & 0x0Fu, 0x800};
    }
    if ((lead & 0xF8) == 0xF0) {
        return {4, lead & 0x07u, 0x10000};
    }
    return {0, 0, 0};
}

// The code point at the start of text (not empty), or a replacement for one byte.
Decoded DecodeOne(std::string_view text) {
    const auto first = static_cast<unsigned char>(text[0]);
    if (first < 0x80) {
        return {first, 1};
    }
    const LeadByte lead = ReadLead(first);
    if (lead.length == 0 || text.size() < lead.length) {
        return {Replacement, 1};
    }
    char32_t codePoint = lead.bits;
    for (std::size_t n = 1; n < lead.length; ++n) {
        const auto byte = static_cast<unsigned char>(text[n]);
        if (!IsContinuation(byte)) {
            return {Replacement, 1};
        }
        // Six more bits per byte: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        codePoint = (codePoint << 6) | (byte & 0x3F);
    }
    const bool surrogate = codePoint >= 0xD800 && codePoint <= 0xDFFF;
    // C0 80 decodes to 0, which is below 0x80 and so overlong.
    if (codePoint < lead.smallest || codePoint > 0x10FFFF || surrogate) {
        return {Replacement, 1};
    }
    return {codePoint, lead.length};
}

void AppendUtf16(std::u16string& out, char32_t codePoint) {
    if (codePoint < 0x10000) {
        out.push_back(static_cast<char16_t>(codePoint));
        return;
    }
    // U+1F600 leaves 0xF600, giving the pair D83D DE00.
    const char32_t offset = codePoint - 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (offset >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (offset & 0x3FF)));
}

}  // namespace

std::u16string Utf8ToUtf16(std::string_view utf8) {
    std::u16string out;
    // Enough for any input: four bytes make at most two units, and each rejected byte makes one.
    out.reserve(utf8.size());
    while (!utf8.empty()) {
        const Decoded decoded = DecodeOne(utf8);
        AppendUtf16(out, decoded.codePoint);
        utf8.remove_prefix(decoded.length);
    }
    return out;
}

}  // namespace VoxelEngine
