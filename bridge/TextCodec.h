#pragma once
// UTF-8 <-> UTF-16 conversion for strings crossing into and out of the JVM.
// Ill-formed input never fails: each broken piece becomes U+FFFD, so a bad
// byte in game text cannot make the host see a truncated or garbled call.
#include <string>
#include <string_view>

namespace bridge {

// Each maximal ill-formed subsequence becomes one U+FFFD; code points above
// U+FFFF become surrogate pairs.
std::u16string utf8ToUtf16(std::string_view utf8);

// Unpaired surrogates become U+FFFD.
std::string utf16ToUtf8(std::u16string_view utf16);

}  // namespace bridge
