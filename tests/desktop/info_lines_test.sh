#!/usr/bin/env bash
# The real program under a window manager (openbox) in a virtual X server, with the chances and
# commentary lines turned on and off from the keyboard as a person would (xdotool):
#  - off at the start: nothing drawn in the strip below the pitch nor along the bottom edge;
#  - C brings the chances line (its figures arrive while the match plays, and while it is
#    paused), K the commentary line; the Russian layout's "С" and "Л" take them away again;
#  - with both lines on to the end, the match's --trace is byte for byte the one the same
#    seed writes headless.
# Screenshots of the window with the lines on and off go to the folder given.
# Usage: info_lines_test.sh PROGRAM [FOLDER FOR THE SCREENSHOTS]
set -euo pipefail
needed_tools="xvfb-run xdotool import convert openbox"
# shellcheck source=prologue.sh
source "$(dirname "$0")/prologue.sh"

QT_QPA_PLATFORM=offscreen "$program" --headless --seed 7 --trace "$work/headless.trace" >/dev/null

cat >"$work/inside.sh" <<'INSIDE'
set -euo pipefail
program="$1"; shots="$2"; work="$3"
pid=""; wm=""
trap 'for p in $pid $wm; do kill "$p" 2>/dev/null || true; done' EXIT
fail() { echo "FAIL: $*" >&2; import -window root "$shots/failure.png" 2>/dev/null || true; exit 1; }
shot() { import -window "$wid" "$shots/$1.png"; }
# White pixels in the rectangle $2 (WxH+X+Y, window pixels) of screenshot $1.
white() {
  convert "$shots/$1.png" -crop "$2" +repage -fill black +opaque "rgb(255,255,255)" -fill white \
    -opaque "rgb(255,255,255)" -format '%[fx:int(mean*w*h+0.5)]' info:
}
# The two lines' boxes at zoom 2 (the match screen is laid out at 120 dpi: 1.6 window pixels
# to a design pixel): the chances line at 8,372 738x18, the commentary line at 24,462 650x20.
chances_box="1180x29+13+595" commentary_box="1040x32+38+739"

openbox >"$work/openbox.txt" 2>&1 &
wm=$!
sleep 1
"$program" --seed 7 --zoom 2 --speed 4 --trace "$work/window.trace" >"$work/out.txt" 2>"$work/err.txt" &
pid=$!
wid="$(timeout 20 xdotool search --sync --onlyvisible --name '^Игра$' | head -1)" || fail "no match window"
xdotool windowactivate --sync "$wid" >/dev/null 2>&1 || true
sleep 3
shot lines_at_start
[ "$(white lines_at_start "$chances_box")" = 0 ] || fail "the chances line shows before C"
[ "$(white lines_at_start "$commentary_box")" = 0 ] || fail "the commentary line shows before K"

xdotool key --window "$wid" c
sleep 0.3
xdotool key --window "$wid" k
sleep 4
xdotool key --window "$wid" space  # paused: the picture stands for the screenshot
sleep 1.5
shot lines_on
import -window root "$shots/lines_on_screen.png"  # the whole screen, with the banner window over the pitch
[ "$(white lines_on "$chances_box")" -gt 300 ] || fail "C did not bring the chances line"
[ "$(white lines_on "$commentary_box")" -gt 200 ] || fail "K did not bring the commentary line"
xdotool key --window "$wid" space

# The Russian layout's letters on the same keys take them away again.
xdotool key --window "$wid" Cyrillic_es
sleep 0.3
xdotool key --window "$wid" Cyrillic_el
sleep 1.5
shot lines_off
[ "$(white lines_off "$chances_box")" = 0 ] || fail "С (C on a Russian layout) did not take the chances line away"
[ "$(white lines_off "$commentary_box")" = 0 ] || fail "Л (K on a Russian layout) did not take the commentary line away"

# Both on to the end, at the highest pace: the trace is the headless one.
xdotool key --window "$wid" c k plus plus
lines=$(wc -l <"$work/headless.trace")
for _ in $(seq 600); do [ "$(wc -l <"$work/window.trace")" -ge "$lines" ] && break; sleep 0.1; done
sleep 2
shot lines_at_the_end
[ "$(white lines_at_the_end "$chances_box")" -gt 300 ] || fail "no chances line at the end"
xdotool key --window "$wid" Escape 2>/dev/null || true  # after the walk-off one Esc closes (the window goes before the key is let go)
for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$pid" 2>/dev/null && fail "Esc did not end the program"
wait "$pid" || fail "the program ended with status $?: $(cat "$work/err.txt")"
pid=""
cmp "$work/headless.trace" "$work/window.trace" || fail "the trace with the lines on differs from the headless one"
echo "ok: the trace with both lines on is the headless one ($lines lines); screenshots in $shots"
INSIDE

xvfb-run -a -s "-screen 0 1920x1080x24" bash ${KESTRAVA_TRACE_SCRIPT:+-x} "$work/inside.sh" "$program" "$shots" "$work"
