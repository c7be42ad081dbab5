#!/usr/bin/env bash
# What a watched match costs in a window: the Linux program and kestrava.exe under wine, the
# same match (--seed 7) at the same zoom (2) and pace (1), each shown for SECONDS of match
# time, one after the other in one virtual X server (1920 x 1080) with a window manager:
#   bench/windows_window.sh LINUX_PROGRAM KESTRAVA_EXE [SECONDS]     (default 20)
# Prints for each the CPU time per second of match (the program's process; for wine also
# wineserver and wine's other processes of the prefix; the X server's share beside it) and the
# memory (resident set at the end and its peak). A measurement, not a test: it asserts nothing.
# Needs what the Windows tests need (scripts/setup_windows).
set -euo pipefail
if [ -z "${KESTRAVA_INSIDE_X:-}" ]; then
  export KESTRAVA_INSIDE_X=1
  exec xvfb-run -a -s "-screen 0 1920x1080x24 -dpi 96" bash "$0" "$@"
fi
linux=$(realpath "$1") exe=$(realpath "$2") seconds=${3:-20}
work=$(mktemp -d)
export WINEPREFIX="$work/prefix"
# shellcheck source=../windows/wine_desktop.sh
source "$(dirname "$0")/../windows/wine_desktop.sh"
openbox >/dev/null 2>&1 &
wm=$!
trap 'wine_wait; kill $wm 2>/dev/null || true; rm -rf "$work"' EXIT
sleep 1
ticks=$(getconf CLK_TCK)
# The X server of this run: the Xvfb serving our display.
xserver=$(pgrep -x Xvfb | while read -r p; do tr '\0' ' ' <"/proc/$p/cmdline" | grep -q "Xvfb ${DISPLAY} " && echo "$p"; done | head -1 || true)

cpu() { awk -v t="$ticks" '{ printf "%.3f", ($14 + $15) / t }' "/proc/$1/stat" 2>/dev/null || echo 0; }
kb() { awk -v k="$2:" '$1 == k { print $2 }' "/proc/$1/status" 2>/dev/null || echo 0; }
# Wine's processes of the prefix (wine's own programs whose environment names it), but the
# program's own.
wine_processes() {
  for p in $(pgrep -d ' ' . ); do
    [ "$p" = "$1" ] && continue
    case "$(readlink "/proc/$p/exe" 2>/dev/null)" in /usr/lib/wine/*) ;; *) continue ;; esac
    if { tr '\0' '\n' <"/proc/$p/environ"; } 2>/dev/null | grep -qx "WINEPREFIX=$WINEPREFIX"; then echo "$p"; fi
  done
}
sum_cpu() { local s=0; for p in "$@"; do s=$(awk -v a="$s" -v b="$(cpu "$p")" 'BEGIN { print a + b }'); done; echo "$s"; }
per_second() { awk -v a="$1" -v b="$2" -v s="$seconds" 'BEGIN { printf "%.1f", (b - a) * 1000 / s }'; }

measure() {  # NAME PID
  local name=$1 pid=$2 others before_self before_others before_x after_self after_others after_x
  sleep 3  # the window is up and drawing; the start is not counted
  others=$(wine_processes "$pid" | tr '\n' ' ')
  before_self=$(cpu "$pid")
  # shellcheck disable=SC2086
  before_others=$(sum_cpu $others)
  before_x=$(cpu "$xserver")
  sleep "$seconds"
  after_self=$(cpu "$pid")
  # shellcheck disable=SC2086
  after_others=$(sum_cpu $others)
  after_x=$(cpu "$xserver")
  printf '  %-28s %6s ms CPU per second of match' "$name" "$(per_second "$before_self" "$after_self")"
  [ -n "$others" ] && printf ' (+ %s ms wineserver and wine'"'"'s other processes)' "$(per_second "$before_others" "$after_others")"
  printf ', X server %s ms; memory %s MB resident, %s MB at most\n' "$(per_second "$before_x" "$after_x")" \
    "$(($(kb "$pid" VmRSS) / 1024))" "$(($(kb "$pid" VmHWM) / 1024))"
}

echo "a watched match at zoom 2 and pace 1, $seconds seconds of match each (seed 7):"
HOME="$work" XDG_CONFIG_HOME="$work" "$linux" --seed 7 --zoom 2 >/dev/null 2>&1 &
pid=$!
window '^Игра$' >/dev/null || fail "no Linux window"
measure "Linux (Qt, X11)" "$pid"
kill "$pid"; wait "$pid" 2>/dev/null || true

"$wine_run" "$exe" --seed 7 --zoom 2 >/dev/null 2>&1 &
window '^Игра$' >/dev/null || fail "no window under wine"
pid=$(pgrep -n -f 'kestrava\.exe')
measure "Windows (Win32, wine)" "$pid"
wid=$(window '^Игра$')
xdotool windowactivate --sync "$wid" key Escape sleep 0.3 key Escape >/dev/null 2>&1 || true
wine_wait
