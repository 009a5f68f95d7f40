#!/usr/bin/env bash
# Fails when a tracked C or C++ file differs from what clang-format makes of it.
set -euo pipefail
clang_format=${1:-clang-format}
status=0
while IFS= read -r -d '' file; do
  if ! "$clang_format" --dry-run --Werror "$file" >/dev/null 2>&1; then
    echo "not formatted: $file (run: $clang_format -i $file)"
    status=1
  fi
done < <(git ls-files -z -- '*.c' '*.cpp' '*.h')
exit "$status"
