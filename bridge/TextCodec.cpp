/*
 * Converts text in one pass from left to right, with no state kept between calls. The UTF-8 reader
 * checks each sequence by its lead byte, gathers a code point and writes one or two UTF-16 units;
 * the way back joins surrogate pairs and leaves the byte layout to appendUtf8. Either way a broken
 * piece is replaced and reading goes on behind it.
 */
#include "bridge/TextCodec.h"

#include <cstdint>

namespace bridge {

namespace {
constexpr char16_t kReplacement = 0xFFFD;

bool isContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// Expects a code point up to U+10FFFF that is no surrogate; utf16ToUtf8 sees to that. U+3042, for
// example, takes the three-byte branch and becomes E3 81 82.
void appendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}
}  // namespace

std::u16string utf8ToUtf16(std::string_view utf8) {
    std::u16string out;
    // Enough for any input: one to three bytes give one unit, four bytes give two, and a broken
    // piece of at least one byte gives one.
    out.reserve(utf8.size());
    size_t i = 0;
    const size_t n = utf8.size();
    while (i < n) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        if (lead < 0x80) {
            out += static_cast<char16_t>(lead);
            ++i;
            continue;
        }
        // Length and the allowed range of the second byte; the narrow ranges
        // rule out overlong forms, UTF-16 surrogates and values past U+10FFFF.
        size_t length = 0;
        unsigned char low = 0x80, high = 0xBF;
        uint32_t cp = 0;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            cp = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            cp = lead & 0x0F;
            if (lead == 0xE0) low = 0xA0;
            // ED A0 would start U+D800, the first surrogate, so the second byte must stop at 9F.
            if (lead == 0xED) high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            cp = lead & 0x07;
            if (lead == 0xF0) low = 0x90;
            if (lead == 0xF4) high = 0x8F;
        } else {
            // Bytes 80 to C1 and F5 to FF cannot start a sequence. Exactly one is consumed, so the
            // loop moves on.
            out += kReplacement;
            ++i;
            continue;
        }
        size_t used = 1;
        bool complete = true;
        while (used < length) {
            if (i + used >= n) {
                complete = false;
                break;
            }
            const auto b = static_cast<unsigned char>(utf8[i + used]);
            const bool ok = used == 1 ? (b >= low && b <= high) : isContinuation(b);
            if (!ok) {
                complete = false;
                break;
            }
            cp = (cp << 6) | (b & 0x3F);
            ++used;
        }
        // The lead byte is already counted, so this advances even when the second byte is bad. E3
        // 81 41 stops with used at 2, gives one U+FFFD, and 41 is then read as the letter A.
        i += used;
        if (!complete) {
            // The valid prefix counts as one broken piece; the byte that broke
            // it is read again as the start of the next one.
            out += kReplacement;
            continue;
        }
        if (cp >= 0x10000) {
            // U+1F600 leaves F600 here: the top ten bits give D83D, the low ten DE00.
            cp -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (cp >> 10));
            out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        } else {
            out += static_cast<char16_t>(cp);
        }
    }
    return out;
}

std::string utf16ToUtf8(std::u16string_view utf16) {
    std::string out;
    out.reserve(utf16.size());
    const size_t n = utf16.size();
    for (size_t i = 0; i < n; ++i) {
        const uint32_t unit = utf16[i];
        // The bound is tested before the next unit is read, so a high surrogate at the very end
        // falls through to the replacement branch.
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < n && utf16[i + 1] >= 0xDC00 &&
            utf16[i + 1] <= 0xDFFF) {
            appendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (utf16[i + 1] - 0xDC00));
            // Skips the low half, which would otherwise be read again as an unpaired surrogate.
            ++i;
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            appendUtf8(out, kReplacement);
        } else {
            appendUtf8(out, unit);
        }
    }
    return out;
}

}  // namespace bridge
