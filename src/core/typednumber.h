#pragma once

#include <QLocale>
#include <QString>

#include <memory>
#include <optional>

// How the program reads a number the user typed, in a box or a prompt.
//
// A typed number is blanks, an optional sign (blanks may follow it), digits
// with separators between them, an optional exponent (marker, optional
// sign, digits), blanks; at least one digit. Any decimal digit Unicode
// knows reads as its value ("٤٦" and "۴۶" are 46 on every desktop), and a
// full-width form as the character it stands for ("１２．５" is 12.5). The
// separators are ".", ",", any space character, "'" and "’", the Arabic
// "٫" and "٬", and the desktop's own decimal and group separators; the
// signs and exponent marker are "-", "+", "e", "E" and the desktop's own.
// The direction marks some formats put around a sign (U+200E, U+200F,
// U+061C) are passed over wherever they stand. Only ".", ",", "٫" and the
// desktop's decimal separator can be a decimal separator. Every figure is
// read exactly, to the nearest long double; nothing when the text is no
// number or its value is not finite.
namespace TypedNumber {

// The reading rules of one desktop format, worked out once for the many
// texts a box reads while the user types.
class Reader {
public:
    explicit Reader(const QLocale& locale);

    // A number typed into a whole-number box. Separators of one kind that
    // group the digits in threes, commas that group an Indian lakh, or the
    // desktop's own as it groups, group them on every desktop ("46.500",
    // "46,500", "46 500" are 46500, "1,00,000" is 100000); with two
    // kinds the last one is the decimal separator ("1.234,567"); a
    // separator that does not group is a decimal one ("46.5"). The caller
    // rounds.
    std::optional<long double> wholeNumber(const QString& text) const;

    // A number typed into the decimal (power-factor) box: at most one
    // separator, the decimal one, "," and "." alike on every desktop, so
    // that the numeric keypad's key works ("0,95" and "0.95").
    std::optional<long double> decimal(const QString& text) const;

    // A price or a length typed into a prompt: as `decimal`, except that a
    // separator other than the desktop's decimal one, standing where a
    // whole-number box would take it as grouping thousands, is refused
    // ("1.250" where the decimal separator is ","): it means a thousands
    // figure to some users and a decimal to others.
    std::optional<long double> amount(const QString& text) const;

    // Which of the boxes' readings a typed text is for.
    enum class Form { WholeNumber, Decimal };

    // What a box of `form` keeps of its text after a keystroke or a paste
    // that left the cursor at `cursor`: the text itself when it reads as a
    // number or digits typed at the cursor or at its end may still make it
    // one ("46 ", "1.000.", "1e-", "-", or empty; "1.5|.000" while a group
    // is typed over); the text without its trailing blanks when only they
    // keep any digit from following ("46500 "); nothing, and the keystroke
    // is refused, when no digit could follow.
    std::optional<QString> whileTyping(const QString& text, qsizetype cursor, Form form) const;

private:
    // The desktop's symbols and grouping, worked out by the constructor.
    struct Symbols;
    std::shared_ptr<const Symbols> m_symbols;
};

// Whether the text holds nothing but blanks and direction marks: what is
// left of a number the user emptied.
bool isBlank(const QString& text);

} // namespace TypedNumber
