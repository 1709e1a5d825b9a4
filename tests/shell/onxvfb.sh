#!/usr/bin/env bash
# Runs a program on an X server of its own:
#   onxvfb.sh WIDTHxHEIGHT [--workarea "X, Y, W, H"] [--monitor W/MMxH/MM+X+Y]...
#             [--openbox [--panel PIXELS] [--top-panel PIXELS]] -- program [args...]
# The work area is what a desktop panel leaves free (the root window's
# _NET_WORKAREA). Each --monitor splits the one screen into monitors, as
# RandR reports them (the first takes the screen's output). --openbox runs a
# window manager that frames windows; with --panel it keeps that many pixels
# at the bottom free, as a panel would, with --top-panel at the top (openbox
# then writes the work area itself). Without --openbox there is no window
# manager and no frame. The server picks a free display number itself, so
# several runs can go on at once.
set -euo pipefail

usage() {
  echo "usage: $0 WIDTHxHEIGHT [--workarea \"X, Y, W, H\"] [--monitor GEOMETRY]... [--openbox [--panel PIXELS] [--top-panel PIXELS]] -- program [args...]" >&2
  exit 2
}
[ $# -ge 3 ] || usage
screen=$1
shift
workarea=""
monitors=()
openbox=""
panel=0
topPanel=0
while [ $# -gt 0 ] && [ "$1" != "--" ]; do
  case "$1" in
    --workarea) workarea=$2; shift 2 ;;
    --monitor) monitors+=("$2"); shift 2 ;;
    --openbox) openbox=yes; shift ;;
    --panel) panel=$2; shift 2 ;;
    --top-panel) topPanel=$2; shift 2 ;;
    *) usage ;;
  esac
done
[ "${1:-}" = "--" ] || usage
shift

dir=$(mktemp -d)
server=""
manager=""
cleanup() {
  for p in $manager $server; do
    kill "$p" 2>/dev/null || true
    wait "$p" 2>/dev/null || true
  done
  rm -rf "$dir"
}
trap cleanup EXIT
trap 'exit 143' TERM INT

mkfifo "$dir/display"
# -noreset: the root window keeps its properties when the last client leaves.
Xvfb -displayfd 3 -screen 0 "${screen}x24" -noreset -nolisten tcp 3>"$dir/display" 2>"$dir/xvfb.log" &
server=$!
display=""
read -r -t 30 display <"$dir/display" || true
if [ -z "$display" ]; then
  echo "Xvfb did not start:" >&2
  cat "$dir/xvfb.log" >&2
  exit 1
fi
export DISPLAY=":$display"
if [ -n "$workarea" ]; then
  xprop -root -f _NET_WORKAREA 32c -set _NET_WORKAREA "$workarea"
fi
output=screen
index=0
for monitor in "${monitors[@]}"; do
  xrandr --setmonitor "monitor$index" "$monitor" "$output" >/dev/null
  output=none
  index=$((index + 1))
done
if [ -n "$openbox" ]; then
  # Missing, it would only be found missing after the wait below.
  if ! command -v openbox >/dev/null; then
    echo "openbox is not installed (scripts/deps.sh installs it)" >&2
    exit 1
  fi
  cat >"$dir/rc.xml" <<XML
<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <margins><top>$topPanel</top><bottom>$panel</bottom><left>0</left><right>0</right></margins>
</openbox_config>
XML
  openbox --config-file "$dir/rc.xml" >"$dir/openbox.log" 2>&1 &
  manager=$!
  # The manager is ready once it names itself on the root window.
  for _ in $(seq 100); do
    if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
      break
    fi
    sleep 0.1
  done
  if ! xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
    echo "openbox did not start:" >&2
    cat "$dir/openbox.log" >&2
    exit 1
  fi
fi

set +e
"$@"
status=$?
set -e
exit $status
