#include "harudocument.h"

#include "fontlocator.h"
#include "replacefile.h"
#include "spacewidth.h"
#include "textlayout.h"
#include "textscript.h"
#include "winansi.h"

// libharu's font descriptions tell which characters a TrueType font has.
#include <hpdf_fontdef.h>

#include <QFile>
#include <QImage>

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <optional>

namespace pdf {

namespace {

// Glyph widths and font measures come in thousandths of the font size.
constexpr double GlyphUnits = 1000.0;

const char* standardFontName(StandardFont font)
{
    switch (font) {
    case StandardFont::Helvetica:
        return "Helvetica";
    case StandardFont::HelveticaBold:
        return "Helvetica-Bold";
    case StandardFont::TimesItalic:
        return "Times-Italic";
    }
    return "Helvetica";
}

bool isVersionText(const QString& value)
{
    return value.size() == 3 && value.startsWith(QLatin1String("1.")) && value[2] >= QLatin1Char('0')
        && value[2] <= QLatin1Char('7');
}

HPDF_InfoType infoType(InfoEntry entry)
{
    switch (entry) {
    case InfoEntry::Author:
        return HPDF_INFO_AUTHOR;
    case InfoEntry::Title:
        return HPDF_INFO_TITLE;
    case InfoEntry::Subject:
        return HPDF_INFO_SUBJECT;
    case InfoEntry::Keywords:
        return HPDF_INFO_KEYWORDS;
    case InfoEntry::Creator:
        return HPDF_INFO_CREATOR;
    case InfoEntry::Producer:
    case InfoEntry::Version:
        break;
    }
    return HPDF_INFO_PRODUCER;
}

// Where the TrueType font of a name lies. Asking fontconfig takes longer
// than the rest of loading a font, and the answer holds for the run.
QString trueTypeFile(const QString& name)
{
    static std::mutex mutex;
    static QHash<QString, QString> files;
    const std::lock_guard lock(mutex);
    const auto found = files.constFind(name);
    if (found != files.constEnd())
        return *found;
    const QString file = findTrueTypeFile(parseFontName(name));
    files.insert(name, file);
    return file;
}

} // namespace

HaruDocument::HaruDocument()
    : m_doc(HPDF_New(&HaruDocument::onError, &m_error), &HPDF_Free)
{
    if (!m_doc)
        throw PdfError("The PDF document could not be created");
    HPDF_SetCompressionMode(m_doc.get(), HPDF_COMP_ALL);
    HPDF_UseUTFEncodings(m_doc.get());
    // The information entries are given in UTF-8.
    HPDF_SetCurrentEncoder(m_doc.get(), "UTF-8");
    m_page = HPDF_AddPage(m_doc.get());
    check();
    HPDF_Page_SetSize(m_page, HPDF_PAGE_SIZE_A4, HPDF_PAGE_PORTRAIT);
    check();
}

HaruDocument::~HaruDocument() = default;

void HaruDocument::onError(HPDF_STATUS code, HPDF_STATUS detail, void* data)
{
    auto* error = static_cast<Error*>(data);
    if (error->code == HPDF_OK) {
        error->code = code;
        error->detail = detail;
    }
}

void HaruDocument::check()
{
    if (m_error.code == HPDF_OK)
        return;
    const Error error = m_error;
    m_error = {};
    HPDF_ResetError(m_doc.get());
    char text[96];
    std::snprintf(text, sizeof text, "PDF library error 0x%04X (detail %u)", static_cast<unsigned>(error.code),
        static_cast<unsigned>(error.detail));
    throw PdfError(text, error.code, error.detail);
}

void HaruDocument::setPageLayout(PageLayout)
{
    HPDF_SetPageLayout(m_doc.get(), HPDF_PAGE_LAYOUT_SINGLE);
    check();
}

void HaruDocument::setPageSize(PageSize)
{
    HPDF_Page_SetSize(m_page, HPDF_PAGE_SIZE_A4, HPDF_PAGE_PORTRAIT);
    check();
}

void HaruDocument::setMeasurementUnits(MeasurementUnits)
{
    // libharu works in points only.
}

HaruDocument::Font& HaruDocument::addFont(HPDF_Font handle, const char* trueTypeName)
{
    Font& font = m_fonts.emplace_back();
    font.handle = handle;
    font.trueTypeName = trueTypeName;
    m_currentFont = static_cast<int>(m_fonts.size());
    return font;
}

int HaruDocument::addTrueTypeFont(const QString& name, bool embed)
{
    const QString path = trueTypeFile(name);
    if (path.isEmpty())
        return 0;
    const char* fontName = HPDF_LoadTTFontFromFile(m_doc.get(), path.toLocal8Bit().constData(), embed);
    HPDF_Font handle = fontName ? HPDF_GetFont(m_doc.get(), fontName, "WinAnsiEncoding") : nullptr;
    HPDF_FontDef definition = handle ? HPDF_GetFontDef(m_doc.get(), fontName) : nullptr;
    if (m_error.code != HPDF_OK || !handle || !definition) {
        // A font file libharu cannot read counts as a font that is not there.
        m_error = {};
        HPDF_ResetError(m_doc.get());
        return 0;
    }
    const FontRequest style = parseFontName(name);
    Font& font = addFont(handle, fontName);
    font.definition = definition;
    font.bold = style.bold;
    font.italic = style.italic;
    font.embedded = embed;
    return m_currentFont;
}

HPDF_Font HaruDocument::unicodeHandle(Font& font)
{
    if (!font.unicodeHandle) {
        font.unicodeHandle = HPDF_GetFont(m_doc.get(), font.trueTypeName, "UTF-8");
        check();
    }
    return font.unicodeHandle;
}

int HaruDocument::addStandardFont(StandardFont font)
{
    HPDF_Font handle = HPDF_GetFont(m_doc.get(), standardFontName(font), "WinAnsiEncoding");
    check();
    Font& added = addFont(handle, nullptr);
    added.bold = font == StandardFont::HelveticaBold;
    added.italic = font == StandardFont::TimesItalic;
    // The characters it lacks come from TrueType fonts, embedded.
    added.embedded = true;
    return m_currentFont;
}

void HaruDocument::selectFont(int fontId)
{
    if (fontId < 1 || fontId > static_cast<int>(m_fonts.size()))
        throw PdfError("Unknown font id");
    m_currentFont = fontId;
}

void HaruDocument::setInformation(InfoEntry entry, const QString& value)
{
    if (entry == InfoEntry::Version) {
        if (isVersionText(value))
            m_version = value.toLatin1();
        return;
    }
    HPDF_SetInfoAttr(m_doc.get(), infoType(entry), value.toUtf8().constData());
    check();
}

void HaruDocument::newPage()
{
    const HPDF_REAL width = HPDF_Page_GetWidth(m_page);
    const HPDF_REAL height = HPDF_Page_GetHeight(m_page);
    HPDF_Page page = HPDF_AddPage(m_doc.get());
    check();
    m_page = page;
    HPDF_Page_SetWidth(m_page, width);
    HPDF_Page_SetHeight(m_page, height);
    check();
}

void HaruDocument::setFillColor(double red, double green, double blue)
{
    m_fillColor = { std::clamp(red, 0.0, 1.0), std::clamp(green, 0.0, 1.0), std::clamp(blue, 0.0, 1.0) };
}

void HaruDocument::drawBox(double left, double top, double width, double height)
{
    HPDF_Page_SetRGBFill(m_page, static_cast<HPDF_REAL>(m_fillColor.red), static_cast<HPDF_REAL>(m_fillColor.green),
        static_cast<HPDF_REAL>(m_fillColor.blue));
    HPDF_Page_Rectangle(m_page, static_cast<HPDF_REAL>(left), static_cast<HPDF_REAL>(top - height),
        static_cast<HPDF_REAL>(width), static_cast<HPDF_REAL>(height));
    HPDF_Page_Fill(m_page);
    check();
}

void HaruDocument::drawLine(double startX, double startY, double endX, double endY)
{
    HPDF_Page_MoveTo(m_page, static_cast<HPDF_REAL>(startX), static_cast<HPDF_REAL>(startY));
    HPDF_Page_LineTo(m_page, static_cast<HPDF_REAL>(endX), static_cast<HPDF_REAL>(endY));
    HPDF_Page_Stroke(m_page);
    check();
}

void HaruDocument::setTextAlign(TextAlign align)
{
    m_textAlign = align;
}

void HaruDocument::setTextSize(double size)
{
    m_textSize = size;
}

namespace {

// libharu reads UTF-8 up to the Basic Multilingual Plane only and draws any
// other character as a space: such a character, and a lone surrogate, is
// drawn as U+FFFD instead, which shows the font's box unless it has a
// glyph for it.
constexpr char32_t Replacement = 0xFFFD;

char32_t drawnCharacter(char32_t character)
{
    return character > 0xFFFF || QChar::isSurrogate(character) ? Replacement : character;
}

// Calls `use` with each character of `text` and the length of its UTF-16
// form.
template <typename Use> void forEachCharacter(const QString& text, Use use)
{
    const char16_t* at = reinterpret_cast<const char16_t*>(text.constData());
    const char16_t* end = at + text.size();
    while (at < end) {
        char32_t character = *at++;
        qsizetype length = 1;
        if (QChar::isHighSurrogate(character) && at < end && QChar::isLowSurrogate(*at)) {
            character = QChar::surrogateToUcs4(static_cast<char16_t>(character), *at++);
            length = 2;
        }
        use(character, length);
    }
}

QByteArray utf8(const QString& text)
{
    QString drawn;
    drawn.reserve(text.size());
    forEachCharacter(text, [&](char32_t character, qsizetype) {
        const char32_t shown = drawnCharacter(character);
        drawn.append(QChar(static_cast<char16_t>(shown)));
    });
    return drawn.toUtf8();
}

} // namespace

bool HaruDocument::needsUnicode(const Font& font, const QString& text)
{
    return font.trueTypeName && !isWinAnsi(text);
}

HPDF_Font HaruDocument::handleFor(Font& font, const QString& text)
{
    return !font.handle || needsUnicode(font, text) ? unicodeHandle(font) : font.handle;
}

QByteArray HaruDocument::encode(const Font& font, const QString& text)
{
    return !font.handle || needsUnicode(font, text) ? utf8(text) : toWinAnsi(text);
}

HPDF_Font HaruDocument::ownHandle(Font& font, const QString& text)
{
    if (!font.trueTypeName)
        return font.handle;
    bool unicode = false;
    forEachCharacter(text, [&](char32_t character, qsizetype) {
        if (unicode || isWinAnsi(character))
            return;
        const Glyph& drawn = glyph(font, character);
        unicode = drawn.shown && drawn.font == &font && !drawn.drawnAs;
    });
    return unicode ? unicodeHandle(font) : font.handle;
}

const HaruDocument::Glyph& HaruDocument::glyph(Font& font, char32_t character)
{
    Glyph& known = character < Font::DirectGlyphs ? font.directGlyphs[character] : font.otherGlyphs[character];
    if (!known.font)
        known = findGlyph(font, character);
    return known;
}

HaruDocument::Glyph HaruDocument::findGlyph(Font& font, char32_t character)
{
    // An invisible character the font lacks (the direction marks some
    // desktops put around a minus sign, a zero-width joiner, a variation
    // selector) shows nothing on screen: it is left out, not drawn as a box.
    if (isDefaultIgnorable(character) && !hasCharacter(font, character))
        return { &font, 0, false };
    if (mayFallBack(character) && !hasCharacter(font, character)) {
        if (Font* fallback = fallbackFor(font, character))
            return { fallback, measureGlyph(*fallback, character) };
        const auto widthOf = [&](char32_t other) { return hasCharacter(font, other) ? measureGlyph(font, other) : 0; };
        if (const std::optional<int> width = missingSpaceWidth(character, widthOf); width && hasCharacter(font, U' '))
            return { &font, *width, true, U' ' };
    }
    return { &font, measureGlyph(font, drawnCharacter(character)) };
}

bool HaruDocument::hasCharacter(const Font& font, char32_t character)
{
    if (character > 0xFFFF)
        return false;
    if (!font.definition)
        return isWinAnsi(character);
    return HPDF_TTFontDef_GetGlyphid(font.definition, static_cast<HPDF_UINT16>(character)) != 0;
}

HaruDocument::Font* HaruDocument::fallbackFor(const Font& font, char32_t character)
{
    for (const QString& file : fallbackFiles(character, font.bold, font.italic)) {
        // fontconfig and libharu may read a font's character map apart:
        // the font must have the character as libharu reads it.
        Font* fallback = fallbackFont(file, font.embedded);
        if (fallback && hasCharacter(*fallback, character))
            return fallback;
    }
    return nullptr;
}

HaruDocument::Font* HaruDocument::fallbackFont(const QString& file, bool embed)
{
    const QPair<QString, bool> key(file, embed);
    const auto known = m_fallbackByFile.constFind(key);
    if (known != m_fallbackByFile.constEnd())
        return *known;
    const char* name = HPDF_LoadTTFontFromFile(m_doc.get(), QFile::encodeName(file).constData(), embed);
    HPDF_Font handle = name ? HPDF_GetFont(m_doc.get(), name, "UTF-8") : nullptr;
    HPDF_FontDef definition = handle ? HPDF_GetFontDef(m_doc.get(), name) : nullptr;
    Font* fallback = nullptr;
    if (m_error.code != HPDF_OK || !handle || !definition) {
        // A font libharu cannot read (or may not embed) is passed over.
        m_error = {};
        HPDF_ResetError(m_doc.get());
    } else {
        fallback = &m_fallbackFonts.emplace_back();
        fallback->trueTypeName = name;
        fallback->unicodeHandle = handle;
        fallback->definition = definition;
        fallback->embedded = embed;
    }
    m_fallbackByFile.insert(key, fallback);
    return fallback;
}

int HaruDocument::measureGlyph(Font& font, char32_t character)
{
    const QString text = QString::fromUcs4(&character, 1);
    const QByteArray bytes = encode(font, text);
    const HPDF_TextWidth measured = HPDF_Font_TextWidth(handleFor(font, text),
        reinterpret_cast<const HPDF_BYTE*>(bytes.constData()), static_cast<HPDF_UINT>(bytes.size()));
    check();
    return static_cast<int>(measured.width);
}

double HaruDocument::textWidth(Font& font, const QString& text)
{
    // libharu sums whole glyph widths, without kerning: so does this, one
    // width per character, each from the font that draws it.
    double width = 0;
    forEachCharacter(text, [&](char32_t character, qsizetype) { width += glyph(font, character).width; });
    return width;
}

std::vector<HaruDocument::Run> HaruDocument::runs(Font& font, const QString& line)
{
    std::vector<Run> result;
    qsizetype at = 0;
    forEachCharacter(line, [&](char32_t character, qsizetype length) {
        const Glyph& drawn = glyph(font, character);
        if (!drawn.shown) {
            at += length;
            return;
        }
        if (result.empty() || result.back().font != drawn.font || result.back().closed || drawn.drawnAs)
            result.push_back({ drawn.font, QString(), 0, drawn.drawnAs != 0 });
        if (drawn.drawnAs)
            result.back().text.append(QChar(static_cast<char16_t>(drawn.drawnAs)));
        else
            result.back().text.append(line.constData() + at, length);
        result.back().width += drawn.width;
        at += length;
    });
    return result;
}

void HaruDocument::drawTextBox(double left, double top, double width, double height, const QString& given,
    VerticalAlign verticalAlign, TextWrap wrap)
{
    if (m_currentFont == 0)
        throw PdfError("No font selected for text");
    // The PDF cannot place marks over letters.
    const QString text = composed(given);
    Font& font = m_fonts[static_cast<std::size_t>(m_currentFont - 1)];
    const double size = m_textSize;

    // A text all of whose characters the single-byte encoding holds is drawn
    // with the font in that encoding, any other text with the same font in
    // Unicode; both draw the same glyphs of the same embedded font file.
    // Characters other fonts draw for it do not count.
    HPDF_Font handle = ownHandle(font, text);
    // libharu refuses a size it cannot use (not above 0, or above 600 pt)
    // before anything is measured or drawn with it.
    HPDF_Page_SetFontAndSize(m_page, handle, static_cast<HPDF_REAL>(size));
    check();

    const auto measureAt = [&](double atSize) {
        return TextMeasure(
            [&font, this, atSize](const QString& line) { return textWidth(font, line) * atSize / GlyphUnits; });
    };
    // Lines sit on the baselines of the size set, also when a single-line
    // text is drawn smaller: its baseline stays on the line of its label.
    const LineMetrics metrics { HPDF_Font_GetAscent(handle) * size / GlyphUnits,
        HPDF_Font_GetDescent(handle) * size / GlyphUnits };
    QString shown = text;
    double drawnSize = size;
    if (wrap == TextWrap::SingleLine) {
        SingleLineFit fit = fitSingleLine(text, width, size, measureAt(size));
        shown = std::move(fit.text);
        drawnSize = fit.size;
        if (drawnSize != size) {
            HPDF_Page_SetFontAndSize(m_page, handle, static_cast<HPDF_REAL>(drawnSize));
            check();
        }
    }
    const std::vector<PlacedLine> lines = layoutText(
        shown, TextBox { left, top, width, height }, m_textAlign, verticalAlign, metrics, measureAt(drawnSize), wrap);

    HPDF_Page_SetRGBFill(m_page, 0, 0, 0);
    HPDF_Page_BeginText(m_page);
    HPDF_Page_SetTextLeading(m_page, static_cast<HPDF_REAL>(metrics.lineHeight()));
    // Characters the font lacks are drawn in the fonts that stand in for
    // it, each run of them where the widths before it end.
    HPDF_Font current = handle;
    for (const PlacedLine& line : lines) {
        double x = line.x;
        for (const Run& run : runs(font, line.text)) {
            const bool own = run.font == &font;
            HPDF_Font runHandle = own ? handle : run.font->unicodeHandle;
            if (runHandle != current) {
                HPDF_Page_SetFontAndSize(m_page, runHandle, static_cast<HPDF_REAL>(drawnSize));
                current = runHandle;
            }
            HPDF_Page_TextOut(m_page, static_cast<HPDF_REAL>(x), static_cast<HPDF_REAL>(line.baseline),
                (own && handle == font.handle ? toWinAnsi(run.text) : utf8(run.text)).constData());
            x += run.width * drawnSize / GlyphUnits;
        }
    }
    HPDF_Page_EndText(m_page);
    check();
}

QByteArray HaruDocument::save()
{
    HPDF_SaveToStream(m_doc.get());
    check();
    QByteArray bytes(static_cast<qsizetype>(HPDF_GetStreamSize(m_doc.get())), '\0');
    HPDF_UINT32 length = static_cast<HPDF_UINT32>(bytes.size());
    const HPDF_STATUS status = HPDF_ReadFromStream(m_doc.get(), reinterpret_cast<HPDF_BYTE*>(bytes.data()), &length);
    if (status == HPDF_STREAM_EOF) {
        // Reading the stream to its very end reports the end as an error.
        m_error = {};
        HPDF_ResetError(m_doc.get());
    }
    check();
    bytes.truncate(length);

    // libharu writes "%PDF-1.3" (or higher) as the header; the version asked
    // for takes the same three bytes, so no offset moves.
    static constexpr char Header[] = "%PDF-";
    if (!m_version.isEmpty() && bytes.startsWith(Header) && bytes.size() > 8)
        bytes.replace(5, 3, m_version);
    return bytes;
}

bool HaruDocument::saveToFile(const QString& path)
{
    try {
        files::replaceFile(path, save());
    } catch (const PdfError&) {
        return false;
    } catch (const files::WriteFailed&) {
        return false;
    }
    return true;
}

} // namespace pdf
