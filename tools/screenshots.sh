#!/usr/bin/env bash
# Regenerates the README's screenshots in docs/screenshots/ from the real
# programs: the Linux build under Xvfb with openbox, driven through AT-SPI,
# and the Windows build under Wine on an Xvfb of its own, driven through the
# Win32 API by qiduo_screenshot_driver.exe. Each shows the window with 你的名字是 typed in, then the notice
# answering it. Needs both builds (./test, or the two cmake presets).
#
#   tools/screenshots.sh [linux|windows|windows-144dpi]...   (linux and windows when none is named)
#
# windows-144dpi: the Windows build at 150% (LogPixels 144), in the DPI tests'
# prefix (tests/support/wine-dpi-run.sh).
#
# Environment: QIDUO_EXE, QIDUO_WINDOWS_EXE (default: the presets' builds),
# QIDUO_WINEPREFIX (as for tests/support/wine-run.sh).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
support=$root/tests/support
out=$root/docs/screenshots
linux_exe=${QIDUO_EXE:-$root/build/linux/qiduo}
windows_exe=${QIDUO_WINDOWS_EXE:-$root/build/windows/qiduo.exe}
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(linux windows)
mkdir -p "$out"

# shellcheck disable=SC1091  # sourced from the tree
. "$support/x-session.sh"
work=$(mktemp -d "${TMPDIR:-/tmp}/qiduo-screenshots.XXXXXX")
wine_pid=
cleanup() {
  if [ -n "$wine_pid" ]; then kill "$wine_pid" 2>/dev/null || true; wait "$wine_pid" 2>/dev/null || true; fi
  qiduo_session_stop
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

crop() {  # crop OUT.png X Y W H [X Y W H]...: the part of the screen covering the rectangles
  local file=$1 left=99999 top=99999 right=0 bottom=0
  shift
  while [ $# -ge 4 ]; do
    [ "$1" -lt "$left" ] && left=$1
    [ "$2" -lt "$top" ] && top=$2
    [ $(($1 + $3)) -gt "$right" ] && right=$(($1 + $3))
    [ $(($2 + $4)) -gt "$bottom" ] && bottom=$(($2 + $4))
    shift 4
  done
  local geometry=$((right - left))x$((bottom - top))+$left+$top
  import -window root -crop "$geometry" +repage "$file"
  echo "wrote $file ($geometry)"
}

linux_shots() {
  [ -x "$linux_exe" ] || { echo "screenshots: build the Linux program first ($linux_exe)" >&2; return 1; }
  (
    trap qiduo_session_stop EXIT
    export LANG=zh_CN.UTF-8 LC_ALL=zh_CN.UTF-8 GDK_GL=disable GDK_BACKEND=x11
    unset NO_AT_BRIDGE WAYLAND_DISPLAY GTK_MODULES
    export XDG_RUNTIME_DIR=$work/run HOME=$work/home
    mkdir -m 700 "$XDG_RUNTIME_DIR"
    mkdir "$HOME"
    qiduo_xvfb_start 1024x768
    qiduo_wm_start
    QIDUO_EXE=$linux_exe QIDUO_E2E_WM=1 timeout -k 5 90 dbus-run-session -- \
      /usr/bin/python3 "$root/tests/e2e/linux/screenshots.py" "$out"
  )
}

windows_shots() {  # windows_shots [DPI]: at the prefix's own DPI unless one is named
  local dpi=${1:-} suffix='' run=("$support/wine-run.sh")
  if [ -n "$dpi" ]; then suffix=-${dpi}dpi run=("$support/wine-dpi-run.sh" "$dpi"); fi
  local driver=${windows_exe%/*}/tests/e2e/windows/qiduo_screenshot_driver.exe
  if [ ! -f "$windows_exe" ] || [ ! -f "$driver" ]; then
    echo "screenshots: build the Windows program first ($windows_exe, $driver)" >&2
    return 1
  fi
  qiduo_xvfb_start 1024x768
  # The driver types the phrase and clicks 确定 through the Win32 API; each
  # state it reaches is a file of rectangles to capture here.
  local states=$work/states
  mkdir -p "$states"
  QIDUO_WINE_DISPLAY=$DISPLAY BROWSER_LOG=$work/browser.log \
    "${run[@]}" "$driver" "$windows_exe" "$states" &
  wine_pid=$!
  local state
  for state in window notice; do
    for _ in $(seq 1 1200); do
      [ -f "$states/$state" ] && break
      kill -0 "$wine_pid" 2>/dev/null || break
      sleep 0.05
    done
    [ -f "$states/$state" ] || { echo "screenshots: qiduo.exe never reached the $state state" >&2; return 1; }
    # shellcheck disable=SC2046
    crop "$out/windows-$state$suffix.png" $(tr -d '\r' <"$states/$state")
    touch "$states/$state-done"
  done
  local status=0
  wait "$wine_pid" || status=$?
  wine_pid=
  [ "$status" = 0 ] || { echo "screenshots: the Windows driver failed ($status)" >&2; return 1; }
  qiduo_session_stop
}

for target in "${targets[@]}"; do
  case $target in
    linux) linux_shots ;;
    windows) windows_shots ;;
    windows-144dpi) windows_shots 144 ;;
    *) echo "usage: tools/screenshots.sh [linux|windows|windows-144dpi]..." >&2; exit 2 ;;
  esac
done
