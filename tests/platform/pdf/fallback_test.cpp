// Characters the report's fonts lack, drawn from the installed fonts that
// have them. The fonts are the test's own (see CMakeLists.txt): Liberation
// Sans as Arial, IPAGothic (Japanese), Droid Sans Fallback (Chinese), Noto
// Sans (more Latin, Greek and Cyrillic), Noto Sans Arabic and the shaping
// scripts' Noto fonts, and Nimbus Sans, whose outlines are CFF, first in
// the desktop's order.
#include "fontlocator.h"
#include "harudocument.h"
#include "poppler.h"
#include "printqstring.h"
#include "texttrace.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <fontconfig/fontconfig.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

using namespace pdf;
using texttrace::DrawnCharacter;

namespace {

QString fileName(const QString& path)
{
    return QFileInfo(path).fileName();
}

// The file of the first font fontconfig sorts for a character, whatever
// its outlines: asked the way the desktop asks.
QString firstSortedFile(char32_t character, bool bold, bool italic)
{
    FcPattern* pattern = FcPatternCreate();
    FcCharSet* characters = FcCharSetCreate();
    FcCharSetAddChar(characters, character);
    FcPatternAddCharSet(pattern, FC_CHARSET, characters);
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcFontSet* sorted = FcFontSort(nullptr, pattern, FcFalse, nullptr, &result);
    QString file;
    for (int i = 0; sorted && i < sorted->nfont && file.isEmpty(); ++i) {
        FcCharSet* has = nullptr;
        FcChar8* path = nullptr;
        if (FcPatternGetCharSet(sorted->fonts[i], FC_CHARSET, 0, &has) == FcResultMatch
            && FcCharSetHasChar(has, character)
            && FcPatternGetString(sorted->fonts[i], FC_FILE, 0, &path) == FcResultMatch)
            file = QString::fromUtf8(reinterpret_cast<const char*>(path));
    }
    if (sorted)
        FcFontSetDestroy(sorted);
    FcCharSetDestroy(characters);
    FcPatternDestroy(pattern);
    return fileName(file);
}

class FallbackTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_document = std::make_unique<HaruDocument>();
        m_regular = m_document->addTrueTypeFont(QStringLiteral("Arial"), true);
        m_bold = m_document->addTrueTypeFont(QStringLiteral("Arial[Bold]"), true);
        m_italic = m_document->addTrueTypeFont(QStringLiteral("Arial Narrow Cursiva"), true);
        ASSERT_NE(m_regular, 0);
        ASSERT_NE(m_bold, 0);
        ASSERT_NE(m_italic, 0);
        m_document->setTextSize(10);
    }

    // Draws one single-line text per row, top down, and reads back every
    // drawn character.
    std::vector<DrawnCharacter> drawRows(const std::vector<std::pair<int, QString>>& rows)
    {
        double top = 800;
        for (const auto& [font, text] : rows) {
            m_document->selectFont(font);
            m_document->drawTextBox(40, top, 500, 14, text, VerticalAlign::Top, TextWrap::SingleLine);
            top -= 20;
        }
        return saveAndTrace();
    }

    std::vector<DrawnCharacter> saveAndTrace()
    {
        m_file = m_dir.filePath(QStringLiteral("fallback.pdf"));
        EXPECT_TRUE(m_document->saveToFile(m_file));
        return texttrace::read(m_file);
    }

    QTemporaryDir m_dir;
    std::unique_ptr<HaruDocument> m_document;
    QString m_file;
    int m_regular = 0;
    int m_bold = 0;
    int m_italic = 0;
};

// Drawn characters without the blanks, which every font has.
std::vector<DrawnCharacter> withoutBlanks(const std::vector<DrawnCharacter>& characters)
{
    std::vector<DrawnCharacter> result;
    for (const DrawnCharacter& drawn : characters) {
        if (drawn.character != U' ')
            result.push_back(drawn);
    }
    return result;
}

} // namespace

