#!/usr/bin/env bash
# Runs a command with a private Xvfb (1024x768) as its display and stops the
# server afterwards. Exit status is the command's.
#
#   with-xvfb.sh COMMAND [ARGS...]
set -euo pipefail
. "$(cd "$(dirname "$0")" && pwd)/x-session.sh"
trap qiduo_session_stop EXIT
trap 'exit 130' INT TERM
export LANG=C.UTF-8 GDK_GL=disable GDK_BACKEND=x11 NO_AT_BRIDGE=1
unset WAYLAND_DISPLAY
qiduo_xvfb_start 1024x768
status=0
timeout -k 5 50 "$@" || status=$?
exit "$status"
