#!/usr/bin/env bash
# Runs a Windows program under Wine at a given DPI, in a prefix of the DPI
# tests' own (the other tests' prefix stays at 96 dpi). Every caller shares
# that prefix, one LogPixels at a time: both steps below run under a lock file
# beside it, which ctest's RESOURCE_LOCK wine_dpi alone would not give a
# caller outside ctest (tools/screenshots.sh windows-144dpi), and each
# wine-run.sh ends by killing the prefix's wineserver.
#
#   wine-dpi-run.sh DPI PROGRAM.exe [ARGS...]
#
# The LogPixels of the user and of the current configuration are set first,
# in a wine-run.sh call of their own: its wineserver ends with it, so the
# program's starts afresh at the new DPI.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
dpi=$1
shift
case "$dpi" in
  '' | *[!0-9]*) echo "wine-dpi-run: DPI must be a number, not '$dpi'" >&2; exit 2 ;;
esac
export QIDUO_WINEPREFIX="${QIDUO_WINEPREFIX:-${TMPDIR:-/tmp}/qiduo-wineprefix-$(id -u)}-dpi"

# Held until this script and the Wine processes it started (which inherit the
# descriptor) are gone. Not wine-run.sh's "$QIDUO_WINEPREFIX.lock", which it
# takes itself for the prefix's set-up.
mkdir -p "$(dirname "$QIDUO_WINEPREFIX")"
exec 8>"$QIDUO_WINEPREFIX.run-lock"
if ! flock -n 8; then
  echo "wine-dpi-run: waiting for another run in $QIDUO_WINEPREFIX" >&2
  flock 8
fi

settings=$(mktemp --suffix=.reg)
trap 'rm -f "$settings"' EXIT
hex=$(printf '%08x' "$dpi")
{
  printf 'Windows Registry Editor Version 5.00\r\n\r\n'
  printf '[HKEY_CURRENT_USER\\Control Panel\\Desktop]\r\n"LogPixels"=dword:%s\r\n\r\n' "$hex"
  printf '[HKEY_CURRENT_CONFIG\\Software\\Fonts]\r\n"LogPixels"=dword:%s\r\n' "$hex"
} >"$settings"
"$here/wine-run.sh" regedit /S "Z:${settings//\//\\}"
"$here/wine-run.sh" "$@"
