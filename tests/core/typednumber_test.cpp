// Reading what the user types: one rule for every box and prompt, in any
// locale, and whatever the C library's locale.

#include "desktoplocale.h"
#include "typednumber.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>

namespace {

const QLocale spanish(QLocale::Spanish, QLocale::Spain);
const QLocale english(QLocale::English, QLocale::UnitedStates);

struct TypedCase {
    const char* text;
    std::optional<long double> spanish;
    std::optional<long double> english;
};

using Reading = std::optional<long double> (TypedNumber::Reader::*)(const QString&) const;

void expectRead(Reading reading, const TypedCase& c)
{
    for (const char* desktop : testutils::DesktopCLocales) {
        const testutils::ScopedCLocale running(desktop);
        for (const auto& [locale, expected] : { std::pair { spanish, c.spanish }, std::pair { english, c.english } }) {
            SCOPED_TRACE(std::string(desktop) + " " + locale.name().toStdString() + " \"" + c.text + "\"");
            const std::optional<long double> value = (TypedNumber::Reader(locale).*reading)(QString::fromUtf8(c.text));
            ASSERT_EQ(value.has_value(), expected.has_value());
            if (expected) {
                EXPECT_EQ(*value, *expected);
            }
        }
    }
}

constexpr std::nullopt_t none = std::nullopt;

} // namespace

// A decimal: "," or "." is the decimal separator in every locale; a second
// separator, a group separator among them, makes no number.
TEST(TypedNumber, DecimalTakesEitherSeparatorAndOnlyOne)
{
    const TypedCase cases[] = {
        { "12,5", 12.5L, 12.5L },
        { "12.5", 12.5L, 12.5L },
        { "0,95", 0.95L, 0.95L },
        { "0.955", 0.955L, 0.955L },
        { "  7 \t", 7.0L, 7.0L },
        { "-3,25", -3.25L, -3.25L },
        { "+3", 3.0L, 3.0L },
        { "1e3", 1000.0L, 1000.0L },
        { "1,5E-2", 0.015L, 0.015L },
        { ",5", 0.5L, 0.5L },
        { "5.", 5.0L, 5.0L },
        { "46.500", 46.5L, 46.5L },
        { "1.234,5", none, none },
        { "1,234.5", none, none },
        { "0,9.5", none, none },
        { "1 000", none, none },
        { "", none, none },
        { "   ", none, none },
        { "abc", none, none },
        { "e5", none, none },
        { "1e", none, none },
        { "1e+", none, none },
        { "--1", none, none },
        { ".", none, none },
        { "12.5€", none, none },
        { "0x10", none, none },
        { "inf", none, none },
        { "nan", none, none },
        { "1e99999", none, none },
    };
    for (const TypedCase& c : cases)
        expectRead(&TypedNumber::Reader::decimal, c);
}

// A whole-number box: separators of one kind standing in threes group, on
// every desktop and whatever the desktop calls its decimal separator; with
// two kinds the last is the decimal one; any other separator is a decimal
// one, and a blank or apostrophe that does not group makes no number.
TEST(TypedNumber, WholeNumberGroupsInThreesOnEveryDesktop)
{
    const TypedCase cases[] = {
        { "46.500", 46500.0L, 46500.0L },
        { "46,500", 46500.0L, 46500.0L },
        { "46 500", 46500.0L, 46500.0L },
        { "46\u00A0500", 46500.0L, 46500.0L },
        { "46'500", 46500.0L, 46500.0L },
        { "46\u2019500", 46500.0L, 46500.0L },
        { "1.000.000", 1000000.0L, 1000000.0L },
        { "1,000,000", 1000000.0L, 1000000.0L },
        { "1 000 000", 1000000.0L, 1000000.0L },
        { "-1.500", -1500.0L, -1500.0L },
        { " - 46 500 ", -46500.0L, -46500.0L },
        // Two kinds: the last separator is the decimal one.
        { "46.500,7", 46500.7L, 46500.7L },
        { "46,500.7", 46500.7L, 46500.7L },
        { "1.234,567", 1234.567L, 1234.567L },
        { "1,234.567", 1234.567L, 1234.567L },
        { "1 000,5", 1000.5L, 1000.5L },
        { "1'000.5", 1000.5L, 1000.5L },
        { "1.000,", 1000.0L, 1000.0L },
        { "12.34,5", none, none }, // what stands before the decimal one must group
        { "1.000 000,5", none, none },
        { "1.000,000.5", none, none },
        { "1,000 5", none, none }, // a blank is no decimal separator
        // One separator that does not group is a decimal one.
        { "46500,7", 46500.7L, 46500.7L },
        { "46.5", 46.5L, 46.5L },
        { "46.50", 46.5L, 46.5L },
        { "46.5000", 46.5L, 46.5L },
        { "0.500", 0.5L, 0.5L }, // no group starts with 0
        { "46.", 46.0L, 46.0L },
        { ",5", 0.5L, 0.5L },
        { "46 5", none, none },
        { "46'50", none, none },
        { "46 5000", none, none },
        // Four digits make no first group, except where the desktop's own
        // writing with its own separator has one: Spanish writes 1234567 as
        // "1234.567".
        { "1234.567", 1234567.0L, 1234.567L },
        { "1234,567", 1234.567L, 1234.567L },
        { "12345.678", 12345.678L, 12345.678L },
        { "1.000.5", none, none },
        { "1.00.000", none, none },
        // An Indian lakh or crore, grouped with commas, on every desktop: two
        // commas or more make no decimal.
        { "1,00,000", 100000.0L, 100000.0L },
        { "12,34,567.5", 1234567.5L, 1234567.5L },
        { "-1,00,00,000", -10000000.0L, -10000000.0L },
        { "1,00,00", none, none },
        { "1,000,00,000", none, none },
        { "123,45,678", none, none },
        // An exponent never groups.
        { "46.500e3", 46500.0L, 46500.0L },
        { "1.000.000e3", none, none },
        { "46", 46.0L, 46.0L },
        { "-5", -5.0L, -5.0L },
    };
    for (const TypedCase& c : cases)
        expectRead(&TypedNumber::Reader::wholeNumber, c);
}

