#!/usr/bin/env bash
# Runs one end-to-end case of the Linux program in a session of its own: a
# private Xvfb (1024x768 unless asked), openbox when asked, a URL recorder (or no URL
# handler), a private D-Bus session for AT-SPI, and driver.py.
#
#   run-case.sh [--wm] [--no-url-handler] [--screen WxH] [--sound] [--pulse]
#               [--valgrind] [--time-limit SECONDS] CASE
#
# --sound keeps the caller's PULSE_SERVER (tests/support/with-pulse-session.sh);
# --pulse starts a private one (tests/support/pulse-session.sh); otherwise the
# case runs with no sound server. --valgrind runs the program under memcheck
# (suppressions in tests/sanitizers); --time-limit bounds the case (60 s).
#
# Environment: QIDUO_EXE (the program), QIDUO_FAULT_EXE (its fault-injection
# twin). Exit status: 0 when the case passes.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
support=$(cd "$here/../../support" && pwd)
wm=0
url_handler=1
screen=1024x768
sound=0
pulse=0
valgrind=0
time_limit=60
while [ $# -gt 1 ]; do
  case $1 in
    --wm) wm=1 ;;
    --no-url-handler) url_handler=0 ;;
    --screen) screen=$2; shift ;;
    --sound) sound=1 ;;
    --pulse) pulse=1 ;;
    --valgrind) valgrind=1 ;;
    --time-limit) time_limit=$2; shift ;;
    *) echo "run-case: unknown option $1" >&2; exit 2 ;;
  esac
  shift
done
case_name=$1

. "$support/x-session.sh"
. "$support/url-handler.sh"
. "$support/pulse-session.sh"

work=$(mktemp -d "${TMPDIR:-/tmp}/qiduo-e2e-$case_name.XXXXXX")
cleanup() {
  pulse_session_stop
  qiduo_session_stop
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

export LANG=C.UTF-8 LC_ALL=C.UTF-8
export GDK_GL=disable GDK_BACKEND=x11
unset NO_AT_BRIDGE WAYLAND_DISPLAY GTK_MODULES
export XDG_RUNTIME_DIR=$work/run
mkdir -m 700 "$XDG_RUNTIME_DIR"
export HOME=$work/home
mkdir -p "$HOME"
# No sound server: speech and dictation stay silent, and none is autospawned.
if [ "$sound" = 0 ]; then export PULSE_SERVER=unix:$work/no-sound-server; fi

qiduo_xvfb_start "$screen"
export QIDUO_E2E_SCREEN=$screen
if [ "$wm" = 1 ]; then qiduo_wm_start; fi
if [ "$url_handler" = 1 ]; then
  qiduo_url_recorder_setup "$work/xdg" "$work/urls.log"
else
  qiduo_no_url_handler_setup "$work/xdg"
fi
export QIDUO_E2E_WM=$wm
# A private PulseAudio with a null sink "speaker" whose monitor the case records.
if [ "$pulse" = 1 ]; then
  pulse_session_start 22050
  # Cases may kill the server.
  export QIDUO_E2E_PULSE_PID_FILE=$PULSE_SESSION_DIR/pulse/pid
fi
if [ "$valgrind" = 1 ]; then
  supp=$(cd "$here/../../sanitizers" && pwd)
  export QIDUO_E2E_VALGRIND_LOG=$work/valgrind.log
  # Errors and definite leaks make the exit status 99.
  export QIDUO_E2E_WRAPPER="valgrind --tool=memcheck --error-exitcode=99 --leak-check=full
    --show-leak-kinds=definite --errors-for-leak-kinds=definite --track-origins=yes
    --num-callers=30 --gen-suppressions=all --suppressions=$supp/valgrind.supp
    --log-file=$work/valgrind.log"
  # Everything takes ten times as long.
  export QIDUO_E2E_SLOW=10
fi

# The driver stops the program itself (on exit and on SIGTERM); timeout
# bounds the whole case.
status=0
timeout -k 5 "$time_limit" dbus-run-session -- /usr/bin/python3 "$here/driver.py" "$case_name" || status=$?
if [ "$valgrind" = 1 ] && [ "$status" != 0 ] && [ -s "$work/valgrind.log" ]; then
  cat "$work/valgrind.log" >&2
fi
exit "$status"
