# A private PulseAudio for tests: a null sink "speaker" whose monitor can be
# recorded. Source this file, then:
#   pulse_session_start [RATE]     # daemon of its own in a fresh runtime dir
#   pulse_record_start FILE        # raw s16le mono of what reaches the speaker
#   pulse_record_wait_sound FILE   # until FILE holds more than silence
#   pulse_record_stop
#   pulse_session_stop             # also from the caller's EXIT trap
# Every wait is bounded; only processes started here are stopped.

PULSE_SESSION_DIR=
PULSE_FEED_PID=
PULSE_RECORD_PID=
PULSE_RECORD_FILE=
PULSE_RATE=22050

pulse_session_start() {
  PULSE_RATE=${1:-22050}
  PULSE_SESSION_DIR=$(mktemp -d "${TMPDIR:-/tmp}/qiduo-pulse.XXXXXX")
  # Clients find the server by PULSE_SERVER alone; the caller's HOME and
  # XDG_RUNTIME_DIR stay as they are. No PULSE_LATENCY_MSEC: it would override
  # the buffering of the program under test; the recorders here set their own.
  export PULSE_SERVER=unix:$PULSE_SESSION_DIR/pulse/native
  unset PULSE_LATENCY_MSEC
  XDG_RUNTIME_DIR=$PULSE_SESSION_DIR HOME=$PULSE_SESSION_DIR \
    timeout 15 pulseaudio -n --daemonize=yes --use-pid-file=yes --exit-idle-time=-1 \
    --log-target="file:$PULSE_SESSION_DIR/pa.log" \
    --load="module-native-protocol-unix auth-anonymous=1" \
    --load="module-null-sink sink_name=speaker rate=$PULSE_RATE channels=1" \
    >/dev/null 2>&1 || { echo "pulse-session: pulseaudio did not start" >&2; return 1; }
  local ready=
  for _ in $(seq 1 100); do
    if timeout 2 pactl info >/dev/null 2>&1; then ready=1; break; fi
    sleep 0.1
  done
  [ -n "$ready" ] || { echo "pulse-session: server not answering" >&2; return 1; }
  timeout 5 pactl set-default-sink speaker
  # Zeros keep the sink running, so its monitor delivers small blocks at once
  # instead of 2 s bursts; they add nothing to what is mixed.
  pacat --playback -d speaker --raw --format=s16le --rate="$PULSE_RATE" --channels=1 \
    --latency-msec=20 /dev/zero >/dev/null 2>&1 &
  PULSE_FEED_PID=$!
  # The first recorder after start stalls about 2 s: take it here.
  timeout 5 parec -d speaker.monitor --latency-msec=20 --raw 2>/dev/null | head -c 1600 >/dev/null || true
}

pulse_record_start() {
  parec -d speaker.monitor --latency-msec=20 --format=s16le --rate="$PULSE_RATE" --channels=1 \
    --raw >"$1" 2>/dev/null &
  PULSE_RECORD_PID=$!
  PULSE_RECORD_FILE=$1
  # Recording once the first block is in the file: the zeros fed to the sink
  # reach the monitor every 20 ms, so it comes as soon as the stream is open.
  # A fixed pause here lost the start of a reply played by a program that
  # starts faster than parec connects on a loaded machine.
  local waited=0
  until [ -s "$1" ]; do
    kill -0 "$PULSE_RECORD_PID" 2>/dev/null || { echo "pulse-session: parec ended" >&2; return 1; }
    [ "$waited" -lt 1000 ] || { echo "pulse-session: no recording after 10 s" >&2; return 1; }
    sleep 0.01
    waited=$((waited + 1))
  done
}

# The size of the recording, in bytes (0 before the first block).
pulse_record_size() {
  stat -c %s "$1" 2>/dev/null || echo 0
}

# Waits until the recording FILE holds sound louder than silence (a sample
# beyond +-LEVEL, 1000 by default); 1 after 20 s without.
pulse_record_wait_sound() {
  local file=$1 level=${2:-1000}
  local waited=0
  until python3 - "$file" "$level" <<'PY'
import array, sys
samples = array.array("h")
with open(sys.argv[1], "rb") as raw:
    data = raw.read()
samples.frombytes(data[: len(data) // 2 * 2])
sys.exit(0 if any(abs(s) > int(sys.argv[2]) for s in samples) else 1)
PY
  do
    [ "$waited" -lt 200 ] || { echo "pulse-session: no sound recorded in 20 s" >&2; return 1; }
    sleep 0.1
    waited=$((waited + 1))
  done
}

pulse_record_stop() {
  [ -n "$PULSE_RECORD_PID" ] || return 0
  # What the sink has played is still on its way through the monitor: the
  # recording ends once 300 ms more have reached the file (15 of the
  # recorder's 20 ms blocks), however slowly the machine hands them over.
  local target waited=0
  target=$(($(pulse_record_size "$PULSE_RECORD_FILE") + PULSE_RATE * 2 * 300 / 1000))
  while [ "$(pulse_record_size "$PULSE_RECORD_FILE")" -lt "$target" ] && [ "$waited" -lt 1000 ] &&
    kill -0 "$PULSE_RECORD_PID" 2>/dev/null; do
    sleep 0.01
    waited=$((waited + 1))
  done
  kill "$PULSE_RECORD_PID" 2>/dev/null || true
  wait "$PULSE_RECORD_PID" 2>/dev/null || true
  PULSE_RECORD_PID=
  PULSE_RECORD_FILE=
}

pulse_session_stop() {
  pulse_record_stop
  if [ -n "$PULSE_FEED_PID" ]; then
    kill "$PULSE_FEED_PID" 2>/dev/null || true
    wait "$PULSE_FEED_PID" 2>/dev/null || true
    PULSE_FEED_PID=
  fi
  [ -n "$PULSE_SESSION_DIR" ] || return 0
  local pid
  pid=$(cat "$PULSE_SESSION_DIR/pulse/pid" 2>/dev/null || true)
  XDG_RUNTIME_DIR=$PULSE_SESSION_DIR HOME=$PULSE_SESSION_DIR timeout 5 pulseaudio -k >/dev/null 2>&1 || true
  if [ -n "$pid" ]; then
    # -k only asks; the daemon still writes to its directory while it goes.
    for _ in $(seq 1 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    if kill -0 "$pid" 2>/dev/null; then kill -9 "$pid" 2>/dev/null || true; fi
  fi
  for _ in 1 2 3 4 5; do rm -rf "$PULSE_SESSION_DIR" 2>/dev/null && break; sleep 0.2; done
  PULSE_SESSION_DIR=
}
