#!/usr/bin/env bash
# Runs a Windows program under Wine in a prefix of the speech tests' own: they
# register the SAPI stand-in there for SAPI's classes, which no other test
# may see. Tests that use it share that prefix and must hold its lock.
#
#   wine-sapi-run.sh PROGRAM.exe [ARGS...]
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
export QIDUO_WINEPREFIX="${QIDUO_WINEPREFIX:-${TMPDIR:-/tmp}/qiduo-wineprefix-$(id -u)}-sapi"
exec "$here/wine-run.sh" "$@"
