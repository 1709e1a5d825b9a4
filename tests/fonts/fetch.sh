#!/usr/bin/env bash
# Fetches the fonts the fallback tests draw with into a folder of the build
# tree, once: Debian's packages are downloaded (apt-get download) and
# unpacked (dpkg -x) there, never installed, so the machine's own fonts and
# its default font stay as they are. The tests reach them through a
# fontconfig file of their own.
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

work=$(mktemp -d "${TMPDIR:-/tmp}/tenvik-fonts.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"
if ! apt-get download "${packages[@]}" >download.log 2>&1; then
  # Package lists may be missing on a machine that installed everything
  # earlier; only root can fetch them.
  if [ "$(id -u)" -eq 0 ]; then
    apt-get update -qq >/dev/null
    apt-get download "${packages[@]}" >download.log 2>&1 || { cat download.log >&2; exit 1; }
  else
    cat download.log >&2
    echo "fetch.sh: apt-get download failed; run scripts/deps.sh (apt-get update) first" >&2
    exit 1
  fi
fi
for deb in ./*.deb; do
  dpkg -x "$deb" root
done

rm -rf "$dest"
mkdir -p "$dest/fonts"
for name in "${files[@]}"; do
  found=$(find root -name "$name" -type f | head -n 1)
  if [ -z "$found" ]; then
    echo "fetch.sh: $name is in none of ${packages[*]}" >&2
    exit 1
  fi
  cp "$found" "$dest/fonts/"
done
touch "$dest/complete"
