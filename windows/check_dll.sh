#!/usr/bin/env bash
# Checks what a built kestrava.dll shows a Windows host, from `objdump -p`:
#   check_dll.sh OBJDUMP kestrava.dll
# It exports the kestrava_* functions and nothing else, and imports only from DLLs that
# every Windows has (the compiler's runtimes are linked into it). Prints both lists.
set -euo pipefail
objdump=$1 dll=$2
# DLLs that are part of Windows itself.
system_dlls='^(KERNEL32|msvcrt|ADVAPI32|USER32|ntdll|ucrtbase|api-ms-win-[a-z0-9-]+)\.dll$'
info=$("$objdump" -p "$dll")
imports=$(sed -n 's/^\tDLL Name: //p' <<<"$info")
exports=$(sed -n '/^\[Ordinal\/Name Pointer\] Table/,/^$/s/^\t\[ *[0-9]*\] //p' <<<"$info")
echo "imports:"; sed 's/^/  /' <<<"$imports"
echo "exports ($(wc -l <<<"$exports")):"; sed 's/^/  /' <<<"$exports"
status=0
if foreign=$(grep -Eiv "$system_dlls" <<<"$imports"); then
    echo "FAIL: $dll needs DLLs that Windows does not have: $(tr '\n' ' ' <<<"$foreign")"; status=1
fi
if [ -z "$exports" ]; then
    echo "FAIL: $dll exports nothing"; status=1
elif others=$(grep -v '^kestrava_' <<<"$exports"); then
    echo "FAIL: $dll exports more than the kestrava_* functions: $(head -5 <<<"$others" | tr '\n' ' ')"; status=1
fi
exit $status
