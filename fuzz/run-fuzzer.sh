#!/bin/sh
# run-fuzzer.sh FUZZER SEED_CORPUS SECONDS [libFuzzer options...]: fuzzes for
# a bounded time from the committed seeds. New inputs go to a scratch
# directory, so the committed corpus is only read.
set -eu
fuzzer=$1
seeds=$2
seconds=$3
shift 3
scratch=$(mktemp -d "${TMPDIR:-/tmp}/qiduo-fuzz.XXXXXX")
trap 'rm -rf "$scratch"' EXIT INT TERM
cd "$scratch"  # crash-* files land here; their input is printed in the log
"$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
  "$@" "$scratch" "$seeds"
