#!/usr/bin/env bash
# Runs the speech benchmark against a private PulseAudio with a null sink.
#   run-speech-bench.sh [PATH/TO/qiduo_speech_bench]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
bench=${1:-$here/../../build/linux/tests/bench/qiduo_speech_bench}
# shellcheck source=../support/pulse-session.sh
. "$here/../support/pulse-session.sh"
trap pulse_session_stop EXIT
pulse_session_start 22050
timeout 120 "$bench"