TEST(FallbackFiles, FirstFontInFontconfigsOrderWhoseOutlinesTheLibraryEmbeds)
{
    struct Case {
        char32_t character;
        bool bold;
        bool italic;
        const char* sortedFirst; // fontconfig's own first font with it
        const char* taken; // empty: none
    };
    const Case cases[] = {
        // IPAGothic comes before Droid Sans Fallback, which has the Japanese
        // characters too; only the latter has the simplified Chinese ones.
        { U'株', false, false, "ipag.ttf", "ipag.ttf" },
        { U'华', false, false, "DroidSansFallbackFull.ttf", "DroidSansFallbackFull.ttf" },
        { U'华', true, true, "DroidSansFallbackFull.ttf", "DroidSansFallbackFull.ttf" },
        // Nimbus Sans comes first but has CFF outlines: passed over, for the
        // face of the weight and slant asked for.
        { U'ә', false, false, "NimbusSans-Regular.otf", "NotoSans-Regular.ttf" },
        { U'ә', true, false, "NimbusSans-Regular.otf", "NotoSans-Bold.ttf" },
        { U'ἀ', false, true, "NotoSans-Italic.ttf", "NotoSans-Italic.ttf" },
        { U'٫', false, false, "NotoSansArabic-Regular.ttf", "NotoSansArabic-Regular.ttf" },
        // Private use: no font has it.
        { U'\uE000', false, false, "", "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(
            QString::fromUcs4(&c.character, 1).toStdString() + (c.bold ? " bold" : "") + (c.italic ? " italic" : ""));
        EXPECT_EQ(firstSortedFile(c.character, c.bold, c.italic), QString::fromUtf8(c.sortedFirst));
        const std::vector<QString> files = fallbackFiles(c.character, c.bold, c.italic);
        EXPECT_EQ(files.empty() ? QString() : fileName(files.front()), QString::fromUtf8(c.taken));
    }
}

TEST_F(FallbackTest, EveryCharacterTheReportFontsLackComesFromAFontThatHasIt)
{
    const std::vector<std::pair<int, QString>> rows = {
        { m_regular, QStringLiteral("Empresa: 株式会社テスト（東京）") },
        { m_bold, QStringLiteral("北京华为技术有限公司 张伟") },
        { m_italic, QStringLiteral("Ἀθηνᾶ Παπαδοπούλου, Жукова Әлия") },
        { m_regular, QStringLiteral("Nguyễn Thị Hồng — Ψ ω ж") },
        // A Pashto desktop's figures: ASCII digits, its separators, and the
        // direction marks around its minus sign, which show nothing.
        { m_regular, QStringLiteral("1٬250٫50 0٫83 \u200E-\u200E12٬500") },
    };
    const std::vector<DrawnCharacter> drawn = drawRows(rows);

    QString expected;
    for (const auto& row : rows)
        expected += row.second;
    expected.remove(QChar(0x200E));
    EXPECT_EQ(texttrace::text(drawn), expected);
    for (const DrawnCharacter& character : drawn) {
        const QString shown = QString::fromUcs4(&character.character, 1);
        EXPECT_NE(character.glyph, 0) << shown.toStdString() << " in " << character.font.toStdString();
    }

    // Liberation Sans keeps every character it has; the others come from
    // the first font in fontconfig's order that the library can embed.
    struct Expected {
        char32_t character;
        const char* font; // the start of its name: PyMuPDF cuts long names
    };
    const Expected expectedFonts[] = {
        { U'E', "LiberationSans" },
        { U'株', "IPAGothic" },
        { U'（', "IPAGothic" },
        { U'北', "IPAGothic" },
        { U'华', "DroidSansFallback" },
        { U'Ж', "LiberationSansNarrow-Ita" },
        { U'Ә', "NotoSans-Italic" },
        { U'ᾶ', "NotoSans-Italic" },
        { U'ễ', "NotoSans-Regular" },
        { U'٫', "NotoSansArabic-Regular" },
        { U'٬', "NotoSansArabic-Regular" },
    };
    for (const Expected& e : expectedFonts) {
        const auto found = std::find_if(
            drawn.begin(), drawn.end(), [&](const DrawnCharacter& d) { return d.character == e.character; });
        ASSERT_NE(found, drawn.end());
        EXPECT_TRUE(found->font.startsWith(QString::fromUtf8(e.font)))
            << QString::fromUcs4(&e.character, 1).toStdString() << " in " << found->font.toStdString();
    }

    for (const poppler::Font& font : poppler::fonts(m_file))
        EXPECT_TRUE(font.embedded) << font.name.toStdString();
}

