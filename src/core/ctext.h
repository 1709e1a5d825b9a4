#pragma once

#include <charconv>
#include <string>
#include <string_view>

// Numbers written as printf writes them in the C locale ("." as the decimal
// point, "e±dd" as the exponent), whatever locale the process runs under:
// the start of every figure the program shows or stores.
namespace CText {

std::string write(long double value, std::chars_format format, int precision);

// The power of ten of a text in the scientific form `write` gives.
int exponentOf(std::string_view scientific);

// How the general form is spelt: the letter and digits of its power of ten,
// the lowest power of ten still written in fixed notation, how a value
// halfway between two 15-digit figures rounds, and whether a negative zero
// shows its sign.
struct GeneralSpelling {
    char exponentLetter;
    bool printfExponent; // "E+15", "E-06": a sign and at least two digits; else "E15", "E-6"
    int lowestFixedPower;
    bool tiesAwayFromZero; // else to the even neighbour, as printf
    bool signedZero;
};

// The program's figures: "1E+15", "9E-06", fixed notation from 0.00001, a
// decade further down than printf's %g; halves to even.
inline constexpr GeneralSpelling ProgramForm {
    .exponentLetter = 'E',
    .printfExponent = true,
    .lowestFixedPower = -5,
    .tiesAwayFromZero = false,
    .signedZero = true,
};
// The same with the shortest power of ten, as project files hold it: "1E15", "9E-6".
inline constexpr GeneralSpelling ProgramShortForm {
    .exponentLetter = 'E',
    .printfExponent = false,
    .lowestFixedPower = -5,
    .tiesAwayFromZero = false,
    .signedZero = true,
};
// Qt's QString::number(value, 'g', 15), which the catalogue's real numbers
// have always read as when read as text: printf's "%.15g" spelling ("1e+15",
// "1e-05", fixed notation from 0.0001) but halves away from zero and a zero
// without its sign.
inline constexpr GeneralSpelling QtForm {
    .exponentLetter = 'e',
    .printfExponent = true,
    .lowestFixedPower = -4,
    .tiesAwayFromZero = true,
    .signedZero = false,
};

// The general form: 15 significant digits, trailing zeros and a trailing
// point dropped; fixed notation from the spelling's lowest power of ten up
// to 1e15, scientific outside that, the magnitude being that of the value
// rounded to 15 digits. The value must be finite.
std::string general15(long double value, const GeneralSpelling& spelling);

} // namespace CText
