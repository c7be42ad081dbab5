#!/usr/bin/env bash
# check_abi.sh itself: against a baseline in which one of the library's functions has another
# name (as if the library had lost the one the baseline names), it must fail; with the same
# baseline stored for another SONAME (the library's having moved on), it must want a baseline of
# its own rather than pass quietly.
#   abi_break_fails.sh LIBRARY SOURCE_DIR WORK_DIR
set -euo pipefail
library=$1 source=$2 work=$3
here=$(dirname "$0")
rm -rf "$work"
mkdir -p "$work/source/abi"
ln -s "$source/include" "$work/source/include"
baseline=$(ls "$source"/abi/libkestrava.so.*.abi)
grep -q "_ZN8kestrava11MatchEngine4StepEv" "$baseline" || { echo "abi_break_fails: the baseline has no MatchEngine::Step" >&2; exit 1; }
sed 's/_ZN8kestrava11MatchEngine4StepEv/_ZN8kestrava11MatchEngine4StopEv/g; s/name=.Step./name="Stop"/' \
    "$baseline" >"$work/source/abi/$(basename "$baseline")"
if "$here/check_abi.sh" "$library" "$work/source" "$work/out" >"$work/log" 2>&1; then
    cat "$work/log"
    echo "abi_break_fails: a lost function passed the ABI check" >&2
    exit 1
fi
grep -q "an incompatible change" "$work/log" || { cat "$work/log"; echo "abi_break_fails: not failed as a break" >&2; exit 1; }
mv "$work/source/abi/$(basename "$baseline")" "$work/source/abi/libkestrava.so.99.abi"
if "$here/check_abi.sh" "$library" "$work/source" "$work/out" >"$work/log" 2>&1; then
    echo "abi_break_fails: a library without a baseline of its SONAME passed" >&2
    exit 1
fi
echo "abi_break_fails: the check fails a lost function and a SONAME without a baseline"