TEST_F(FallbackTest, WhatNoFontHasAndWhatNeedsShapingShowsTheReportFontsBox)
{
    // Thai, Devanagari, Myanmar, Hebrew and Arabic letters are in the
    // test's fonts, but placed one by one they would come out unjoined,
    // unordered or reversed.
    const QString noFont = QStringLiteral("\uE000");
    const QString beyondTheLibrary = QString::fromUcs4(U"\U00020BB7"); // 𠮷, drawn as U+FFFD
    const QString shaped[] = { QStringLiteral("สมชาย"), QStringLiteral("नेपाल"), QStringLiteral("မြန်မာ"),
        QStringLiteral("שלום"), QStringLiteral("محمد") };
    std::vector<std::pair<int, QString>> rows = { { m_regular, noFont + beyondTheLibrary } };
    for (const QString& text : shaped)
        rows.emplace_back(m_regular, text);
    const std::vector<DrawnCharacter> drawn = drawRows(rows);

    QString expected = noFont + QStringLiteral("\uFFFD");
    for (const QString& text : shaped)
        expected += text;
    EXPECT_EQ(texttrace::text(drawn), expected);
    for (const DrawnCharacter& character : drawn) {
        const QString shown = QString::fromUcs4(&character.character, 1);
        EXPECT_EQ(character.glyph, 0) << shown.toStdString();
        EXPECT_EQ(character.font, QStringLiteral("LiberationSans")) << shown.toStdString();
    }
}

TEST_F(FallbackTest, WidthsAndFitCountTheFallbackGlyphs)
{
    const QString mixed = QStringLiteral("Cliente 田中太郎 Ωmega ٫5");
    const QString long_ = QStringLiteral("東京都千代田区丸の内");
    const QString twoWords = QStringLiteral("大阪府大阪市 北区梅田");
    m_document->selectFont(m_regular);
    // Right-aligned: the line ends at the box's edge.
    m_document->setTextAlign(TextAlign::Right);
    m_document->drawTextBox(100, 800, 300, 14, mixed, VerticalAlign::Top);
    // Single line, too wide for its box: drawn smaller until it fits whole.
    m_document->setTextAlign(TextAlign::Left);
    m_document->drawTextBox(100, 700, 60, 14, long_, VerticalAlign::Top, TextWrap::SingleLine);
    // Wrapped: the two words fit one line by Liberation's box widths (3/4
    // of the size) but not by IPAGothic's glyphs (the whole size).
    m_document->drawTextBox(100, 600, 95, 40, twoWords, VerticalAlign::Top);
    const std::vector<DrawnCharacter> drawn = saveAndTrace();
    const auto firstEnd = drawn.begin() + mixed.size();
    const auto secondEnd = firstEnd + long_.size();
    // The blank where the two words break is not drawn.
    ASSERT_EQ(drawn.size(), static_cast<std::size_t>(mixed.size() + long_.size() + twoWords.size() - 1));

    const std::vector<DrawnCharacter> first(drawn.begin(), firstEnd);
    // Each run starts where the one before it ends.
    for (std::size_t i = 1; i < first.size(); ++i)
        EXPECT_NEAR(first[i].left, first[i - 1].right, 0.01) << i;
    EXPECT_NEAR(first.back().right, 400, 0.05);

    const std::vector<DrawnCharacter> second(firstEnd, secondEnd);
    EXPECT_LT(second.front().size, 10);
    EXPECT_GE(second.front().left, 100 - 0.01);
    EXPECT_NEAR(second.back().right, 160, 0.05);

    const std::vector<DrawnCharacter> third = withoutBlanks({ secondEnd, drawn.end() });
    ASSERT_EQ(third.size(), 10u);
    EXPECT_NEAR(third[0].top, third[5].top, 0.01); // 大 and 市 on the first line
    EXPECT_GT(third[6].top, third[5].top + 5); // 北 on the next
    EXPECT_NEAR(third[6].left, 100, 0.01);
    for (const DrawnCharacter& character : third)
        EXPECT_LE(character.right, 195 + 0.01);
}

