#pragma once

#include <functional>
#include <optional>

namespace pdf {

// The width, in thousandths of the size, of a space character that no
// installed font has, drawn as its font's own space the way the window's
// text engine (HarfBuzz) draws it: an em space an em wide, a figure space
// as wide as a digit, a narrow no-break space (the French group separator)
// half a space. `widthOf` gives the font's width of a character it has, 0
// for one it lacks. None for a character that is no such space.
std::optional<int> missingSpaceWidth(char32_t character, const std::function<int(char32_t)>& widthOf);

} // namespace pdf
