/*
 * Gives widths for space characters a font lacks: fixed fractions of a 1000-unit em, or the
 * caller's width of a character the font does have.
 */
#include "spacewidth.h"

namespace pdf {

namespace {

constexpr int Em = 1000;

// The first character of `candidates` the font has.
int firstWidth(std::initializer_list<char32_t> candidates, const std::function<int(char32_t)>& widthOf)
{
    for (char32_t candidate : candidates) {
        // Zero means the font lacks that candidate, so the next is tried; with none present the
        // space's own width is returned, itself 0 if the space is missing too.
        if (const int width = widthOf(candidate))
            return width;
    }
    return widthOf(U' ');
}

} // namespace

std::optional<int> missingSpaceWidth(char32_t character, const std::function<int(char32_t)>& widthOf)
{
    // HarfBuzz's table of space widths (hb-unicode.hh); its rounding of a
    // fraction of the em.
    const auto emOver = [](int parts) { return (Em + parts / 2) / parts; };
    switch (character) {
    case 0x00A0:
        return widthOf(U' ');
    case 0x2000:
    case 0x2002:
        // emOver rounds to nearest: emOver(2) is 500, emOver(3) is 1001/3 = 333, emOver(16) is
        // 1008/16 = 63.
        return emOver(2);
    case 0x2001:
    case 0x2003:
    case 0x3000:
        return Em;
    case 0x2004:
        return emOver(3);
    case 0x2005:
        return emOver(4);
    case 0x2006:
        return emOver(6);
    case 0x2007:
        return firstWidth({ U'0', U'1', U'2', U'3', U'4', U'5', U'6', U'7', U'8', U'9' }, widthOf);
    case 0x2008:
        return firstWidth({ U'.', U',' }, widthOf);
    case 0x2009:
        return emOver(5);
    case 0x200A:
        return emOver(16);
    case 0x202F:
        return widthOf(U' ') / 2;
    case 0x205F:
        return Em * 4 / 18;
    default:
        return std::nullopt;
    }
}

} // namespace pdf
