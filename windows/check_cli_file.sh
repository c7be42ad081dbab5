#!/usr/bin/env bash
# Checks what a built kestrava-cli.exe shows Windows, from the file alone:
#   check_cli_file.sh OBJDUMP kestrava-cli.exe
# A console program that imports only from DLLs every Windows has (its C and C++ runtimes are
# linked in). Prints the imports.
set -euo pipefail
objdump=$1 exe=$2
system_dlls='^(KERNEL32|USER32|msvcrt|ntdll|ucrtbase|api-ms-win-[a-z0-9-]+)\.dll$'
info=$("$objdump" -p "$exe")
imports=$(sed -n 's/^\tDLL Name: //p' <<<"$info")
echo "imports:"; sed 's/^/  /' <<<"$imports"
status=0
if foreign=$(grep -Eiv "$system_dlls" <<<"$imports"); then
    echo "FAIL: $exe needs DLLs that Windows does not have: $(tr '\n' ' ' <<<"$foreign")"; status=1
fi
grep -Eq '^Subsystem[[:space:]]+00000003' <<<"$info" || { echo "FAIL: $exe is not a console program"; status=1; }
[ $status = 0 ] && echo "ok: a console program that needs only the system's DLLs"
exit $status
