# Prints every character a PDF draws, in drawing order, as JSON lines:
# page (1-based), font name, size, character, glyph id (0 is .notdef) and
# its box in points from the page's top-left corner.
import json
import sys

import fitz

for number, page in enumerate(fitz.open(sys.argv[1]), start=1):
    for span in page.get_texttrace():
        for character, glyph, origin, box in span["chars"]:
            print(json.dumps({
                "page": number,
                "font": span["font"],
                "size": span["size"],
                "char": character,
                "glyph": glyph,
                "x": origin[0],
                "box": list(box),
            }))
