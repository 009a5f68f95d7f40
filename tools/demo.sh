#!/usr/bin/env bash
# shellcheck source-path=SCRIPTDIR/../tests/support
# Shows Qiduo at work on a machine with no display: the real program runs on
# a private Xvfb (with openbox, so notices have their caption), speaks into a
# private PulseAudio null sink and opens sites in a URL recorder standing in
# for the browser. tools/demo_driver.py types three phrases and keeps a
# screenshot of each notice and a recording of each spoken reply.
#
#   tools/demo.sh [PROGRAM [OUT_DIR]]    (defaults: build/linux/qiduo, build/demo)
#
# Everything started here is stopped from the EXIT trap; nothing is killed
# by name. Exit status 0 when every step was seen to happen.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
support=$root/tests/support
exe=${1:-$root/build/linux/qiduo}
out=${2:-$root/build/demo}

[ -x "$exe" ] || { echo "demo: no program at $exe (build it with: cmake --build --preset linux)" >&2; exit 1; }
for tool in Xvfb openbox xdotool import parec pulseaudio dbus-run-session; do
  command -v "$tool" >/dev/null || { echo "demo: $tool is missing (run tools/ensure-packages.sh)" >&2; exit 1; }
done
exe=$(cd "$(dirname "$exe")" && pwd)/$(basename "$exe")
mkdir -p "$out"
out=$(cd "$out" && pwd)
# Only what an earlier demo left; the folder may hold other things.
rm -f "$out"/[0-9]-*.png "$out"/[0-9]-*.wav "$out"/[0-9]-*.raw "$out/summary.json" "$out/urls.txt"

. "$support/x-session.sh"
. "$support/url-handler.sh"
. "$support/pulse-session.sh"

work=$(mktemp -d "${TMPDIR:-/tmp}/qiduo-demo.XXXXXX")
cleanup() {
  pulse_session_stop
  qiduo_session_stop
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

started=$(date +%s%N)
# The user's language is Chinese: GTK's own buttons say 确定 then.
if locale -a 2>/dev/null | grep -qix 'zh_CN.utf8'; then lang=zh_CN.UTF-8; else lang=C.UTF-8; fi
export LANG=$lang LC_ALL=$lang LANGUAGE=
export GDK_GL=disable GDK_BACKEND=x11
unset NO_AT_BRIDGE WAYLAND_DISPLAY GTK_MODULES

# The session's runtime folder and home (pulse_session_start may move both
# into the sound server's folder).
export XDG_RUNTIME_DIR=$work/run HOME=$work/home
mkdir -m 700 "$XDG_RUNTIME_DIR"
mkdir "$HOME"

pulse_session_start 22050
qiduo_xvfb_start 1024x768
qiduo_wm_start
qiduo_url_recorder_setup "$work/xdg" "$work/urls.log"
: >"$work/urls.log"

echo "demo: $exe on virtual display $DISPLAY, speech recorded at the null sink, URLs caught"
# The driver reports each phrase as it goes; the session bus's own chatter
# is left out.
noise=(-e '^dbus-daemon' -e '^SpiRegistry daemon')
set +e
QIDUO_EXE=$exe timeout -k 5 90 dbus-run-session -- \
  /usr/bin/python3 -u "$root/tools/demo_driver.py" "$out" 2>"$work/stderr.log" |
  { grep --line-buffered -v "${noise[@]}" || true; }
status=${PIPESTATUS[0]}
set -e
grep -v "${noise[@]}" "$work/stderr.log" >&2 || true
cp "$work/urls.log" "$out/urls.txt"
if [ "$status" != 0 ]; then
  echo "demo: failed (status $status); what was captured so far is in $out" >&2
  exit "$status"
fi
echo "demo: done in $(( ($(date +%s%N) - started) / 1000000 )) ms, files in $out"
