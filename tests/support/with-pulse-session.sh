#!/bin/bash
# Runs a command with a private PulseAudio server of its own:
#   with-pulse-session.sh COMMAND [ARGS...]
# Sinks: "speaker" (the default sink, 22050 Hz mono) and "mic_feed"
# (16 kHz mono) whose monitor is the default source, so what is played into
# mic_feed is what a program recording "the microphone" hears:
#   paplay -d mic_feed --raw --format=s16le --rate=16000 --channels=1 file.raw
# mic_feed is kept busy with silence, or its monitor hands out 2 s blocks.
# The command gets XDG_RUNTIME_DIR and HOME pointing at the server's folder
# and PULSE_SERVER naming its socket; the server, the feed and the folder are
# gone when this script ends.
set -u

dir=$(mktemp -d /tmp/qiduo-pulse-XXXXXX)
feed=""
cleanup() {
  [ -n "$feed" ] && kill "$feed" 2>/dev/null && wait "$feed" 2>/dev/null
  XDG_RUNTIME_DIR=$dir HOME=$dir timeout 5 pulseaudio -k 2>/dev/null
  # pulseaudio -k only asks; make sure the daemon of this folder is gone.
  pid=$(cat "$dir/pulse/pid" 2>/dev/null)
  if [ -n "$pid" ]; then
    for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$pid" 2>/dev/null
  fi
  rm -rf "$dir"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# No PULSE_LATENCY_MSEC: it would override the programs' own buffering (the
# speech player buffers ahead; the dictation capture asks for 50 ms reads).
export XDG_RUNTIME_DIR=$dir HOME=$dir
unset PULSE_LATENCY_MSEC
unset PULSE_SERVER

timeout 10 pulseaudio -n --daemonize=yes --use-pid-file=yes --exit-idle-time=-1 \
  --log-target=file:$dir/pa.log \
  --load="module-native-protocol-unix auth-anonymous=1" \
  --load="module-null-sink sink_name=speaker rate=22050 channels=1" \
  --load="module-null-sink sink_name=mic_feed rate=16000 channels=1" \
  2>/dev/null || { echo "pulse-session: pulseaudio did not start" >&2; cat "$dir/pa.log" >&2; exit 1; }

for _ in $(seq 50); do timeout 2 pactl info >/dev/null 2>&1 && break; sleep 0.1; done
# Clients that get an XDG_RUNTIME_DIR of their own still find this server.
export PULSE_SERVER=unix:$dir/pulse/native
timeout 5 pactl set-default-sink speaker && timeout 5 pactl set-default-source mic_feed.monitor ||
  { echo "pulse-session: server not answering" >&2; exit 1; }

pacat --playback -d mic_feed --raw --format=s16le --rate=16000 --channels=1 --latency-msec=20 \
  /dev/zero & feed=$!
# The first recording stream after start-up stalls for ~2 s; take it here.
timeout 5 parec -d mic_feed.monitor --latency-msec=20 --raw 2>/dev/null | head -c 1600 >/dev/null

"$@"
