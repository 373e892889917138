/*
 * Checks the bridge's conversions between UTF-8 and UTF-16, above all what becomes of malformed
 * input. A table of named cases feeds one parameterized test for the way to UTF-16, and a plain
 * test covers the way back and the round trip. No JVM is involved.
 */
#include <gtest/gtest.h>

#include <cctype>

#include "bridge/TextCodec.h"

namespace {

struct Utf8Case {
    const char* what;
    std::string utf8;
    std::u16string utf16;
};

// gtest finds this by argument-dependent lookup and prints the label instead of the raw strings.
void PrintTo(const Utf8Case& c, std::ostream* os) { *os << c.what; }

class Utf8ToUtf16 : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8ToUtf16, ConvertsAndReplacesEachBrokenPieceOnce) {
    EXPECT_EQ(bridge::utf8ToUtf16(GetParam().utf8), GetParam().utf16) << GetParam().what;
}

// A cut-off but valid start counts as one broken piece: E3 81 gives one U+FFFD. In E0 80 AF the 80
// may not follow E0, so each of the three bytes is replaced separately.
INSTANTIATE_TEST_SUITE_P(
    Cases, Utf8ToUtf16,
    ::testing::Values(
        Utf8Case{"ascii with a NUL inside", std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
        Utf8Case{"two- and three-byte", "\xC3\xA9\xE6\x97\xA5\xE6\x9C\xAC", u"\u00E9\u65E5\u672C"},
        Utf8Case{"four-byte becomes a surrogate pair", "\xF0\x9F\x8E\x89", u"\xD83C\xDF89"},
        Utf8Case{"highest code point", "\xF4\x8F\xBF\xBF", u"\xDBFF\xDFFF"},
        Utf8Case{"stray continuation and bad leads", "\x80x\xC0\xC1\xF5\xFF",
                 u"\uFFFDx\uFFFD\uFFFD\uFFFD\uFFFD"},
        Utf8Case{"truncated at the end", "ok\xE3\x81", u"ok\uFFFD"},
        Utf8Case{"truncated before ascii", "\xF0\x9F\x8Ex", u"\uFFFDx"},
        Utf8Case{"overlong three-byte", "\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},
        Utf8Case{"encoded surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
        Utf8Case{"above U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        Utf8Case{"broken piece then a good character", "\xE3\x81\xE3\x81\x82", u"\uFFFD\u3042"}),
    [](const ::testing::TestParamInfo<Utf8Case>& info) {
        std::string name;
        // Test names may hold only letters, digits and underscores, and must differ: "four-byte
        // becomes a surrogate pair" turns into four_byte_becomes_a_surrogate_pair.
        for (const char* p = info.param.what; *p; ++p)
            name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return name;
    });

TEST(Utf16ToUtf8, RoundTripsEveryPlaneAndReplacesLoneSurrogates) {
    const std::string text = "A\xC3\xA9\xE6\x97\xA5\xF0\x9F\x8E\x89";
    EXPECT_EQ(bridge::utf16ToUtf8(bridge::utf8ToUtf16(text)), text);
    EXPECT_EQ(bridge::utf16ToUtf8(u"\xD800x"), "\xEF\xBF\xBDx");
    EXPECT_EQ(bridge::utf16ToUtf8(u"x\xDC00"), "x\xEF\xBF\xBD");
    // Both surrogates are there but in the wrong order, so they do not form a pair and each is
    // replaced.
    EXPECT_EQ(bridge::utf16ToUtf8(u"\xDC00\xD800"), "\xEF\xBF\xBD\xEF\xBF\xBD");
    EXPECT_EQ(bridge::utf16ToUtf8(std::u16string(u"\0", 1)), std::string("\0", 1));
}

}  // namespace
