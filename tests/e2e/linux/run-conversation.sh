#!/usr/bin/env bash
# shellcheck source-path=SCRIPTDIR/../../support
# Runs one case of cases/conversation.py in a session of its own: like run-case.sh
# (private Xvfb 1024x768, URL recorder, private D-Bus session for AT-SPI)
# plus a private PulseAudio whose null sink "speaker" the case records.
#
#   run-conversation.sh CASE
#
# Environment: QIDUO_EXE (the program), QIDUO_SPEECH_PROBE (renders replies
# as the program's voice does), QIDUO_HOME_PAGE_URL. Exit status 0: passed.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
support=$(cd "$here/../../support" && pwd)
case_name=$1

. "$support/x-session.sh"
. "$support/url-handler.sh"
. "$support/pulse-session.sh"

work=$(mktemp -d "${TMPDIR:-/tmp}/qiduo-e2e-$case_name.XXXXXX")
# shellcheck disable=SC2317  # called from the trap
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
# The session's runtime folder and home (pulse_session_start may move both
# into the sound server's folder).
export XDG_RUNTIME_DIR=$work/run HOME=$work/home
mkdir -m 700 "$XDG_RUNTIME_DIR"
mkdir -p "$HOME"

pulse_session_start 22050
qiduo_xvfb_start 1024x768
qiduo_url_recorder_setup "$work/xdg" "$work/urls.log"

# The driver stops the program itself (on exit and on SIGTERM); timeout
# bounds the whole case.
status=0
timeout -k 5 150 dbus-run-session -- /usr/bin/python3 "$here/driver.py" "$case_name" || status=$?
exit "$status"
