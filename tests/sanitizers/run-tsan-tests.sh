#!/usr/bin/env bash
# run-tsan-tests.sh BUILD_DIR speech|dictation: the speech thread (replies
# queued one after another, then an exit while one is playing) or the
# dictation thread (the live tests), built with ThreadSanitizer, each with a
# private PulseAudio. A data race or lock-order report ends the program with
# 66, which fails the test.
set -euo pipefail
build=$1
what=$2
here=$(cd "$(dirname "$0")" && pwd)
support=$(cd "$here/../support" && pwd)
# The system libraries are not instrumented: GLib hands data between threads
# under futex-based locks ThreadSanitizer cannot see, and PulseAudio under
# atomics of its own, so what their calls into the interceptors (write,
# pthread_mutex_lock) touch is left to them (ignore_noninstrumented_modules).
# Accesses made by the program's own code are all checked.
export TSAN_OPTIONS="halt_on_error=1:exitcode=66:second_deadlock_stack=1:ignore_noninstrumented_modules=1"

case $what in
speech)
  # shellcheck source=../support/pulse-session.sh
  . "$support/pulse-session.sh"
  trap pulse_session_stop EXIT
  pulse_session_start 22050
  probe=$build/tests/speech/qiduo_speech_probe
  out=$(timeout 60 "$probe" say 你觉得呢？ 我是奇朵 现在是2018年12月31日23时59分59秒)
  echo "$out"
  [ "$(grep -cx 'speak true' <<<"$out")" = 3 ] || { echo "FAIL: the replies were not taken"; exit 1; }
  timeout 30 "$probe" say --exit-while-speaking 现在是2018年12月31日23时59分59秒
  ;;
dictation)
  # The live tests with a server, then the one without. What they hear is
  # judged by the unsanitized build: here the decoder runs several times
  # slower and may hear a word more or less, so a failed expectation (status
  # 1) is shown but only a race report, a crash or a hang fails.
  tests=$build/tests/dictation/qiduo_dictation_live_tests
  for run in with-server without-server; do
    status=0
    if [ "$run" = with-server ]; then
      timeout 120 "$support/with-pulse-session.sh" "$tests" --gtest_filter='-*NoAudioServer*' ||
        status=$?
    else
      PULSE_SERVER=unix:/nonexistent/qiduo-no-server timeout 60 "$tests" \
        --gtest_filter='*NoAudioServer*' || status=$?
    fi
    case $status in
    0) ;;
    1) echo "note: an expectation failed $run under ThreadSanitizer (see above)" ;;
    *) echo "FAIL: exit status $status $run"; exit 1 ;;
    esac
  done
  ;;
*)
  echo "run-tsan-tests: unknown $what" >&2
  exit 2
  ;;
esac
echo "PASS tsan $what"
