// Runs with Liberation as the only installed fonts, as on a Debian desktop
// whose fontconfig took fonts-liberation for its one font package: no other
// font stands in for what the report's font lacks.
#include "harudocument.h"
#include "printqstring.h"
#include "texttrace.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace pdf;
using texttrace::DrawnCharacter;

TEST(OnlyTheReportsFont, SpacesItLacksPrintAsBlanksOfTheirWidth)
{
    // The window's text engine (HarfBuzz) draws a space character no font
    // has as the font's own space, at the width the character asks for;
    // French figures group with the narrow no-break space.
    struct Case {
        QString text;
        int before; // index of the character the space follows
        double gap; // points at size 10
    };
    const double space = 2.78; // Liberation Sans's space, 278/1000
    const Case cases[] = {
        { QStringLiteral("1\u202F250,50 €"), 0, space / 2 }, // narrow no-break: half a space
        { QStringLiteral("12\u2009345"), 1, 2.0 }, // thin: a fifth of the size
        { QStringLiteral("1\u2007234"), 0, 5.56 }, // figure: a digit's width
        { QStringLiteral("a\u2003b"), 0, 10.0 }, // em
    };
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("spaces.pdf"));
    HaruDocument document;
    document.setTextSize(10);
    ASSERT_NE(document.addTrueTypeFont(QStringLiteral("Arial"), true), 0);
    document.setTextAlign(TextAlign::Right);
    double top = 800;
    for (const Case& c : cases) {
        document.drawTextBox(50, top, 300, 14, c.text, VerticalAlign::Top, TextWrap::SingleLine);
        top -= 20;
    }
    ASSERT_TRUE(document.saveToFile(file));

    const std::vector<DrawnCharacter> drawn = texttrace::read(file);
    auto at = drawn.begin();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        ASSERT_GE(drawn.end() - at, c.text.size());
        const std::vector<DrawnCharacter> row(at, at + c.text.size());
        at += c.text.size();
        QString blanked = c.text;
        blanked[c.before + 1] = QLatin1Char(' ');
        EXPECT_EQ(texttrace::text(row), blanked);
        for (const DrawnCharacter& character : row)
            EXPECT_NE(character.glyph, 0) << QString::fromUcs4(&character.character, 1).toStdString();
        const auto before = static_cast<std::size_t>(c.before);
        EXPECT_NEAR(row[before + 2].left - row[before].right, c.gap, 0.02);
        // Right-aligned by the widths drawn.
        EXPECT_NEAR(row.back().right, 350, 0.05);
    }
    EXPECT_EQ(at, drawn.end());
}
