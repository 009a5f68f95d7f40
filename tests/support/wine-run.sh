#!/usr/bin/env bash
# Runs a Windows program under Wine with a prefix of the tests' own and a
# private X display, then stops both. Exit status is the program's.
#
#   wine-run.sh [--tree-prefix DIR] [--own-prefix NAME] PROGRAM.exe [ARGS...]
#
# The prefix: QIDUO_WINEPREFIX when set, else DIR (CTest passes
# <build tree>/wineprefix, so each build tree has one, made on first use and
# removed with the tree), else build/linux/wineprefix of this checkout. With
# --own-prefix NAME, that path with "-NAME" added: a prefix of the caller's
# own beside the shared one, whichever that is (the UI driver changes the
# shell's http handler in it, which no other test may see).
#
# Only one run uses a prefix at a time: the run holds <prefix>.lock from
# before Wine starts until its wineserver is gone, so the `wineserver -k` at
# the end only ever stops Wine processes this run started. A second run on
# the same prefix waits for the first (CTest's RESOURCE_LOCK wine keeps a
# tree's tests from waiting on each other at all).
#
# Environment:
#   QIDUO_WINE_LOCALE   locale for Wine (default zh_CN.UTF-8; en_US.UTF-8 for
#                       an English Windows)
#   QIDUO_WINEPREFIX    prefix (overrides --tree-prefix)
#   QIDUO_WINEPREFIX_LOCKED  the caller already holds this prefix's lock for
#                       this run (wine-dpi-run.sh, around two runs)
#   BROWSER_LOG         file the browser recorder appends launched URLs to
#                       (default: a file of this run's own, removed after it)
#   QIDUO_WINE_DISPLAY  use this X display instead of starting Xvfb
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
tree_prefix=$here/../../build/linux/wineprefix
if [ "${1:-}" = --tree-prefix ]; then
  tree_prefix=$2
  shift 2
fi
prefix=${QIDUO_WINEPREFIX:-$tree_prefix}
if [ "${1:-}" = --own-prefix ]; then
  prefix=$prefix-$2
  shift 2
fi
mkdir -p "$(dirname "$prefix")"
prefix=$(cd "$(dirname "$prefix")" && pwd)/$(basename "$prefix")

# Take the prefix's lock for the whole run: flock -o keeps it in flock itself
# and closes it for the script, so no Wine process (the wineserver lingers
# after its last client) goes on holding it after this run.
if [ "${QIDUO_WINEPREFIX_LOCKED:-}" != "$prefix" ]; then
  QIDUO_WINEPREFIX=$prefix QIDUO_WINEPREFIX_LOCKED=$prefix \
    exec flock -o "$prefix.lock" "$0" --tree-prefix "$prefix" "$@"
fi

export WINEPREFIX=$prefix
export WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
locale_name=${QIDUO_WINE_LOCALE:-zh_CN.UTF-8}
export LANG=$locale_name LC_ALL=$locale_name

xvfb_pid=
own_log=
# shellcheck disable=SC2317  # run by the trap
cleanup() {
  # This run holds the prefix: every Wine process in it is this run's. Wait
  # for the wineserver to be gone (it writes the registry as it ends) before
  # the lock goes to the next run.
  wineserver -k >/dev/null 2>&1 || true
  wineserver -w >/dev/null 2>&1 || true
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; fi
  if [ -n "$own_log" ]; then rm -f "$own_log"; fi
}
trap cleanup EXIT

if [ -z "${BROWSER_LOG:-}" ]; then
  own_log=$(mktemp "${TMPDIR:-/tmp}/qiduo-browser.XXXXXX")
  export BROWSER_LOG=$own_log
fi

if [ -n "${QIDUO_WINE_DISPLAY:-}" ]; then
  export DISPLAY=$QIDUO_WINE_DISPLAY
else
  displayfile=$(mktemp)
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$displayfile" 2>/dev/null &
  xvfb_pid=$!
  # Xvfb writes its display number once it listens; 30 s covers a start on a
  # loaded machine (it takes about 0.1 s on a quiet one).
  for _ in $(seq 1 600); do [ -s "$displayfile" ] && break; sleep 0.05; done
  [ -s "$displayfile" ] || { echo "wine-run: Xvfb did not start" >&2; exit 2; }
  DISPLAY=:$(head -n1 "$displayfile")
  export DISPLAY
  rm -f "$displayfile"
fi

# One-time prefix set-up. Managed=N: without a window manager, Wine's managed
# windows stall about 2 s on every destroy. The browser recorder's path is
# this checkout's; the marker holds it, so a prefix set up from another
# checkout (QIDUO_WINEPREFIX shared between them) is pointed here again.
recorder=$here/browser-recorder.sh
if [ ! -f "$WINEPREFIX/.qiduo-ready" ]; then
  wineboot -i >/dev/null 2>&1 || true
  wineserver -w
fi
if [ "$(cat "$WINEPREFIX/.qiduo-ready" 2>/dev/null)" != "$recorder" ]; then
  sed "s|@RECORDER@|$recorder|" "$here/wine-prefix.reg.in" >"$WINEPREFIX/qiduo.reg"
  wine regedit /S "$WINEPREFIX/qiduo.reg" >/dev/null 2>&1
  wineserver -w
  printf '%s' "$recorder" >"$WINEPREFIX/.qiduo-ready"
fi
# Wine draws the caption buttons with Marlett but does not find fonts-wine's
# copy by itself: without it screenshots show "0 1 r" for them.
fonts=$WINEPREFIX/drive_c/windows/Fonts
if [ -d "$fonts" ] && [ ! -f "$fonts/marlett.ttf" ] && [ -f /usr/share/wine/fonts/marlett.ttf ]; then
  cp /usr/share/wine/fonts/marlett.ttf "$fonts/"
fi

status=0
wine "$@" || status=$?
exit "$status"
