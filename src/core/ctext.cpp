#include "ctext.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace CText {

std::string write(long double value, std::chars_format format, int precision)
{
    // 192 characters hold 120 significant digits with their exponent; the
    // fixed form of a large value may need its 4933 whole digits.
    std::string text(192, '\0');
    for (;;) {
        const auto written = std::to_chars(text.data(), text.data() + text.size(), value, format, precision);
        if (written.ec == std::errc()) {
            text.resize(static_cast<std::size_t>(written.ptr - text.data()));
            return text;
        }
        text.resize(text.size() * 4);
    }
}

int exponentOf(std::string_view scientific)
{
    std::string_view digits = scientific.substr(scientific.find('e') + 1);
    if (digits.starts_with('+'))
        digits.remove_prefix(1);
    int exponent = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), exponent);
    return exponent;
}

namespace {

std::string withoutTrailingZeros(std::string text)
{
    if (text.find('.') == std::string::npos)
        return text;
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.')
        text.pop_back();
    return text;
}

// Whether `value` lies exactly halfway between two 15-digit figures: its
// exact decimal expansion has 16 significant digits, the last a 5.
bool isHalfway(long double value)
{
    const std::string sixteen = write(value, std::chars_format::scientific, 15);
    if (sixteen[sixteen.find('e') - 1] != '5')
        return false;
    // A binary fraction of n fractional bits has n fractional decimal digits:
    // enough digits to write the value exactly.
    int power = 0;
    std::frexp(value, &power);
    const int fractionBits = std::max(0, std::numeric_limits<long double>::digits - power);
    const int wholeDigits = std::max(0, power) * 30103 / 100000 + 1;
    const std::string exact = write(value, std::chars_format::scientific, wholeDigits + fractionBits + 16);
    const std::size_t e = exact.find('e');
    const std::size_t sixteenth = exact.find('.') + 15;
    return exact[sixteenth] == '5' && exact.find_first_not_of('0', sixteenth + 1) == e;
}

// The value in scientific form rounded to 15 significant digits:
// "d.dddddddddddddde±xx".
std::string scientific15(long double value, bool tiesAwayFromZero)
{
    std::string text = write(value, std::chars_format::scientific, 14);
    if (!tiesAwayFromZero || !isHalfway(value))
        return text;
    // The tie's other neighbour is the one away from zero: the 15 leading
    // digits of the exact value, one unit in the last place up.
    text = write(value, std::chars_format::scientific, 15);
    int exponent = exponentOf(text);
    std::string digits = text.substr(text.find('.') - 1, 1) + text.substr(text.find('.') + 1, 14);
    std::size_t at = digits.size();
    while (at > 0 && digits[at - 1] == '9')
        digits[--at] = '0';
    if (at == 0) {
        digits.insert(digits.begin(), '1');
        digits.pop_back();
        ++exponent;
    } else {
        ++digits[at - 1];
    }
    std::string exponentDigits = std::to_string(exponent < 0 ? -exponent : exponent);
    if (exponentDigits.size() < 2)
        exponentDigits.insert(0, "0");
    return (value < 0 ? "-" : "") + digits.substr(0, 1) + '.' + digits.substr(1) + 'e' + (exponent < 0 ? '-' : '+')
        + exponentDigits;
}

// The fixed form of a 15-digit scientific text whose power of ten is
// `exponent`, from -15 up to 14.
std::string fixedFrom(const std::string& scientific, int exponent)
{
    const bool negative = scientific.front() == '-';
    const std::size_t first = negative ? 1 : 0;
    const std::string digits
        = scientific.substr(first, 1) + scientific.substr(first + 2, scientific.find('e') - first - 2);
    std::string text;
    if (exponent < 0)
        text = "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    else
        text = digits.substr(0, static_cast<std::size_t>(exponent) + 1) + '.'
            + digits.substr(static_cast<std::size_t>(exponent) + 1);
    return (negative ? "-" : "") + withoutTrailingZeros(text);
}

} // namespace

std::string general15(long double value, const GeneralSpelling& spelling)
{
    if (value == 0)
        return std::signbit(value) && spelling.signedZero ? "-0" : "0";
    const std::string scientific = scientific15(value, spelling.tiesAwayFromZero);
    const std::size_t e = scientific.find('e');
    const int exponent = exponentOf(scientific);
    if (exponent < spelling.lowestFixedPower || exponent >= 15) {
        // The scientific text spells the exponent as printf does.
        return withoutTrailingZeros(scientific.substr(0, e)) + spelling.exponentLetter
            + (spelling.printfExponent ? scientific.substr(e + 1) : std::to_string(exponent));
    }
    return fixedFrom(scientific, exponent);
}

} // namespace CText