// A prompt: a separator other than the desktop's decimal one, standing where
// a whole-number box takes it as grouping thousands, is refused, exponent
// or not; blanks and apostrophes make no number; the rest reads as a
// decimal.
TEST(TypedNumber, AmountRefusesWhatGroupsThousandsUnlessItIsTheDecimalSeparator)
{
    const TypedCase cases[] = {
        { "1.250", none, 1.25L },
        { "12.500", none, 12.5L },
        { "-1.250", none, -1.25L },
        { "1.250e3", none, 1250.0L },
        { "1,250", 1.25L, none },
        { "12,500", 12.5L, none },
        { "1,250E-3", 0.00125L, none },
        { "1234.567", none, 1234.567L }, // as Spanish writes 1234567
        { "1250,50", 1250.5L, 1250.5L },
        { "1250.50", 1250.5L, 1250.5L },
        { "0,125", 0.125L, 0.125L },
        { "0.125", 0.125L, 0.125L },
        { "12,5", 12.5L, 12.5L },
        { "12.5", 12.5L, 12.5L },
        { "1.2500", 1.25L, 1.25L },
        { "1 250", none, none },
        { "1250 ", 1250.0L, 1250.0L },
        { "12 5", none, none },
        { "1'250", none, none },
        { "1\u2019250", none, none },
        { "1.250,50", none, none },
        { "1,250.50", none, none },
        // Full-width, as an East Asian input method types.
        { "１．２５０", none, 1.25L },
        { "１２，５", 12.5L, 12.5L },
        { "１　２５０", none, none },
        // The Arabic separators: "٫" a decimal one, "٬" only groups.
        { "١٫٢٥٠", 1.25L, 1.25L },
        { "١٬٢٥٠", none, none },
    };
    for (const TypedCase& c : cases)
        expectRead(&TypedNumber::Reader::amount, c);
}

