#!/bin/sh
# run-asan-tests.sh ASAN_BUILD_DIR CTEST_ARGS...: runs tests of the build made
# with AddressSanitizer and UndefinedBehaviorSanitizer (preset asan), with the
# sanitizers' options set here. A leak at exit makes a program end with 23, an
# error with 1 (or the test's own failure), so the tests themselves fail.
set -eu
build=$1
shift
here=$(cd "$(dirname "$0")" && pwd)
if [ ! -f "$build/CTestTestfile.cmake" ]; then
  echo "run-asan-tests: $build is not built: cmake --preset asan && cmake --build --preset asan" >&2
  exit 1
fi
# detect_stack_use_after_return is left out: its fake stacks break
# GoogleTest's death tests. verify_asan_link_order=0 lets libfaketime be
# preloaded for the cases with a pinned clock.
export ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1:check_initialization_order=1:verify_asan_link_order=0
export LSAN_OPTIONS="suppressions=$here/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# The sanitized program is slower: the end-to-end driver stretches its waits.
export QIDUO_E2E_SLOW=2
exec ctest --test-dir "$build" --output-on-failure --no-tests=error "$@"
