# Sourced by the Linux end-to-end tests: a private X server, optionally a
# window manager, and their teardown. Every process started here is recorded
# by PID and stopped by qiduo_session_stop; nothing is killed by name.
#
#   qiduo_xvfb_start WIDTHxHEIGHT   starts Xvfb, exports DISPLAY
#   qiduo_wm_start                  starts openbox and waits until it manages the screen
#   qiduo_session_stop              stops whatever was started (call from a trap)

qiduo_session_pids=()

qiduo_xvfb_start() {
  local geometry=${1:-1024x768} displayfile
  displayfile=$(mktemp)
  # -noreset keeps the GDK_VISUALS cache between clients; -displayfd picks a
  # free display number and says which.
  Xvfb -displayfd 3 -screen 0 "${geometry}x24" -nolisten tcp -noreset 3>"$displayfile" 2>/dev/null &
  qiduo_session_pids+=($!)
  local i
  for i in $(seq 1 200); do [ -s "$displayfile" ] && break; sleep 0.025; done
  if [ ! -s "$displayfile" ]; then
    rm -f "$displayfile"
    echo "x-session: Xvfb did not start within 5 s" >&2
    return 1
  fi
  export DISPLAY=:$(head -n1 "$displayfile")
  rm -f "$displayfile"
}

qiduo_wm_start() {
  openbox --sm-disable >/dev/null 2>&1 &
  qiduo_session_pids+=($!)
  local i
  for i in $(seq 1 200); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
    sleep 0.025
  done
  echo "x-session: openbox did not start within 5 s" >&2
  return 1
}

qiduo_session_stop() {
  local i pid
  # Last started first: the window manager before its X server.
  for ((i = ${#qiduo_session_pids[@]} - 1; i >= 0; i--)); do
    pid=${qiduo_session_pids[i]}
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  qiduo_session_pids=()
}
