#pragma once

// Which font and glyph draws each character of a PDF, read back with
// PyMuPDF (Debian's python3-fitz).

#include <QString>

#include <vector>

namespace texttrace {

struct DrawnCharacter {
    int page = 0; // 1-based
    QString font; // its base name, without subset prefix ("LiberationSans", "IPAGothic")
    double size = 0;
    char32_t character = 0;
    int glyph = 0; // 0: .notdef, the font's box
    double left = 0; // points from the page's top-left corner, y down
    double top = 0;
    double right = 0;
    double bottom = 0;
};

// Every drawn character, in drawing order; throws std::runtime_error when
// the file cannot be read.
std::vector<DrawnCharacter> read(const QString& pdfPath);

// The characters in drawing order, as text.
QString text(const std::vector<DrawnCharacter>& characters);

} // namespace texttrace
