#pragma once

#include <QString>

#include <vector>

namespace pdf {

// A font face asked for by name.
struct FontRequest {
    QString family;
    bool bold = false;
    bool italic = false;
};

// Reads the font names the report uses: a family with a style in brackets
// ("Arial[Bold]", "Arial[Italic]", "Arial[BoldItalic]"), or a face's full
// name whose last words give its style ("Arial Negrita", "Arial Narrow
// Cursiva", "Arial Bold Italic").
FontRequest parseFontName(const QString& name);

// The installed TrueType file of that face, or empty. Fontconfig always
// answers with its nearest font: only a face of the family asked for (or of
// the metric-compatible family that stands in for it, Liberation Sans for
// Arial) in the style asked for is taken.
QString findTrueTypeFile(const FontRequest& request);

// The installed faces a text of one weight and slant may take a character
// from when its own font lacks it: those that have the character, in
// fontconfig's order for it (FcFontSort asked with the character, the
// weight and the slant, as the desktop's fallback is found), restricted to
// faces whose outlines the PDF library embeds: TrueType outlines (CFF ones
// are passed over), one face to a file (the library misreads collections);
// the first eight of them.
// The answer holds for the run, like the report's own fonts'.
std::vector<QString> fallbackFiles(char32_t character, bool bold, bool italic);

} // namespace pdf
