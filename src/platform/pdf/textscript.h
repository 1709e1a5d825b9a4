#pragma once

#include <QString>

namespace pdf {

// Whether a character may be drawn from another font than the text's own
// when that font lacks it. The PDF library places text character by
// character, never as shaped glyphs: letters of scripts that join, reorder
// or combine (Arabic, Hebrew and the other right-to-left scripts, the Indic
// scripts, Thai, Lao, Tibetan, Myanmar, Khmer, conjoining Hangul jamo) and
// combining marks would come out wrong, so they keep the text's own font
// (and its box). Their digits and separators ("٫", "٬", "०") need no
// shaping and may be taken from another font, as may Han, Kana, Hangul
// syllables, symbols and any letter of Latin, Greek or Cyrillic. Control
// characters and characters outside the Basic Multilingual Plane, which
// the library cannot draw, never are.
bool mayFallBack(char32_t character);

// Whether a character is one that text engines never show when its font
// lacks it (Unicode's default-ignorable characters): direction marks,
// zero-width joiners and spaces, variation selectors, tags.
bool isDefaultIgnorable(char32_t character);

// The text with each letter spelt as a base and combining marks (or as
// conjoining Hangul jamo) composed where Unicode composes it (NFC), since
// fonts have composed letters where they have no marks to place. Only such
// spellings change: a compatibility ideograph, which NFC would swap for its
// unified form and another glyph, stays as written.
QString composed(const QString& text);

} // namespace pdf
