#pragma once
// Numbers read from and written to text the same way in every locale. The
// C library's strtod, strtof and printf follow the process locale, which a
// host (the JVM does) may set to one with a decimal comma.
#include <cstddef>
#include <string>
#include <string_view>

namespace engine::numbers {

// The whole text is one decimal number ("+1.5", "-2e3"); no hex, no spaces,
// nothing after it. Infinities and NaN are refused unless allowNonFinite.
bool parseDouble(std::string_view text, double& out, bool allowNonFinite = false);
// The whole text is a decimal integer with an optional sign; false when it
// does not fit (outOfRange is then set).
bool parseInteger(std::string_view text, long long& out, bool* outOfRange = nullptr);
// The number at the start of the text, after blanks, as strtod reads one
// (without hex): answers how many characters it used, 0 when none.
size_t parseLeadingDouble(std::string_view text, double& out);
// Shortest text that reads back as the same value with `significantDigits`
// at most, as printf's %.<n>g does in the C locale.
std::string formatDouble(double value, int significantDigits);
// `decimals` digits after the point, as printf's %.<n>f does in the C locale.
std::string formatFixed(double value, int decimals);

}  // namespace engine::numbers