// What a box keeps while the user types: a text that is a number or that
// digits typed at the cursor or after it may still make one; a trailing
// blank no digit may follow is dropped; a text no digit could follow is
// refused.
TEST(TypedNumber, WhatABoxKeepsWhileTheUserTypes)
{
    using Form = TypedNumber::Reader::Form;
    const struct {
        const char* text; // "|" marks the cursor, at the end without one
        Form form;
        const char* kept; // nullptr: refused
    } cases[] = {
        { "", Form::WholeNumber, "" },
        { " ", Form::WholeNumber, " " },
        { "-", Form::WholeNumber, "-" },
        { "- ", Form::WholeNumber, "- " },
        { ",", Form::WholeNumber, "," },
        { "46 ", Form::WholeNumber, "46 " },
        { "46 5", Form::WholeNumber, "46 5" },
        { "46 50", Form::WholeNumber, "46 50" },
        { "46\u00A0", Form::WholeNumber, "46\u00A0" },
        { "46'", Form::WholeNumber, "46'" },
        { "46.", Form::WholeNumber, "46." },
        { "1.000.", Form::WholeNumber, "1.000." },
        { "1.000.0", Form::WholeNumber, "1.000.0" },
        { "1,000,", Form::WholeNumber, "1,000," },
        { "1.234,", Form::WholeNumber, "1.234," },
        { "1e", Form::WholeNumber, "1e" },
        { "1e-", Form::WholeNumber, "1e-" },
        { "46 500 ", Form::WholeNumber, "46 500 " },
        { "46500 ", Form::WholeNumber, "46500" },
        { "46  ", Form::WholeNumber, "46 " },
        { "12.345.678", Form::WholeNumber, "12.345.678" },
        // Corrections inside a grouped figure.
        { "1.5|.000", Form::WholeNumber, "1.5.000" },
        { "12.|45.678", Form::WholeNumber, "12.45.678" },
        { "12,34|,567", Form::WholeNumber, "12,34,567" },
        { "46 5|0", Form::WholeNumber, "46 50" },
        { "12.3456|.678", Form::WholeNumber, nullptr },
        { "4 |6500", Form::WholeNumber, nullptr },
        { "0,|95", Form::Decimal, "0,95" },
        { "0,9|.5", Form::Decimal, nullptr },
        { "46 5000", Form::WholeNumber, nullptr },
        { "1.000,5.", Form::WholeNumber, nullptr },
        { "0,9.", Form::WholeNumber, nullptr },
        { "abc", Form::WholeNumber, nullptr },
        { "12€", Form::WholeNumber, nullptr },
        { "0,", Form::Decimal, "0," },
        { "0.95", Form::Decimal, "0.95" },
        { "0,95 ", Form::Decimal, "0,95" },
        { "0,9.", Form::Decimal, nullptr },
        { "1.000.", Form::Decimal, nullptr },
        { "0 ", Form::Decimal, "0" },
    };
    for (const QLocale& locale : { spanish, english }) {
        const TypedNumber::Reader reader(locale);
        for (const auto& c : cases) {
            SCOPED_TRACE(locale.name().toStdString() + " \"" + c.text + "\"");
            QString text = QString::fromUtf8(c.text);
            const qsizetype cursor = text.contains(QLatin1Char('|')) ? text.indexOf(QLatin1Char('|')) : text.size();
            text.remove(QLatin1Char('|'));
            const std::optional<QString> kept = reader.whileTyping(text, cursor, c.form);
            EXPECT_EQ(kept, c.kept ? std::optional<QString>(QString::fromUtf8(c.kept)) : std::nullopt);
        }
    }
}

