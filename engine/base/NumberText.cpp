/*
 * Converts between numbers and text with from_chars and to_chars, so the result does not depend on
 * the locale. The parsers write to out only on success.
 */
#include "engine/base/NumberText.h"

#include <charconv>
#include <cmath>

namespace engine::numbers {

namespace {
// from_chars takes no '+'; a lone sign before another sign is not a number.
std::string_view withoutPlus(std::string_view text) {
    if (text.size() > 1 && text[0] == '+' && text[1] != '-' && text[1] != '+') text.remove_prefix(1);
    return text;
}
}  // namespace

bool parseDouble(std::string_view text, double& out, bool allowNonFinite) {
    text = withoutPlus(text);
    double value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value, std::chars_format::general);
    // The whole text must be the number: "1.5x" and " 1" both fail. So does 1e999, even when
    // allowNonFinite admits "inf".
    if (text.empty() || ec != std::errc() || ptr != end) return false;
    if (!allowNonFinite && !std::isfinite(value)) return false;
    out = value;
    return true;
}

bool parseInteger(std::string_view text, long long& out, bool* outOfRange) {
    if (outOfRange) *outOfRange = false;
    text = withoutPlus(text);
    long long value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value, 10);
    // Reported only when the text is otherwise a valid integer: twenty nines set the flag, the
    // same digits followed by x do not. The function returns false either way.
    if (ec == std::errc::result_out_of_range && ptr == end && outOfRange) *outOfRange = true;
    if (text.empty() || ec != std::errc() || ptr != end) return false;
    out = value;
    return true;
}

// Returns how many characters were used, including leading blanks and a plus, or 0 when no number
// starts there. For " +2.5px" two are skipped and three parsed, giving 5.
size_t parseLeadingDouble(std::string_view text, double& out) {
    size_t start = 0;
    while (start < text.size() && (text[start] == ' ' || (text[start] >= '\t' && text[start] <= '\r')))
        ++start;
    std::string_view rest = withoutPlus(text.substr(start));
    const size_t skipped = text.size() - rest.size();
    double value = 0;
    const auto [ptr, ec] =
        std::from_chars(rest.data(), rest.data() + rest.size(), value, std::chars_format::general);
    if (ptr == rest.data()) return 0;
    if (ec == std::errc::result_out_of_range) {
        // As strtod does: too small is zero, too large the largest magnitude, each with its sign.
        const std::string_view used = rest.substr(0, static_cast<size_t>(ptr - rest.data()));
        const size_t e = used.find_first_of("eE");
        // The exponent's sign tells the two cases apart: 1e-999 becomes 0, -1e999 becomes
        // -HUGE_VAL.
        const bool tiny = e != std::string_view::npos && e + 1 < used.size() && used[e + 1] == '-';
        value = std::copysign(tiny ? 0.0 : HUGE_VAL, rest[0] == '-' ? -1.0 : 1.0);
    }
    out = value;
    return skipped + static_cast<size_t>(ptr - rest.data());
}

std::string formatDouble(double value, int significantDigits) {
    char buffer[64];
    const auto [ptr, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, significantDigits);
    // Text that does not fit the buffer gives an empty string. With three digits, 1234567 becomes
    // 1.23e+06.
    return ec == std::errc() ? std::string(buffer, ptr) : std::string();
}

// Keeps trailing zeros: 2.5 with two decimals gives 2.50.
std::string formatFixed(double value, int decimals) {
    char buffer[400];  // the largest double written out in full
    const auto [ptr, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    return ec == std::errc() ? std::string(buffer, ptr) : std::string();
}

}  // namespace engine::numbers
