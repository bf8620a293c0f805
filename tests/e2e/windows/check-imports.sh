#!/usr/bin/env bash
# Checks the DLLs vorneka.exe imports: only those Windows always loads from
# System32 (its known DLLs) or through the manifest's side-by-side assembly
# (comctl32), so a DLL of another name planted beside the executable is never
# loaded at start; and SetDefaultDllDirectories, which the program calls
# first to keep its later loads in System32 too.
# Usage: check-imports.sh <objdump> <vorneka.exe>
set -euo pipefail
objdump=$1 exe=$2
allowed=" advapi32.dll comctl32.dll comdlg32.dll gdi32.dll kernel32.dll msvcrt.dll ole32.dll oleaut32.dll
 shell32.dll shlwapi.dll user32.dll ws2_32.dll imm32.dll rpcrt4.dll "
dump=$("$objdump" -p "$exe")
status=0
dlls=$(printf '%s\n' "$dump" | sed -n 's/^[[:space:]]*DLL Name: //p' | tr 'A-Z' 'a-z' | sort -u)
[ -n "$dlls" ] || { echo "check-imports: no import table in $exe" >&2; exit 1; }
for dll in $dlls; do
  case "$allowed" in
    *" $dll "*) ;;
    *) echo "check-imports: $exe imports $dll, which Windows may load from beside the executable" >&2; status=1 ;;
  esac
done
if ! grep -q '[[:space:]]SetDefaultDllDirectories$' <<<"$dump"; then
  echo "check-imports: $exe does not call SetDefaultDllDirectories" >&2
  status=1
fi
[ $status = 0 ] && echo "check-imports: $(echo $dlls | tr '\n' ' ')"
exit $status
