#include "textscript.h"

#include <QString>

#include <gtest/gtest.h>

using namespace pdf;

TEST(TextScript, WhichCharactersMayComeFromAnotherFont)
{
    struct Case {
        char32_t character;
        bool mayFallBack;
    };
    const Case cases[] = {
        // Placed one by one, these look as on screen.
        { U'株', true },
        { U'カ', true },
        { U'한', true },
        { U'ễ', true },
        { U'Ә', true },
        { U'ἀ', true },
        { U'€', true },
        { U'→', true },
        { U'（', true },
        // Separators and digits of scripts that shape their letters.
        { U'٫', true },
        { U'٬', true },
        { U'٠', true },
        { U'۵', true },
        { U'؟', true },
        { U'०', true },
        { U'๑', true },
        // Letters that join, reorder or stack, and combining marks.
        { U'ب', false },
        { U'ـ', false },
        { U'ﻻ', false },
        { U'א', false },
        { U'ܐ', false },
        { U'ก', false },
        { U'क', false },
        { U'ক', false },
        { U'த', false },
        { U'မ', false },
        { U'ក', false },
        { U'ᄀ', false },
        { U'\u094D', false },
        { U'\u0E31', false },
        { U'\u0301', false },
        { U'\u20DD', false },
        // Nothing the PDF library can draw.
        { U'\u0007', false },
        { U'\U00020BB7', false },
        { U'\U0001F600', false },
    };
    for (const Case& c : cases)
        EXPECT_EQ(mayFallBack(c.character), c.mayFallBack) << QString::fromUcs4(&c.character, 1).toStdString();
    // A lone surrogate.
    EXPECT_FALSE(mayFallBack(0xD800));
}

TEST(TextScript, OnlyLettersSpeltWithCombiningCharactersAreComposed)
{
    const struct {
        QString text;
        QString drawn;
    } cases[] = {
        { QStringLiteral("Cafe\u0301 N\u0303andu\u0301"), QStringLiteral("Café Ñandú") },
        { QStringLiteral("Nguye\u0302\u0303n"), QStringLiteral("Nguyễn") },
        // Conjoining jamo make a syllable.
        { QStringLiteral("\u1100\u1161\u11A8 \u1112\u1161"), QStringLiteral("각 하") },
        // Singletons NFC would swap stay: compatibility ideographs, the
        // Ångström and ohm signs.
        { QStringLiteral("\uFA19\uFA30 \u212B \u2126"), QStringLiteral("\uFA19\uFA30 \u212B \u2126") },
        { QStringLiteral("\uFA19e\u0301"), QStringLiteral("\uFA19é") },
        // A mark no letter takes stays, after a character beyond the Basic
        // Multilingual Plane too.
        { QString::fromUcs4(U"\U00020BB7\u0301x\u0308\u0301"), QString::fromUcs4(U"\U00020BB7\u0301ẍ\u0301") },
        { QStringLiteral("\u0301"), QStringLiteral("\u0301") },
        { QString(), QString() },
    };
    for (const auto& c : cases)
        EXPECT_EQ(composed(c.text), c.drawn) << c.text.toStdString();
}
