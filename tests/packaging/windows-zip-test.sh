#!/usr/bin/env bash
# Builds the Windows zip from the windows build tree and checks it: one top
# folder holding qiduo.exe (the very program that was built, importing system
# DLLs only, so it starts from the unpacked folder) and the README with its
# screenshots (docs/screenshots and the folders in it); nothing else.
#
#   windows-zip-test.sh WINDOWS_BUILD_DIR SOURCE_DIR
set -euo pipefail

build=$(cd "$1" && pwd)
source_dir=$(cd "$2" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/qiduo-zip.XXXXXX")
trap 'rm -rf "$work"' EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

[ -f "$build/CPackConfig.cmake" ] || fail "no configured windows build in $build"
cpack --config "$build/CPackConfig.cmake" -G ZIP -B "$work/out" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log" >&2; fail "cpack did not build the zip"; }
shopt -s nullglob
zips=("$work"/out/*.zip)
[ ${#zips[@]} -eq 1 ] || fail "expected one zip, got: ${zips[*]:-none}"
zip=${zips[0]}
top=$(basename "$zip" .zip)
echo "built $top.zip"

expected=$(
  printf '%s\n' "$top/qiduo.exe" "$top/README.md"
  (cd "$source_dir" && find docs/screenshots -type f -name '*.png' | sed "s|^|$top/|")
)
expected=$(printf '%s\n' "$expected" | sort)
actual=$(unzip -Z1 "$zip" | grep -v '/$' | sort)
if [ "$actual" != "$expected" ]; then
  diff <(printf '%s\n' "$expected") <(printf '%s\n' "$actual") >&2 || true
  fail "zip contents differ from the expected files (- expected, + zipped)"
fi

unzip -q "$zip" -d "$work/unpacked"
exe=$work/unpacked/$top/qiduo.exe
cmp -s "$exe" "$build/qiduo.exe" || fail "the zipped qiduo.exe is not the built one"
file -b "$exe" | grep -q 'PE32+ executable (GUI) x86-64' || fail "qiduo.exe is $(file -b "$exe")"
"$source_dir/tests/support/check-imports.sh" "$exe" || fail "qiduo.exe needs DLLs Windows does not have"
cmp -s "$work/unpacked/$top/README.md" "$source_dir/README.md" || fail "the zipped README is not the project's"
echo "PASS"
