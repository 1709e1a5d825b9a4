// Runs with fontconfig pointed at an empty font folder: no TrueType font
// can be found, and text falls back to the standard PDF fonts.
#include "harudocument.h"
#include "poppler.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace pdf;

// addTrueTypeFont returns 0 for each of these names, whether plain, with a bracketed style or with
// a style word after the family, because no TrueType file can be found for any of them.
TEST(StandardFonts, NoTrueTypeFontIsFound)
{
    HaruDocument document;
    for (const char* name : { "Arial", "Arial[Bold]", "Arial Narrow Cursiva", "DejaVu Sans" }) {
        SCOPED_TRACE(name);
        EXPECT_EQ(document.addTrueTypeFont(QString::fromLatin1(name), true), 0);
    }
}

TEST(StandardFonts, WriteSpanishTextInWinAnsi)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("standard.pdf"));
    HaruDocument document;
    document.setTextSize(10);
    // Each addStandardFont call sets the font for the boxes drawn after it, so Times Italic also
    // draws the separator line.
    document.addStandardFont(StandardFont::Helvetica);
    document.drawTextBox(50, 800, 300, 20, QStringLiteral("Precio (€): ñ ¿¡"), VerticalAlign::Top);
    document.addStandardFont(StandardFont::HelveticaBold);
    document.drawTextBox(50, 780, 300, 20, QStringLiteral("Datos de facturación"), VerticalAlign::Top);
    document.addStandardFont(StandardFont::TimesItalic);
    document.drawTextBox(50, 760, 300, 20, QStringLiteral("Łódź"), VerticalAlign::Top);
    // A French desktop's group separator, the narrow no-break space, which
    // the window shows as a blank.
    document.drawTextBox(50, 740, 300, 20, QStringLiteral("Total 1\u202F250,50"), VerticalAlign::Top);
    // Right-aligned with Helvetica's own widths.
    document.addStandardFont(StandardFont::Helvetica);
    document.setTextAlign(TextAlign::Right);
    document.drawTextBox(50, 700, 300, 20, QStringLiteral("Derecha"), VerticalAlign::Top);
    ASSERT_TRUE(document.saveToFile(file));

    // Helvetica is added twice but should be listed once, so three distinct standard fonts are
    // expected, all Type 1 and none embedded.
    const auto fonts = poppler::fonts(file);
    QStringList names;
    for (const poppler::Font& font : fonts) {
        EXPECT_EQ(font.type, QStringLiteral("Type 1"));
        EXPECT_FALSE(font.embedded);
        names << font.name;
    }
    // The names are sorted first so the check does not depend on the order in which the fonts are
    // listed.
    names.sort();
    EXPECT_EQ(names,
        QStringList({ QStringLiteral("Helvetica"), QStringLiteral("Helvetica-Bold"), QStringLiteral("Times-Italic") }));

    const QStringList text = poppler::text(file).split(QLatin1Char('\n'));
    EXPECT_TRUE(text.contains(QStringLiteral("Precio (€): ñ ¿¡")));
    EXPECT_TRUE(text.contains(QStringLiteral("Datos de facturación")));
    // Ł and ź have no WinAnsi code and read back as question marks, while ó keeps its own.
    EXPECT_TRUE(text.contains(QStringLiteral("?ód?")));
    // The narrow no-break space reads back as an ordinary space, and on failure every line is
    // shown, joined by bars.
    EXPECT_TRUE(text.contains(QStringLiteral("Total 1 250,50"))) << text.join(QLatin1Char('|')).toStdString();
    // The right edge should be at 50 + 300 = 350, and the tolerance of 1.5 absorbs the rounding of
    // extracted word boxes.
    EXPECT_NEAR(poppler::findWord(poppler::words(file), QStringLiteral("Derecha")).xMax, 350, 1.5);
}
