#!/usr/bin/env bash
# Runs a Windows program under Wine in a prefix of the speech tests' own: they
# register the SAPI stand-in there for SAPI's classes, which no other test
# may see. Tests that use it share that prefix and must hold its lock.
#
#   wine-sapi-run.sh [--tree-prefix DIR] PROGRAM.exe [ARGS...]
#
# The prefix is wine-run.sh's (QIDUO_WINEPREFIX, else DIR, else that of
# build/linux) with "-sapi" added; wine-run.sh holds its lock for the run.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
tree_prefix=$here/../../build/linux/wineprefix
if [ "${1:-}" = --tree-prefix ]; then
  tree_prefix=$2
  shift 2
fi
export QIDUO_WINEPREFIX="${QIDUO_WINEPREFIX:-$tree_prefix}-sapi"
exec "$here/wine-run.sh" "$@"