TEST_F(FallbackTest, AStandardFontTakesWhatWinAnsiLacksFromInstalledFonts)
{
    // Where no TrueType Arial is installed the report falls back to
    // Helvetica, which has code page 1252 only: what it lacks comes from
    // the installed fonts too, instead of "?".
    m_document->addStandardFont(StandardFont::Helvetica);
    m_document->drawTextBox(40, 800, 500, 14, QStringLiteral("Tokio 東京 Ωж"), VerticalAlign::Top);
    const std::vector<DrawnCharacter> drawn = saveAndTrace();
    EXPECT_EQ(texttrace::text(drawn), QStringLiteral("Tokio 東京 Ωж"));
    for (const DrawnCharacter& character : drawn) {
        const QString shown = QString::fromUcs4(&character.character, 1);
        EXPECT_NE(character.glyph, 0) << shown.toStdString();
        EXPECT_EQ(character.font == QLatin1String("Helvetica"), character.character < 0x80) << shown.toStdString();
    }
}

TEST_F(FallbackTest, DecomposedLettersPrintAsTheLettersTheyMake)
{
    // Text pasted from some sources (a Mac's file names, some web forms)
    // spells an accented letter as its base letter and a combining mark;
    // the window shows the letter, and so does the PDF: the report's font,
    // or one that stands in for it, has the composed letter where it has
    // no mark to place.
    const QString decomposed[] = {
        QStringLiteral("Cafe\u0301 N\u0303andu\u0301"), // é, Ñ, ú: code page 1252
        QStringLiteral("C\u030Ceske\u0301 Bude\u030Cjovice"), // Č, ě: Liberation Sans
        QStringLiteral("Nguye\u0302\u0303n"), // ễ: another font
    };
    std::vector<std::pair<int, QString>> rows;
    QString expected;
    for (const QString& text : decomposed) {
        rows.emplace_back(m_regular, text);
        expected += text.normalized(QString::NormalizationForm_C);
    }
    // A compatibility ideograph keeps its own glyph, the variant of a
    // kanji some family names are written with, where no mark follows.
    const QString variant = QStringLiteral("\uFA19\uFA30 Cafe\u0301");
    rows.emplace_back(m_regular, variant);
    expected += QStringLiteral("\uFA19\uFA30 Café");
    const std::vector<DrawnCharacter> drawn = drawRows(rows);
    EXPECT_EQ(texttrace::text(drawn), expected);
    for (const DrawnCharacter& character : drawn)
        EXPECT_NE(character.glyph, 0) << QString::fromUcs4(&character.character, 1).toStdString();
}

TEST_F(FallbackTest, VariationSelectorsShowNothing)
{
    // A selector asks for a variant of the character before it (a kanji's
    // registered form in a Japanese company's name, the emoji form of a
    // sign typed on a phone); the window shows the character and never the
    // selector, which no font draws as a glyph of its own.
    const std::vector<std::pair<int, QString>> rows = {
        { m_regular, QString::fromUcs4(U"葛\U000E0100飾商事") }, // beyond the Basic Multilingual Plane
        { m_regular, QStringLiteral("Marca\u00A9\uFE0F Tienda") },
        { m_bold, QStringLiteral("\u00AE\uFE0E Ltda.") },
    };
    const std::vector<DrawnCharacter> drawn = drawRows(rows);
    EXPECT_EQ(texttrace::text(drawn), QStringLiteral("葛飾商事Marca© Tienda® Ltda."));
    for (const DrawnCharacter& character : drawn)
        EXPECT_NE(character.glyph, 0) << QString::fromUcs4(&character.character, 1).toStdString();
}
