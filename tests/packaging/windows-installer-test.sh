#!/usr/bin/env bash
# Builds the Windows installer (NSIS) from the windows build tree, installs it
# silently under Wine into a folder of its own, checks the program, the Start
# menu entry and the uninstall entry, then uninstalls and checks that all of
# them are gone. The install goes to a Wine prefix made for this run and
# removed after it, never the one the other tests share.
#
#   windows-installer-test.sh WINDOWS_BUILD_DIR SOURCE_DIR
set -euo pipefail

build=$(cd "$1" && pwd)
source_dir=$(cd "$2" && pwd)
wine_run=$source_dir/tests/support/wine-run.sh
work=$(mktemp -d "${TMPDIR:-/tmp}/qiduo-nsis.XXXXXX")
export QIDUO_WINEPREFIX=$work/prefix
prefix=$QIDUO_WINEPREFIX
folder=qiduo-installer-test
target=$prefix/drive_c/$folder
menu="$prefix/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/奇朵 Qiduo"
key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Qiduo'
cleanup() {
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

command -v makensis >/dev/null || fail "makensis is missing (Debian package nsis)"
cpack --config "$build/CPackConfig.cmake" -G NSIS -B "$work/out" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log" >&2; fail "cpack did not build the installer"; }
shopt -s nullglob
installers=("$work"/out/*.exe)
[ ${#installers[@]} -eq 1 ] || fail "expected one installer, got: ${installers[*]:-none}"
installer=${installers[0]}
echo "built $(basename "$installer")"
file -b "$installer" | grep -q 'PE32+ executable (GUI) x86-64' || fail "the installer is $(file -b "$installer")"

"$wine_run" "$installer" /S "/D=C:\\$folder" || fail "the silent install failed"
cmp -s "$target/qiduo.exe" "$build/qiduo.exe" || fail "no qiduo.exe, or not the built one, in C:\\$folder"
cmp -s "$target/README.md" "$source_dir/README.md" || fail "no README.md in C:\\$folder"
[ -f "$target/Uninstall.exe" ] || fail "no uninstaller"
[ -f "$menu/奇朵 Qiduo.lnk" ] || fail "no Start menu entry 奇朵 Qiduo"
entry=$("$wine_run" reg query "$key" 2>/dev/null | iconv -f GBK -t UTF-8 | tr -d '\r') ||
  fail "no uninstall entry $key"
printf '%s\n' "$entry" | grep -q "DisplayName *REG_SZ *奇朵 Qiduo$" || fail "uninstall entry: $entry"
printf '%s\n' "$entry" | grep -qF "C:\\$folder\\Uninstall.exe" || fail "uninstall entry: $entry"
echo "installed into C:\\$folder"

# _?= runs the uninstaller in place, so that Wine waits for it.
"$wine_run" "$target/Uninstall.exe" /S "_?=C:\\$folder" || fail "the silent uninstall failed"
[ ! -e "$target/qiduo.exe" ] || fail "qiduo.exe left behind"
[ ! -e "$target/README.md" ] || fail "README.md left behind"
[ ! -e "$menu" ] || fail "Start menu entry left behind"
if "$wine_run" reg query "$key" >/dev/null 2>&1; then fail "uninstall entry left behind"; fi
echo "PASS"
