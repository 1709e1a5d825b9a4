#!/usr/bin/env bash
# Fetches the fonts the font tests pin as the desktop's, without installing
# them: fetch.sh DEST unpacks their Debian packages under DEST/root (see
# tests/fonts/unpack.sh) and writes DEST/FAMILY.conf, a
# fontconfig file that reads the machine's own configuration, adds the
# unpacked fonts and puts FAMILY first for "sans-serif" and "Sans Serif".
# A test points FONTCONFIG_FILE at it; nothing else sees the fonts.
set -euo pipefail
dest=$(realpath -m "$1")
# Small packages with tall scripts: Thai (Loma), Arabic (KacstBook),
# Myanmar (Padauk).
packages=(fonts-tlwg-loma-ttf fonts-kacst fonts-sil-padauk)
families=(Loma KacstBook Padauk)

bash "$(dirname "$0")/../../fonts/unpack.sh" "$dest" "${packages[@]}"
mkdir -p "$dest/cache"

for family in "${families[@]}"; do
  cat >"$dest/$family.conf" <<XML
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <include ignore_missing="no">/etc/fonts/fonts.conf</include>
  <dir>$dest/root/usr/share/fonts</dir>
  <cachedir>$dest/cache</cachedir>
  <alias binding="strong"><family>sans-serif</family><prefer><family>$family</family></prefer></alias>
  <alias binding="strong"><family>Sans Serif</family><prefer><family>$family</family></prefer></alias>
</fontconfig>
XML
done
