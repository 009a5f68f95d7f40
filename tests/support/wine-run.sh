#!/usr/bin/env bash
# Runs a Windows program under Wine with a prefix of the tests' own and a
# private X display, then stops both. Exit status is the program's.
#
#   wine-run.sh PROGRAM.exe [ARGS...]
#
# Environment:
#   QIDUO_WINE_LOCALE   locale for Wine (default zh_CN.UTF-8; en_US.UTF-8 for
#                       an English Windows)
#   QIDUO_WINEPREFIX    prefix (default ${TMPDIR:-/tmp}/qiduo-wineprefix-$UID)
#   BROWSER_LOG         file the browser recorder appends launched URLs to
#   QIDUO_WINE_DISPLAY  use this X display instead of starting Xvfb
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
export WINEPREFIX=${QIDUO_WINEPREFIX:-${TMPDIR:-/tmp}/qiduo-wineprefix-$(id -u)}
export WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
locale_name=${QIDUO_WINE_LOCALE:-zh_CN.UTF-8}
export LANG=$locale_name LC_ALL=$locale_name
export BROWSER_LOG=${BROWSER_LOG:-${TMPDIR:-/tmp}/qiduo-browser-$(id -u).log}

xvfb_pid=
cleanup() {
  wineserver -k >/dev/null 2>&1 || true
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; fi
}
trap cleanup EXIT

if [ -n "${QIDUO_WINE_DISPLAY:-}" ]; then
  export DISPLAY=$QIDUO_WINE_DISPLAY
else
  displayfile=$(mktemp)
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$displayfile" 2>/dev/null &
  xvfb_pid=$!
  for _ in $(seq 1 100); do [ -s "$displayfile" ] && break; sleep 0.05; done
  [ -s "$displayfile" ] || { echo "wine-run: Xvfb did not start" >&2; exit 2; }
  export DISPLAY=:$(head -n1 "$displayfile")
  rm -f "$displayfile"
fi

# One-time prefix set-up, shared by every test and guarded against
# concurrent runs. Managed=N: without a window manager, Wine's managed
# windows stall about 2 s on every destroy.
mkdir -p "$(dirname "$WINEPREFIX")"
(
  flock 9
  if [ ! -f "$WINEPREFIX/.qiduo-ready" ]; then
    wineboot -i >/dev/null 2>&1 || true
    wineserver -w
    sed "s|@RECORDER@|$here/browser-recorder.sh|" "$here/wine-prefix.reg.in" >"$WINEPREFIX/qiduo.reg"
    wine regedit /S "$WINEPREFIX/qiduo.reg" >/dev/null 2>&1
    wineserver -w
    touch "$WINEPREFIX/.qiduo-ready"
  fi
  # Wine draws the caption buttons with Marlett but does not find fonts-wine's
  # copy by itself: without it screenshots show "0 1 r" for them.
  fonts=$WINEPREFIX/drive_c/windows/Fonts
  if [ -d "$fonts" ] && [ ! -f "$fonts/marlett.ttf" ] && [ -f /usr/share/wine/fonts/marlett.ttf ]; then
    cp /usr/share/wine/fonts/marlett.ttf "$fonts/"
  fi
) 9>"$WINEPREFIX.lock"

status=0
wine "$@" || status=$?
exit "$status"
