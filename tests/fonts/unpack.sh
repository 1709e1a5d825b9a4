#!/usr/bin/env bash
# Downloads Debian packages (apt-get download) and unpacks them (dpkg -x)
# under DEST/root, once: the fonts the tests draw with stay in the build
# tree and are never installed, so the machine's own fonts and its default
# font stay as they are.
#
#   unpack.sh DEST PACKAGE...
#
# DEST/complete marks a finished unpacking of the same packages.
set -euo pipefail

dest=$(realpath -m "$1")
shift
packages=("$@")

if [ -f "$dest/complete" ] && [ "$(cat "$dest/complete")" = "${packages[*]}" ]; then
  exit 0
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/tenvik-fonts.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"

download() { apt-get download "${packages[@]}" >download.log 2>&1; }
# Package lists that were cleaned (as container images are) or have gone
# stale know no download address until they are read again.
if ! download; then
  sudo=""
  if [ "$(id -u)" -ne 0 ]; then
    sudo="sudo"
  fi
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -qq || true
  if ! download; then
    cat download.log >&2
    echo "unpack.sh: apt-get download ${packages[*]} failed" >&2
    exit 1
  fi
fi

rm -rf "$dest/root"
mkdir -p "$dest/root"
for deb in ./*.deb; do
  dpkg -x "$deb" "$dest/root"
done
echo "${packages[*]}" >"$dest/complete"
