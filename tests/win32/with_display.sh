#!/usr/bin/env bash
# Runs a Windows program under Wine on a private Xvfb display, started here on a free display number and
# stopped when the program ends, and takes a screenshot of the whole screen (ImageMagick's import)
# whenever the program asks for one by creating "<name>.request" in the screenshot folder: the picture
# is "<name>.png".
# usage: with_display.sh SCREENSHOT_FOLDER WINE PROGRAM [ARGUMENT...]
set -euo pipefail

shots=$1
wine=$2
shift 2
mkdir -p "$shots"

displayfile=$(mktemp)
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$displayfile" 2>/dev/null &
xvfb=$!
watcher=
cleanup() {
  [[ -n $watcher ]] && kill "$watcher" 2>/dev/null
  kill "$xvfb" 2>/dev/null
  wait 2>/dev/null
  rm -f "$displayfile"
}
trap cleanup EXIT

for _ in $(seq 100); do
  [[ -s $displayfile ]] && break
  sleep 0.1
done
if [[ ! -s $displayfile ]]; then
  echo "with_display: Xvfb did not start" >&2
  exit 1
fi
export DISPLAY=":$(head -n 1 "$displayfile")"

# The prefix's desktop belongs to the display of the program that started its server: wait until a
# server started by programs without a display has ended, so that this program's windows show here.
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver64)
[[ -x $wineserver ]] || wineserver=/usr/lib/wine/wineserver
timeout 60 "$wineserver" -w || true

(
  while sleep 0.1; do
    for request in "$shots"/*.request; do
      [[ -e $request ]] || continue
      import -window root "${request%.request}.png" || true
      rm -f "$request"
    done
  done
) &
watcher=$!

# Wine draws the windows' frames itself: with no window manager on the display, a window Wine leaves
# to one has no caption, and hiding it waits for an answer that never comes.
"$wine" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1

# The folder as the Windows program sees it, through Wine's drive for the Unix root.
export SOLVANE_SCREENSHOTS="Z:$(realpath "$shots" | tr / '\\')"
"$wine" "$@"
