#!/usr/bin/env bash
# The shared library's ABI against the baseline stored for its SONAME (abi/<SONAME>.abi, written
# by abidw from Debian's abigail-tools): a change a program built against the baseline would
# break on (a function gone, a changed parameter or return type, a struct laid out anew) fails,
# unless the SONAME changed with it and a baseline was stored for the new one
# (scripts/update_abi). New functions are compatible: they pass and are listed, and
# scripts/update_abi takes them in.
#   check_abi.sh LIBRARY SOURCE_DIR WORK_DIR
#   check_abi.sh --write LIBRARY SOURCE_DIR WORK_DIR      what scripts/update_abi runs
set -euo pipefail
write=no
if [ "${1:-}" = "--write" ]; then write=yes; shift; fi
library=$1 source=$2 work=$3
for tool in abidw abidiff readelf; do
    command -v "$tool" >/dev/null || { echo "check_abi: $tool is missing (scripts/setup installs abigail-tools)" >&2; exit 1; }
done
mkdir -p "$work"
soname=$(readelf -d "$library" | sed -n 's/.*(SONAME).*\[\(.*\)\]/\1/p')
[ -n "$soname" ] || { echo "check_abi: $library has no SONAME" >&2; exit 1; }
baseline="$source/abi/$soname.abi"
current="$work/$soname.abi"

# The exported functions and the types they reach, of which only the public headers' count: the
# engine's own may change freely. No paths go into the file, so a baseline written in any
# checkout compares with the library of any other.
abidw --headers-dir "$source/include/kestrava" --drop-private-types --exported-interfaces-only --no-corpus-path \
    --no-comp-dir-path --no-show-locs --out-file "$current" "$library"

status=0
if [ -f "$baseline" ]; then
    abidiff "$baseline" "$current" >"$work/abidiff.txt" 2>&1 || status=$?
    cat "$work/abidiff.txt"
    if [ $((status & 3)) -ne 0 ]; then
        echo "check_abi: abidiff could not compare $baseline with $current" >&2
        exit 1
    fi
    # abidiff marks only some breaks as incompatible (a function gone); a changed function or
    # variable (a parameter, a return type, a struct it reaches laid out anew) breaks programs
    # built against the baseline too. Only additions are compatible.
    if grep -qE '\b[1-9][0-9]* (Removed|Changed)\b' "$work/abidiff.txt"; then
        status=$((status | 8))
    fi
fi

if [ "$write" = yes ]; then
    if [ $((status & 8)) -ne 0 ] && [ "${KESTRAVA_ABI_BREAK_SAME_SONAME:-no}" != yes ]; then
        echo "check_abi: the change above breaks programs built against $soname: raise KESTRAVA_SOVERSION" \
            "in cmake/shared_library.cmake and rebuild (or, before the first release, set" \
            "KESTRAVA_ABI_BREAK_SAME_SONAME=yes)" >&2
        exit 1
    fi
    mkdir -p "$source/abi"
    # The baseline of an older SONAME goes: nothing is built against it here any more.
    find "$source/abi" -name 'libkestrava.so.*.abi' ! -name "$soname.abi" -delete
    cp "$current" "$baseline"
    echo "check_abi: stored $baseline"
    exit 0
fi

if [ ! -f "$baseline" ]; then
    echo "check_abi: no baseline for $soname ($baseline): scripts/update_abi stores one" >&2
    exit 1
fi
if [ $((status & 8)) -ne 0 ]; then
    echo "check_abi: an incompatible change of $soname (above): keep the ABI, or raise KESTRAVA_SOVERSION" \
        "in cmake/shared_library.cmake and store a new baseline with scripts/update_abi" >&2
    exit 1
fi
if [ $((status & 4)) -ne 0 ]; then
    echo "check_abi: compatible changes (above); scripts/update_abi takes them into the baseline"
fi
echo "check_abi: $soname keeps the ABI of $baseline"
