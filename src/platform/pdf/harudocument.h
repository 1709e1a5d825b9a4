#pragma once

#include "pdfdocument.h"

#include <QHash>
#include <QPair>

#include <hpdf.h>

#include <cstdint>
#include <deque>
#include <memory>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace pdf {

// The PDF document over libharu. libharu reports errors through a callback;
// the callback only records them and every wrapper throws PdfError once the
// C call has returned, so no exception ever crosses the library.
class HaruDocument : public PdfDocument {
public:
    // A new document holding one empty A4 page, the current page.
    HaruDocument();
    ~HaruDocument() override;
    HaruDocument(const HaruDocument&) = delete;
    HaruDocument& operator=(const HaruDocument&) = delete;

    void setPageLayout(PageLayout layout) override;
    void setPageSize(PageSize size) override;
    void setMeasurementUnits(MeasurementUnits units) override;
    int addTrueTypeFont(const QString& name, bool embed) override;
    int addStandardFont(StandardFont font) override;
    void selectFont(int fontId) override;
    void setInformation(InfoEntry entry, const QString& value) override;
    void newPage() override;
    int addImage(const QImage& picture) override;
    void fitImage(double left, double top, double width, double height) override;
    void drawImage(double left, double top, double width, double height) override;
    void setFillColor(double red, double green, double blue) override;
    void drawBox(double left, double top, double width, double height) override;
    void drawLine(double startX, double startY, double endX, double endY) override;
    void setTextAlign(TextAlign align) override;
    void setTextSize(double size) override;
    void drawTextBox(double left, double top, double width, double height, const QString& text,
        VerticalAlign verticalAlign, TextWrap wrap = TextWrap::Wrap) override;
    bool saveToFile(const QString& path) override;

    // The whole document as it would be saved.
    QByteArray save();

private:
    struct Font;
    // How one character of a font's texts is drawn: by which font (the
    // font itself, or another that has the character where it lacks it)
    // and how wide, in thousandths of the size; or not at all. No font: not
    // yet known.
    struct Glyph {
        Font* font = nullptr;
        int width = 0;
        bool shown = true;
        // The character drawn in its place at that width, 0 for itself.
        char32_t drawnAs = 0;
    };
    struct Font {
        // In the single-byte WinAnsi encoding; null for a font that stands
        // in for characters another font lacks, drawn in Unicode only.
        HPDF_Font handle = nullptr;
        // A TrueType font's libharu name, and the same font in Unicode
        // (UTF-8), made the first time a text needs it; null for a
        // standard font, which has WinAnsi only.
        const char* trueTypeName = nullptr;
        HPDF_Font unicodeHandle = nullptr;
        // A TrueType font's own description, which tells the characters it
        // has; null for a standard font.
        HPDF_FontDef definition = nullptr;
        // What is asked of fontconfig for the characters it lacks.
        bool bold = false;
        bool italic = false;
        bool embedded = false;
        // Each character looked up once: directly for the first characters,
        // by look-up for the rest.
        static constexpr char32_t DirectGlyphs = 0x250;
        std::vector<Glyph> directGlyphs = std::vector<Glyph>(DirectGlyphs);
        std::unordered_map<char32_t, Glyph> otherGlyphs;
    };
    // Consecutive characters of a line drawn by one font.
    struct Run {
        Font* font = nullptr;
        QString text;
        double width = 0; // thousandths of the size
        // Holds one character drawn at another width than its font's: what
        // follows starts a run of its own.
        bool closed = false;
    };
    struct Error {
        HPDF_STATUS code = HPDF_OK;
        HPDF_STATUS detail = 0;
    };
    struct Color {
        double red = 0;
        double green = 0;
        double blue = 0;
    };

    static void onError(HPDF_STATUS code, HPDF_STATUS detail, void* data);
    // Throws PdfError when libharu reported an error since the last check.
    void check();
    Font& addFont(HPDF_Font handle, const char* trueTypeName);
    HPDF_Font unicodeHandle(Font& font);
    static bool needsUnicode(const Font& font, const QString& text);
    // The font handle that draws `text`, and the text in its encoding.
    HPDF_Font handleFor(Font& font, const QString& text);
    // The handle that draws the characters of `text` that `font` draws
    // itself, not those other fonts draw for it.
    HPDF_Font ownHandle(Font& font, const QString& text);
    static QByteArray encode(const Font& font, const QString& text);
    int measureGlyph(Font& font, char32_t character);
    const Glyph& glyph(Font& font, char32_t character);
    Glyph findGlyph(Font& font, char32_t character);
    static bool hasCharacter(const Font& font, char32_t character);
    // The first installed font in fontconfig's order that has a character
    // `font` lacks, or null.
    Font* fallbackFor(const Font& font, char32_t character);
    Font* fallbackFont(const QString& file, bool embed);
    // In thousandths of the size.
    double textWidth(Font& font, const QString& text);
    std::vector<Run> runs(Font& font, const QString& line);
    void placeImage(double left, double bottom, double width, double height);
    HPDF_Image loadPixels(const QImage& picture);
    HPDF_Image newImage(int width, int height, HPDF_ColorSpace colorSpace);

    Error m_error;
    std::unique_ptr<std::remove_pointer_t<HPDF_Doc>, void (*)(HPDF_Doc)> m_doc;
    HPDF_Page m_page = nullptr;
    // Fonts stay where they are while others are added: glyphs point at them.
    std::deque<Font> m_fonts;
    std::deque<Font> m_fallbackFonts;
    // The fonts that stand in for others, by file and embedding; null for a
    // file libharu cannot load.
    QHash<QPair<QString, bool>, Font*> m_fallbackByFile;
    int m_currentFont = 0;
    double m_textSize = 10;
    TextAlign m_textAlign = TextAlign::Left;
    Color m_fillColor;
    QHash<qint64, HPDF_Image> m_imagesByPicture;
    std::vector<HPDF_Image> m_images;
    HPDF_Image m_currentImage = nullptr;
    QByteArray m_version; // "1.0" to "1.7", or empty for libharu's own
};

} // namespace pdf
