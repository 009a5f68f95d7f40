#!/usr/bin/env bash
# Runs the speech benchmark against a private PulseAudio with a null sink.
#   run-speech-bench.sh [PATH/TO/qiduo_speech_bench [FRESH_RUNS]]
# Then the first reply of FRESH_RUNS fresh processes (default 10) each with the
# notice dismissed at once and after 300 ms, alternated.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
bench=${1:-$here/../../build/linux/tests/bench/qiduo_speech_bench}
fresh=${2:-10}
# shellcheck source=../support/pulse-session.sh
. "$here/../support/pulse-session.sh"
trap pulse_session_stop EXIT
pulse_session_start 22050
timeout 120 "$bench"
for _ in $(seq 1 "$fresh"); do
  timeout 30 "$bench" first 0
  timeout 30 "$bench" first 300
done
