#!/usr/bin/env bash
# What the program's Voice really plays, recorded at a private PulseAudio's
# null sink and compared with the same text synthesised in capture mode.
#   speech-audio-test.sh CASE PATH/TO/qiduo_speech_probe
set -euo pipefail

case_name=$1
probe=$2
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../support/pulse-session.sh
. "$here/../support/pulse-session.sh"

work=$(mktemp -d "${TMPDIR:-/tmp}/qiduo-speech.XXXXXX")
cleanup() { pulse_session_stop; rm -rf "$work"; }
trap cleanup EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

# The probe's say output must hold this exact line.
expect_line() { grep -qx "$1" "$work/say.out" || { cat "$work/say.out" >&2; fail "expected '$1'"; }; }

# Field $2 (1 correlation, 2 start, 3 length) for reference file $1.
field() { awk -v ref="$1" -v f="$2" '$1 == ref { print $(f + 1) }' "$work/match.out"; }

# Holds when awk evaluates the expression true.
check() { awk "BEGIN { exit !($1) }" || fail "$2 ($1)"; }

reply=我是奇朵
other=你觉得呢？

case $case_name in
reply_is_heard)
  pulse_session_start 22050
  "$probe" capture "$reply" "$work/reply.raw" | grep -q ' at 22050 Hz' || fail "engine rate is not 22050 Hz"
  "$probe" capture "$other" "$work/other.raw" >/dev/null
  pulse_record_start "$work/heard.raw"
  timeout 40 "$probe" say "$reply" >"$work/say.out"
  pulse_record_stop
  expect_line "voice bound"
  expect_line "speak true"
  "$probe" match "$work/heard.raw" "$work/reply.raw" "$work/other.raw" >"$work/match.out"
  cat "$work/match.out"
  check "$(field "$work/reply.raw" 1) >= 0.9" "the reply is not what was heard"
  check "$(field "$work/other.raw" 1) <= 0.5" "a different reply matches the recording"
  ;;
replies_in_order)
  pulse_session_start 22050
  "$probe" capture "$other" "$work/first.raw" "$reply" "$work/second.raw" >/dev/null
  pulse_record_start "$work/heard.raw"
  timeout 40 "$probe" say "$other" "$reply" >"$work/say.out"
  pulse_record_stop
  expect_line "voice bound"
  [ "$(grep -cx 'speak true' "$work/say.out")" = 2 ] || fail "both requests must be taken"
  "$probe" match "$work/heard.raw" "$work/first.raw" "$work/second.raw" >"$work/match.out"
  cat "$work/match.out"
  check "$(field "$work/first.raw" 1) >= 0.9" "the first reply was not heard"
  check "$(field "$work/second.raw" 1) >= 0.9" "the second reply was not heard"
  # The second starts once the first has ended (50 ms of slack for the monitor).
  check "$(field "$work/second.raw" 2) >= $(field "$work/first.raw" 2) + $(field "$work/first.raw" 3) - 1102" \
    "the second reply overlaps or precedes the first"
  ;;
first_reply_in_full)
  # The first reply of a fresh process, asked for as soon as its notice is
  # gone, before the notice has asked for the engine's set-up: the engine is
  # set up after the reply is asked for, and the reply must still be heard
  # from its first sample to its last, not only match on the whole.
  pulse_session_start 22050
  "$probe" capture "$reply" "$work/reply.raw" >/dev/null
  # The first and the last 0.25 s of its sound (5512 samples), matched on
  # their own: a reply cut short at either end still matches well as a whole.
  edge=5512
  read -r head_at tail_at < <("$probe" edges "$work/reply.raw" "$edge" "$work/head.raw" "$work/tail.raw")
  pulse_record_start "$work/heard.raw"
  timeout 40 "$probe" say --as-program "$reply" >"$work/say.out"
  pulse_record_stop
  expect_line "voice bound"
  expect_line "speak true"
  "$probe" match "$work/heard.raw" "$work/reply.raw" "$work/head.raw" "$work/tail.raw" \
    >"$work/match.out"
  cat "$work/match.out"
  recorded=$(($(stat -c %s "$work/heard.raw") / 2))
  start=$(field "$work/reply.raw" 2)
  length=$(field "$work/reply.raw" 3)
  check "$(field "$work/reply.raw" 1) >= 0.9" "the reply is not what was heard"
  check "$start >= 0 && $start + $length <= $recorded" "the reply runs over the recording's ends"
  check "$(field "$work/head.raw" 1) >= 0.9" "the reply's beginning was not heard"
  check "$(field "$work/tail.raw" 1) >= 0.9" "the reply's end was not heard"
  # Each end where the whole reply was found (within one 5 ms block): a
  # pause in the middle would move the end away from the beginning.
  check_edge() {  # NAME EXPECTED_START
    local found
    found=$(field "$work/$1.raw" 2)
    check "$found - $2 <= 110 && $2 - $found <= 110" "the reply's $1 is heard at $found, not at $2"
  }
  check_edge head $((start + head_at))
  check_edge tail $((start + tail_at))
  ;;
