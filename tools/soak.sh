#!/usr/bin/env bash
# The soak of linux.e2e.soak and windows.e2e.soak run for longer: each
# program answers the ten rows over and over for SECONDS (default 3600, one
# hour), with the same checks as in ./test (memory, descriptors and threads of
# the Linux program; GDI and USER objects of the Windows one; exit 0). Needs
# both builds (./test, or the linux and windows presets); not run by ./test.
#
#   tools/soak.sh [SECONDS [linux|windows]...]
#
# The Linux run answers at most one phrase every QIDUO_SOAK_PACE seconds
# (default 1.5) so that its speech queue keeps up (tests/e2e/linux/cases/soak.py).
# The Windows run starts an answer at most every QIDUO_SOAK_PACE_MS ms
# (default 150, about 24,000 answers an hour): unpaced, Wine 8 answers about
# ten a second, and from answer 32,767 of one Wine session on its dialog
# manager no longer passes Enter to a notice (the notice's window handle has
# bit 31 set by then; docs/reliability.md), which would end the hour early.
# Figures go to build/soak/<program>.log. The Windows run has a Wine prefix
# of its own (build/soak/wineprefix, made on first use): one in the tests'
# prefix would keep every Wine test of the tree waiting for its lock.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-3600}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(linux windows)
out=$root/build/soak
mkdir -p "$out"
home_page=$(sed -n 's/^QIDUO_HOME_PAGE_URL:STRING=//p' "$root/build/linux/CMakeCache.txt")

status=0
for target in "${targets[@]}"; do
  case $target in
    linux)
      echo "== Linux: answering for $seconds s (log: $out/linux.log)"
      QIDUO_EXE=$root/build/linux/qiduo QIDUO_HOME_PAGE_URL=$home_page \
        QIDUO_SOAK_ANSWERS=100 QIDUO_SOAK_SECONDS=$seconds QIDUO_SOAK_PACE=${QIDUO_SOAK_PACE:-1.5} \
        "$root/tests/e2e/linux/run-case.sh" --pulse --time-limit $((seconds + 600)) \
        soak >"$out/linux.log" 2>&1 || status=1
      grep -E '^(PASS|FAIL)|answers' "$out/linux.log" || true
      ;;
    windows)
      echo "== Windows under Wine: answering for $seconds s (log: $out/windows.log)"
      rm -f "$out/windows-browser.log"
      QIDUO_SOAK_PACE_MS=${QIDUO_SOAK_PACE_MS:-150} BROWSER_LOG=$out/windows-browser.log timeout -k 10 $((seconds + 600)) \
        "$root/tests/support/wine-run.sh" --tree-prefix "$out/wineprefix" \
        "$root/build/windows/tests/e2e/windows/qiduo_soak_test.exe" \
        "$root/build/windows/qiduo.exe" 200 "$seconds" >"$out/windows.log" 2>&1 || status=1
      tr -d '\r' <"$out/windows.log" | grep -vE '^[0-9]+ answers in [0-9]+ s:' || true
      tr -d '\r' <"$out/windows.log" | grep -E '^[0-9]+ answers in [0-9]+ s:' | tail -n 3 || true
      ;;
    *) echo "soak: unknown program $target (linux or windows)" >&2; exit 2 ;;
  esac
done
exit "$status"
