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
