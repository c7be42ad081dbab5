#!/usr/bin/env bash
# The real program in a virtual X server (1920 x 1080), used from the keyboard as a person
# would: --zoom 2 opens a window twice the size; Space stops the picture (two screenshots a
# second apart are equal) and Space again lets it go on (they differ); Ctrl+Minus makes the
# window smaller and the zoom is remembered; F11 fills the screen and F11 again gives the
# window back; one Esc asks for a second and two end the program; in a match that is not
# watched one Esc ends it.
# Usage: watch_keys_test.sh PROGRAM [FOLDER FOR THE SCREENSHOTS]
set -euo pipefail
needed_tools="xvfb-run xdotool import compare"
# shellcheck source=prologue.sh
source "$(dirname "$0")/prologue.sh"

cat >"$work/inside.sh" <<'INSIDE'
set -euo pipefail
program="$1"; shots="$2"; work="$3"
fail() { echo "FAIL: $*" >&2; kill "$pid" 2>/dev/null || true; exit 1; }
size() { xdotool getwindowgeometry "$wid" | sed -n 's/.*Geometry: //p'; }
shot() { import -window root "$shots/$1.png"; }
same() { [ "$(compare -metric AE "$shots/$1.png" "$shots/$2.png" null: 2>&1 || true)" = "0" ]; }
# Waits up to ten seconds for the window to take a size (a busy machine may be slow to redraw).
wait_size() {
  for _ in $(seq 100); do [ "$(size)" = "$1" ] && return 0; sleep 0.1; done
  fail "${2:-the window} is $(size), not $1"
}

"$program" --seed 7 --zoom 2 >"$work/out.txt" 2>"$work/err.txt" &
pid=$!
wid="$(timeout 20 xdotool search --sync --onlyvisible --name '^Игра$' | head -1)" || fail "no match window"
xdotool windowfocus --sync "$wid" || true
wait_size 1206x812 "the window at --zoom 2"
shot zoom2
sleep 3

xdotool key --window "$wid" space
sleep 1
shot paused1; sleep 1; shot paused2
same paused1 paused2 || fail "the picture changed while paused"
xdotool key --window "$wid" space
sleep 0.2
shot running1; sleep 3; shot running2
same running1 running2 && fail "the picture stood still after resuming"

xdotool key --window "$wid" ctrl+minus
wait_size 603x406 "after Ctrl+Minus the window"
conf="$XDG_CONFIG_HOME/Kestrava/Kestrava.conf"
for _ in $(seq 50); do grep -qs "zoom=1" "$conf" && break; sleep 0.1; done
grep -qs "zoom=1" "$conf" || fail "the zoom was not remembered"
shot zoom1

xdotool key --window "$wid" F11
wait_size 1920x1080 "in full screen the window"
shot fullscreen
xdotool key --window "$wid" F11
wait_size 603x406 "after full screen the window"

xdotool key --window "$wid" plus plus
sleep 0.2
shot speed
xdotool key --window "$wid" Escape  # one Esc asks for a second
sleep 0.5
kill -0 "$pid" 2>/dev/null || fail "one Esc ended the match"
shot second_esc
xdotool key --window "$wid" Escape 2>/dev/null || true  # the window is gone before the key is let go
for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$pid" 2>/dev/null && fail "Esc did not end the program"
wait "$pid" || fail "the program ended with status $?: $(cat "$work/err.txt")"

# A match that is not watched: nothing runs in it, and one Esc ends the program.
"$program" --seed 7 --not-watched >"$work/out.txt" 2>"$work/err.txt" &
pid=$!
wid="$(timeout 20 xdotool search --sync --onlyvisible --name '^Игра$' | head -1)" || fail "no window for the match not watched"
xdotool windowfocus --sync "$wid" || true
sleep 0.5
shot not_watched
xdotool key --window "$wid" Escape 2>/dev/null || true
for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$pid" 2>/dev/null && fail "one Esc did not end a match that is not watched"
wait "$pid" || fail "the program ended with status $?: $(cat "$work/err.txt")"
echo "ok: screenshots in $shots"
INSIDE

xvfb-run -a -s "-screen 0 1920x1080x24" bash ${KESTRAVA_TRACE_SCRIPT:+-x} "$work/inside.sh" "$program" "$shots" "$work"
