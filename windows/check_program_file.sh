#!/usr/bin/env bash
# Checks what a built kestrava.exe shows Windows, from the file alone:
#   check_program_file.sh OBJDUMP WINDRES kestrava.exe
# A Windows GUI program (no console window) that imports only from DLLs every Windows has
# (its C and C++ runtimes are linked in), with its icon, its version (the project's) and its
# manifest: per-monitor DPI aware, run as the user who starts it. Prints the imports.
set -euo pipefail
objdump=$1 windres=$2 exe=$3
system_dlls='^(KERNEL32|USER32|GDI32|WINMM|SHELL32|ole32|ADVAPI32|msvcrt|ntdll|ucrtbase|api-ms-win-[a-z0-9-]+)\.dll$'
info=$("$objdump" -p "$exe")
imports=$(sed -n 's/^\tDLL Name: //p' <<<"$info")
echo "imports:"; sed 's/^/  /' <<<"$imports"
status=0
if foreign=$(grep -Eiv "$system_dlls" <<<"$imports"); then
    echo "FAIL: $exe needs DLLs that Windows does not have: $(tr '\n' ' ' <<<"$foreign")"; status=1
fi
grep -Eq '^Subsystem[[:space:]]+00000002' <<<"$info" || { echo "FAIL: $exe is not a Windows GUI program"; status=1; }
resources=$("$windres" -i "$exe" -O rc)
version=$(sed -n 's/^project(Kestrava VERSION \([0-9.]*\).*/\1/p' "$(dirname "$0")/../CMakeLists.txt")
for wanted in 'RT_GROUP_ICON' "VALUE \"ProductVersion\", \"$version\"" 'VALUE "OriginalFilename", "kestrava.exe"' \
              'RT_MANIFEST' 'true/pm' 'PerMonitorV2' 'level=""asInvoker""'; do
    grep -qF "$wanted" <<<"$resources" || { echo "FAIL: $exe's resources lack $wanted"; status=1; }
done
[ $status = 0 ] && echo "ok: a GUI program with its icon, version $version and DPI-aware manifest"
exit $status
