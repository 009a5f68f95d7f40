#!/usr/bin/env bash
# Builds the .deb from the Linux build tree, checks what it holds and what it
# depends on, installs it with dpkg into a private root (against a copy of
# this machine's package database, so dependencies are checked for real and
# the machine itself is never changed), then starts the installed program
# under Xvfb: its window must appear centred and Esc must end it with 0.
#
#   deb-package-test.sh BUILD_DIR
set -euo pipefail

build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
e2e=$(cd "$here/../e2e/linux" && pwd)

work=$(mktemp -d "${TMPDIR:-/tmp}/qiduo-deb.XXXXXX")
trap 'rm -rf "$work"' EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# --- build
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/out" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log" >&2; fail "cpack did not build the package"; }
shopt -s nullglob
debs=("$work"/out/*.deb)
[ ${#debs[@]} -eq 1 ] || fail "expected one .deb, got: ${debs[*]:-none}"
deb=${debs[0]}
echo "built $(basename "$deb")"

# --- files: exactly the program and its desktop integration, nothing else
# (no test program, no library headers)
expected=$(
  printf '%s\n' ./usr/bin/qiduo \
    ./usr/share/applications/com.example.Qiduo.desktop \
    ./usr/share/metainfo/com.example.Qiduo.metainfo.xml
  for size in 16 22 24 32 48 64 128 256; do
    echo "./usr/share/icons/hicolor/${size}x${size}/apps/qiduo.png"
  done | sort
)
actual=$(dpkg-deb -c "$deb" | grep -v '^d' | awk '{print $6}' | sort)
expected=$(printf '%s\n' "$expected" | sort)
if [ "$actual" != "$expected" ]; then
  diff <(printf '%s\n' "$expected") <(printf '%s\n' "$actual") >&2 || true
  fail "package contents differ from the expected files (- expected, + packaged)"
fi
mode=$(dpkg-deb -c "$deb" | awk '$6 == "./usr/bin/qiduo" {print $1}')
[ "$mode" = "-rwxr-xr-x" ] || fail "usr/bin/qiduo has mode $mode"
owner=$(dpkg-deb -c "$deb" | awk '$6 == "./usr/bin/qiduo" {print $2}')
[ "$owner" = "root/root" ] || fail "usr/bin/qiduo is owned by $owner"

# --- control fields
[ "$(dpkg-deb -f "$deb" Package)" = qiduo ] || fail "package name"
[ "$(dpkg-deb -f "$deb" Architecture)" = "$(dpkg --print-architecture)" ] || fail "architecture"
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
depends_names=" $(printf '%s\n' "$depends" | tr ',|' '\n' | awk '{print $1}' | tr '\n' ' ') "
printf '%s\n' "$depends" | grep -q '(>= ' || fail "Depends carries no version from the symbols files"

# --- install into a private root
root=$work/root
admin=$work/dpkg
mkdir -p "$root" "$admin/info" "$admin/updates" "$admin/triggers"
cp /var/lib/dpkg/status "$admin/status"
touch "$admin/available"
dpkg --root="$root" --admindir="$admin" --instdir="$root" --force-script-chrootless \
  --no-triggers -i "$deb" >"$work/dpkg.log" 2>&1 ||
  { cat "$work/dpkg.log" >&2; fail "dpkg -i failed"; }
status=$(dpkg-query --admindir="$admin" -W -f='${Status}' qiduo)
[ "$status" = "install ok installed" ] || fail "dpkg says: $status"
[ -x "$root/usr/bin/qiduo" ] || fail "no usr/bin/qiduo after installing"
file -b "$root/usr/bin/qiduo" | grep -q ', stripped' || fail "usr/bin/qiduo keeps its debug symbols"

# Depends computed by dpkg-shlibdeps: the package of every library the
# installed program links is there.
needed=$(objdump -p "$root/usr/bin/qiduo" | awk '$1 == "NEEDED" {print $2}')
[ -n "$needed" ] || fail "the installed program links no library"
for soname in $needed; do
  # "soname => path (address)"; the dynamic loader itself is listed by its
  # path alone.
  path=$(ldd "$root/usr/bin/qiduo" | awk -v so="$soname" '
    $1 == so { print $3 }
    $2 ~ /^\(0x/ && $1 ~ ("/" so "$") { print $1 }')
  [ -n "$path" ] || fail "$soname is not found on this machine"
  owner=$(dpkg -S "$path" 2>/dev/null || dpkg -S "$(realpath "$path")" 2>/dev/null) ||
    fail "no package owns $path"
  owner=${owner%%:*}
  case "$depends_names" in
    *" $owner "*) echo "linked: $soname from $owner" ;;
    *) fail "Depends lacks $owner, which provides $soname" ;;
  esac
done
case "$depends_names" in *" libgtk-3-0 "*) ;; *) fail "Depends lacks libgtk-3-0" ;; esac

desktop-file-validate "$root/usr/share/applications/com.example.Qiduo.desktop" ||
  fail "desktop-file-validate rejects the installed .desktop file"
appstreamcli validate --no-net "$root/usr/share/metainfo/com.example.Qiduo.metainfo.xml" ||
  fail "appstreamcli rejects the installed metainfo"
# The desktop entry starts what the package installed.
exec_line=$(sed -n 's/^Exec=//p' "$root/usr/share/applications/com.example.Qiduo.desktop")
[ "$(PATH=$root/usr/bin command -v "$exec_line")" = "$root/usr/bin/qiduo" ] ||
  fail "Exec=$exec_line is not the installed program"
icon=$(sed -n 's/^Icon=//p' "$root/usr/share/applications/com.example.Qiduo.desktop")
[ -f "$root/usr/share/icons/hicolor/48x48/apps/$icon.png" ] || fail "Icon=$icon is not installed"

# --- run the installed program through the end-to-end harness
QIDUO_EXE=$root/usr/bin/qiduo "$e2e/run-case.sh" window_place_no_wm ||
  fail "the installed program did not show its window or end with 0 on Esc"

dpkg --root="$root" --admindir="$admin" --instdir="$root" --force-script-chrootless \
  --no-triggers -r qiduo >"$work/dpkg-r.log" 2>&1 || { cat "$work/dpkg-r.log" >&2; fail "dpkg -r failed"; }
[ ! -e "$root/usr/bin/qiduo" ] || fail "dpkg -r left usr/bin/qiduo behind"
echo "PASS"
