#!/usr/bin/env bash
# Fails unless a Windows program imports only DLLs that every Windows has:
# the C++ runtime, winpthread and libgcc must be linked in statically.
#
#   check-imports.sh PROGRAM.exe
set -euo pipefail

program=$1
system_dlls=" advapi32.dll comctl32.dll gdi32.dll kernel32.dll msvcrt.dll ole32.dll oleaut32.dll "
system_dlls+="shell32.dll shlwapi.dll user32.dll uxtheme.dll winmm.dll "

imports=$(x86_64-w64-mingw32-objdump -p "$program" | sed -n 's/^[[:space:]]*DLL Name: //p')
if [ -z "$imports" ]; then
  echo "check-imports: no import table in $program" >&2
  exit 1
fi
status=0
for dll in $imports; do
  lower=$(printf '%s' "$dll" | tr '[:upper:]' '[:lower:]')
  case "$system_dlls" in
    *" $lower "*) echo "system: $dll" ;;
    *) echo "NOT A SYSTEM DLL: $dll" >&2; status=1 ;;
  esac
done
exit "$status"
