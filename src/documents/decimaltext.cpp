/*
 * Reads plain decimal text into a signed 64-bit count of ten-thousandths ("ticks"), rounding half
 * to even, and turns ticks back into a float and a float into text. `toTicks` first splits the
 * text into significant digits and a power of ten, then shifts them into ticks, refusing any value
 * beyond the int64 range.
 */
#include "decimaltext.h"

#include "ctext.h"

#include <algorithm>
#include <limits>

namespace DecimalText {

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// magnitude × 10 + digit, refusing anything above `limit`.
bool appendDigit(std::uint64_t& magnitude, int digit, std::uint64_t limit)
{
    // Tests magnitude × 10 + digit ≤ limit without overflowing: with limit 2^63−1 and digit 8, any
    // magnitude above 922337203685477579 is refused.
    if (magnitude > (limit - static_cast<std::uint64_t>(digit)) / 10)
        return false;
    magnitude = magnitude * 10 + static_cast<std::uint64_t>(digit);
    return true;
}

} // namespace

// Takes only sign, digits, optional fraction and exponent, with no blanks: "12.5" gives digits
// "125", exponent −1, so 125 × 10^3 = 125000 ticks.
std::optional<std::int64_t> toTicks(std::string_view text)
{
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }

    // value = digits × 10^exponent
    std::string digits;
    long long exponent = 0;
    bool anyDigit = false;
    for (; i < text.size() && isDigit(text[i]); ++i) {
        digits += text[i];
        anyDigit = true;
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        for (; i < text.size() && isDigit(text[i]); ++i) {
            digits += text[i];
            --exponent;
            anyDigit = true;
        }
    }
    if (!anyDigit)
        return std::nullopt;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool negativeExponent = false;
        if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
            negativeExponent = text[i] == '-';
            ++i;
        }
        if (i >= text.size() || !isDigit(text[i]))
            return std::nullopt;
        // Saturates far beyond any exponent that could still matter.
        long long written = 0;
        for (; i < text.size() && isDigit(text[i]); ++i)
            written = std::min<long long>(written * 10 + (text[i] - '0'), 1'000'000'000LL);
        exponent += negativeExponent ? -written : written;
    }
    if (i != text.size())
        return std::nullopt;

    // All zeros, "-0" included, read as 0 ticks.
    const std::size_t first = digits.find_first_not_of('0');
    if (first == std::string::npos)
        return 0;
    digits.erase(0, first);
    const std::size_t last = digits.find_last_not_of('0');
    // Trailing zeros move into the exponent: "1200" becomes "12" with exponent 2.
    exponent += static_cast<long long>(digits.size() - 1 - last);
    digits.erase(last + 1);

    // A negative value may reach 2^63, one more than a positive one.
    const std::uint64_t limit = negative ? std::uint64_t { 1 } << 63 : (std::uint64_t { 1 } << 63) - 1;
    const long long shift = exponent + 4; // ten-thousandths
    std::uint64_t magnitude = 0;
    if (shift >= 0) {
        // Beyond 19 the value is at least 10^20, above any limit; this also bounds the loop below.
        if (shift > 19)
            return std::nullopt;
        for (char c : digits) {
            if (!appendDigit(magnitude, c - '0', limit))
                return std::nullopt;
        }
        for (long long n = 0; n < shift; ++n) {
            if (!appendDigit(magnitude, 0, limit))
                return std::nullopt;
        }
    } else {
        // Digits below a ten-thousandth are rounded half to even: "0.00015" keeps 1, drops "5",
        // and rounds up to 2 because 1 is odd; "0.00005" stays 0.
        const auto dropped = static_cast<std::size_t>(-shift);
        const std::size_t kept = digits.size() > dropped ? digits.size() - dropped : 0;
        for (std::size_t n = 0; n < kept; ++n) {
            if (!appendDigit(magnitude, digits[n] - '0', limit))
                return std::nullopt;
        }
        // The dropped part is digits[kept...], preceded by zeros when the
        // number has fewer digits than are dropped; trailing zeros are gone,
        // so a dropped part longer than one digit is never all zeros.
        if (dropped <= digits.size()) {
            // With more digits dropped than there are, the dropped part starts with a zero, is
            // below half, and never rounds up.
            const char lead = digits[kept];
            const bool moreAfterLead = digits.size() - kept > 1;
            const bool up = lead > '5' || (lead == '5' && (moreAfterLead || magnitude % 2 == 1));
            if (up) {
                // The rounding step itself would pass the limit.
                if (magnitude >= limit)
                    return std::nullopt;
                ++magnitude;
            }
        }
    }
    // 2^63 has no positive int64 form to negate, so it maps straight to the minimum.
    if (negative)
        return magnitude == (std::uint64_t { 1 } << 63) ? std::numeric_limits<std::int64_t>::min()
                                                        : -static_cast<std::int64_t>(magnitude);
    return static_cast<std::int64_t>(magnitude);
}

float ticksToFloat(std::int64_t ticks)
{
    // Dividing in long double rounds once, to float only.
    return static_cast<float>(static_cast<long double>(ticks) / 10000.0L);
}

std::string general15(float value)
{
    // The file holds no minus zero.
    if (value == 0.0f)
        return "0";
    return CText::general15(value, CText::ProgramShortForm); // widened exactly
}

} // namespace DecimalText
