#!/usr/bin/env bash
# Runs a Windows program under Wine at a given DPI, in a prefix of the DPI
# tests' own (the other tests' prefix stays at 96 dpi). Every caller shares
# that prefix, one LogPixels at a time: both steps below run under the
# prefix's lock, which ctest's RESOURCE_LOCK wine_dpi alone would not give a
# caller outside ctest (tools/screenshots.sh windows-144dpi), and each
# wine-run.sh ends by killing the prefix's wineserver.
#
#   wine-dpi-run.sh [--tree-prefix DIR] DPI PROGRAM.exe [ARGS...]
#
# The prefix is wine-run.sh's (QIDUO_WINEPREFIX, else DIR, else that of
# build/linux) with "-dpi" added. The LogPixels of the user and of the
# current configuration are set first, in a wine-run.sh call of their own:
# its wineserver ends with it, so the program's starts afresh at the new DPI.
# The prefix's lock (wine-run.sh's own) is held across both calls, by flock
# -o so that no Wine process inherits it, and no other run changes the DPI
# in between.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
tree_prefix=$here/../../build/linux/wineprefix
if [ "${1:-}" = --tree-prefix ]; then
  tree_prefix=$2
  shift 2
fi
dpi=$1
shift
case "$dpi" in
  '' | *[!0-9]*) echo "wine-dpi-run: DPI must be a number, not '$dpi'" >&2; exit 2 ;;
esac
prefix=${QIDUO_WINEPREFIX:-$tree_prefix}-dpi
mkdir -p "$(dirname "$prefix")"
prefix=$(cd "$(dirname "$prefix")" && pwd)/$(basename "$prefix")
if [ "${QIDUO_WINEPREFIX_LOCKED:-}" != "$prefix" ]; then
  QIDUO_WINEPREFIX_LOCKED=$prefix exec flock -o "$prefix.lock" "$0" --tree-prefix "$tree_prefix" \
    "$dpi" "$@"
fi
export QIDUO_WINEPREFIX=$prefix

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