exit_while_speaking)
  pulse_session_start 22050
  long=现在是2018年12月31日23时59分59秒
  "$probe" capture "$long" "$work/long.raw" >/dev/null
  pulse_record_start "$work/heard.raw"
  started=$(date +%s%N)
  status=0
  timeout 10 "$probe" say --exit-while-speaking "$long" >"$work/say.out" || status=$?
  elapsed_ms=$((($(date +%s%N) - started) / 1000000))
  pulse_record_stop
  echo "exit status $status after $elapsed_ms ms"
  expect_line "speak true"
  [ "$status" = 0 ] || fail "exit status $status"
  # The probe exits 300 ms after the reply is first heard; the reply itself
  # lasts about 7 s.
  check "$elapsed_ms < 3000" "exit was held up by the speech"
  "$probe" match "$work/heard.raw" "$work/long.raw" >"$work/match.out"
  cat "$work/match.out"
  # Cut short: some of it was playing, far from all of it.
  check "$(field "$work/long.raw" 1) > 0.05 && $(field "$work/long.raw" 1) < 0.8" \
    "expected a reply cut short by the exit"
  ;;
server_goes_away)
  pulse_session_start 22050
  status=0
  pulse_record_start "$work/heard.raw"
  timeout 20 "$probe" say 现在是2018年12月31日23时59分59秒 >"$work/say.out" &
  probe_pid=$!
  # The server goes away in the middle of the reply: once it is heard (the
  # reply lasts about 4 s, so well before its end).
  pulse_record_wait_sound "$work/heard.raw" || fail "the reply was never heard"
  pulse_session_stop
  wait "$probe_pid" || status=$?
  expect_line "speak true"
  [ "$status" = 0 ] || fail "exit status $status after the server went away"
  ;;
no_audio_server)
  export XDG_RUNTIME_DIR=$work HOME=$work PULSE_SERVER=unix:$work/no-such-socket
  # The start-up check on a thread of its own, and in a child process as the
  # program runs it.
  for way in --in-process --as-program; do
    status=0
    timeout 20 "$probe" say "$way" "$reply" >"$work/say.out" || status=$?
    [ "$status" = 0 ] || fail "exit status $status ($way)"
    expect_line "voice empty"
    expect_line "speak false"
  done
  ;;
no_espeak_data)
  data=$(ls -d /usr/lib/*/espeak-ng-data /usr/share/espeak-ng-data 2>/dev/null | head -n1 || true)
  [ -n "$data" ] || fail "no espeak-ng-data directory found"
  mkdir "$work/empty"
  pulse_session_start 22050
  # A mount namespace of its own hides the data from the probe alone.
  if ! unshare -m true 2>/dev/null; then echo "SKIP: needs unshare -m (root)"; exit 77; fi
  for way in --in-process --as-program; do
    status=0
    timeout 20 unshare -m sh -c 'mount --bind "$1" "$2" && exec "$3" say "$4" "$5"' sh \
      "$work/empty" "$data" "$probe" "$way" "$reply" >"$work/say.out" || status=$?
    [ "$status" = 0 ] || fail "exit status $status ($way)"
    expect_line "voice empty"
    expect_line "speak false"
  done
  ;;
*)
  fail "unknown case $case_name"
  ;;
esac
echo "PASS $case_name"
