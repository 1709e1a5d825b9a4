#!/usr/bin/env bash
# Fetches the fonts the fallback tests draw with into a folder of the build
# tree, once (see unpack.sh). The tests reach them through a fontconfig file
# of their own.
#
#   fetch.sh DEST
#
# DEST/fonts holds the chosen files; DEST/complete marks a finished fetch.
set -euo pipefail

dest=$1
[ -f "$dest/complete" ] && exit 0

packages=(fonts-ipafont-gothic fonts-droid-fallback fonts-noto-core fonts-urw-base35)
# The files the tests need, from those packages.
files=(
  ipag.ttf                                 # Japanese (Kanji, Kana), Greek, Cyrillic
  DroidSansFallbackFull.ttf                # Chinese
  NotoSans-Regular.ttf NotoSans-Bold.ttf NotoSans-Italic.ttf  # Latin, Greek, Cyrillic beyond Liberation's
  NotoSansArabic-Regular.ttf               # the Arabic separators, and letters that stay boxes
  NotoSansHebrew-Regular.ttf NotoSansThai-Regular.ttf NotoSansDevanagari-Regular.ttf NotoSansMyanmar-Regular.ttf
  NimbusSans-Regular.otf                   # CFF outlines, which the PDF library cannot embed
)

bash "$(dirname "$0")/unpack.sh" "$dest/packages" "${packages[@]}"

rm -rf "$dest/fonts"
mkdir -p "$dest/fonts"
for name in "${files[@]}"; do
  found=$(find "$dest/packages/root" -name "$name" -type f | head -n 1)
  if [ -z "$found" ]; then
    echo "fetch.sh: $name is in none of ${packages[*]}" >&2
    exit 1
  fi
  cp "$found" "$dest/fonts/"
done
touch "$dest/complete"