// Every format's own symbols, compared as whole strings: its digits (some
// beyond the Basic Multilingual Plane), separators, signs and grouping; the
// direction marks around a sign are passed over wherever they stand.
TEST(TypedNumber, ReadsEachDesktopsOwnDigitsSignsAndGrouping)
{
    const QLocale arabic(QLocale::Arabic, QLocale::Egypt);
    const QLocale persian(QLocale::Persian, QLocale::Iran);
    const QLocale swedish(QLocale::Swedish, QLocale::Sweden);
    const QLocale india(QLocale::English, QLocale::India);
    const QLocale french(QLocale::French, QLocale::France);
    const QLocale swiss(QLocale::German, QLocale::Switzerland);
    const QLocale adlam(QLocale::Fulah, QLocale::AdlamScript, QLocale::Guinea);
    const QLocale chakma(QLocale::Chakma, QLocale::ChakmaScript, QLocale::Bangladesh);
    const QLocale pashto(QLocale::Pashto, QLocale::Afghanistan);
    // ASCII digits written in a format's own.
    const auto digits = [](const QLocale& locale, const char* ascii) {
        const char32_t zero = locale.zeroDigit().toUcs4().front();
        std::u32string text;
        for (const char* c = ascii; *c; ++c)
            text += *c >= '0' && *c <= '9' ? zero + static_cast<char32_t>(*c - '0') : static_cast<char32_t>(*c);
        return QString::fromStdU32String(text);
    };
    const struct {
        const QLocale& locale;
        QString text;
        std::optional<long double> grouped;
        std::optional<long double> decimal;
    } cases[] = {
        { arabic, QStringLiteral("٤٦٥٠٠"), 46500.0L, 46500.0L },
        { arabic, QStringLiteral("٤٦٬٥٠٠"), 46500.0L, none },
        { arabic, QStringLiteral("١٢٫٥"), 12.5L, 12.5L },
        { arabic, QStringLiteral("١٫٢٥٠"), 1.25L, 1.25L }, // its own decimal separator never groups
        { arabic, QStringLiteral("١٬٢٥٠٫٥"), 1250.5L, none },
        { arabic, QStringLiteral("\u061C-٥"), -5.0L, -5.0L },
        { arabic, QStringLiteral("٤٦\u200E٥٠٠\u200F"), 46500.0L, 46500.0L },
        { arabic, arabic.toString(-46500), -46500.0L, none },
        { arabic, QStringLiteral("12.5"), 12.5L, 12.5L },
        { persian, persian.toString(-12), -12.0L, -12.0L },
        { persian, QStringLiteral("\u200E\u2212۱۲٫۵"), -12.5L, -12.5L },
        { swedish, QStringLiteral("\u221212,5"), -12.5L, -12.5L },
        { swedish, swedish.toString(-0.0015, 'e', 1), -0.0015L, -0.0015L }, // "−1,5×10^−03"
        { persian, persian.toString(0.0015, 'e', 1), 0.0015L, 0.0015L },
        { swedish, QStringLiteral("46\u00A0500"), 46500.0L, none },
        { swedish, QStringLiteral("46 500"), 46500.0L, none },
        { swedish, QStringLiteral("46\u2009500"), 46500.0L, none },
        { swedish, QStringLiteral("46 50"), none, none },
        { india, QStringLiteral("1,25,00,000"), 12500000.0L, none },
        { india, QStringLiteral("12,34,567.5"), 1234567.5L, none },
        { india, QStringLiteral("1,000,000"), 1000000.0L, none },
        { india, QStringLiteral("1,2,3"), none, none },
        { india, QStringLiteral("46,5"), 46.5L, 46.5L },
        { french, QStringLiteral("1\u202F000 000,5"), 1000000.5L, none },
        { french, QStringLiteral("1 000"), 1000.0L, none },
        { swiss, QStringLiteral("46'500"), 46500.0L, none },
        { swiss, QStringLiteral("46\u2019500.5"), 46500.5L, none },
        { spanish, QStringLiteral("46 500"), 46500.0L, none },
        { spanish, QStringLiteral("46'500"), 46500.0L, none },
        { english, QStringLiteral("46\u2019500"), 46500.0L, none },
        // Any script's decimal digits, on any desktop.
        { pashto, QStringLiteral("\u0664\u0666\u0665\u0660\u0660"), 46500.0L, 46500.0L },
        { pashto, QStringLiteral("\u06F4\u06F6\u066C\u06F5\u06F0\u06F0"), 46500.0L, none },
        { pashto, QStringLiteral("\u06F1\u06F2\u066B\u06F5"), 12.5L, 12.5L },
        { english, QStringLiteral("\u0E54\u0E56.\u1045\u1040\u1040"), 46500.0L, 46.5L },
        { spanish, QStringLiteral("\u096A\u096C,\u096B"), 46.5L, 46.5L },
        { spanish, QStringLiteral("\u00B2"), none, none }, // a superscript is no decimal digit
        // Full-width forms as the characters they stand for.
        { english, QStringLiteral("１２．５"), 12.5L, 12.5L },
        { spanish, QStringLiteral("－４６，５００"), -46500.0L, -46.5L },
        { spanish, QStringLiteral("＋４６＇５００"), 46500.0L, none },
        { english, QStringLiteral("１．５Ｅ－３"), 0.0015L, 0.0015L },
        // The Arabic separators on any desktop: "٫" only a decimal one, "٬"
        // only a group one.
        { spanish, QStringLiteral("۱۲٫۵"), 12.5L, 12.5L },
        { english, QStringLiteral("١٫٢٥٠"), 1.25L, 1.25L },
        { swedish, QStringLiteral("٤٦٬٥٠٠٫٥"), 46500.5L, none },
        { english, QStringLiteral("٤٦٬٥"), none, none },
        { english, QStringLiteral("٤٦٫٥٠٠٫٥"), none, none },
        { adlam, digits(adlam, "46500"), 46500.0L, 46500.0L },
        { adlam, adlam.toString(1234567), 1234567.0L, none },
        { chakma, digits(chakma, "0.95"), 0.95L, 0.95L },
        { chakma, chakma.toString(12500000), 12500000.0L, none },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale.name().toStdString() + " \"" + c.text.toStdString() + "\"");
        const TypedNumber::Reader reader(c.locale);
        EXPECT_EQ(reader.wholeNumber(c.text), c.grouped);
        EXPECT_EQ(reader.decimal(c.text), c.decimal);
        if (c.grouped) {
            EXPECT_EQ(reader.whileTyping(c.text, c.text.size(), TypedNumber::Reader::Form::WholeNumber), c.text);
        }
    }

    // What a keyboard gives on the way to one of them.
    for (const auto& [locale, start] : { std::pair { arabic, QStringLiteral("\u061C") },
             std::pair { arabic, QStringLiteral("\u061C-") }, std::pair { persian, QStringLiteral("\u200E\u2212") },
             std::pair { swedish, QStringLiteral("46 5") }, std::pair { india, QStringLiteral("1,25,0") },
             std::pair { swiss, QStringLiteral("46'") } }) {
        SCOPED_TRACE(locale.name().toStdString() + " \"" + start.toStdString() + "\"");
        EXPECT_EQ(TypedNumber::Reader(locale).whileTyping(start, start.size(), TypedNumber::Reader::Form::WholeNumber), start);
    }
}
