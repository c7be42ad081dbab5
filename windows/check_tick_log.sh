#!/usr/bin/env bash
# One match's tick log through kestrava.dll under wine against the program's --trace:
#   check_tick_log.sh PROGRAM WINE_RUN TICK_LOG_EXE WORKDIR [options of a headless run...]
# Plays the match both ways in WORKDIR and compares the two logs byte for byte; when they
# differ it names the first tick and field that do.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
program=$1 wine_run=$2 tick_log=$3 dir=$4
shift 4
mkdir -p "$dir"
cd "$dir"
rm -f expected.trace actual.trace
QT_QPA_PLATFORM=offscreen "$program" --headless "$@" --trace expected.trace >/dev/null
"$wine_run" "$tick_log" actual.trace "$@"
python3 "$here/compare_tick_logs.py" expected.trace actual.trace
echo "the same tick log: $(($(wc -l <expected.trace) - 1)) ticks ($*)"
