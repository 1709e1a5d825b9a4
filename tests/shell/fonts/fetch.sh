#!/usr/bin/env bash
# Fetches the fonts the font tests pin as the desktop's, without installing
# them: fetch.sh DEST downloads their Debian packages (apt-get download),
# unpacks them under DEST/root (dpkg -x) and writes DEST/FAMILY.conf, a
# fontconfig file that reads the machine's own configuration, adds the
# unpacked fonts and puts FAMILY first for "sans-serif" and "Sans Serif".
# A test points FONTCONFIG_FILE at it; nothing else sees the fonts.
set -euo pipefail
dest=$(realpath -m "$1")
# Small packages with tall scripts: Thai (Loma), Arabic (KacstBook),
# Myanmar (Padauk).
packages=(fonts-tlwg-loma-ttf fonts-kacst fonts-sil-padauk)
families=(Loma KacstBook Padauk)

mkdir -p "$dest/debs" "$dest/root" "$dest/cache"
cd "$dest/debs"
for package in "${packages[@]}"; do
  if ! compgen -G "${package}_*.deb" >/dev/null; then
    # A machine whose package lists were cleaned knows no download address
    # until they are read again.
    if ! apt-get download "$package"; then
      sudo=""
      if [ "$(id -u)" -ne 0 ]; then
        sudo="sudo"
      fi
      $sudo apt-get update -qq
      apt-get download "$package"
    fi
  fi
  for deb in "${package}"_*.deb; do
    dpkg -x "$deb" "$dest/root"
  done
done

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
