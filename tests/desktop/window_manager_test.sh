#!/usr/bin/env bash
# The real program under a window manager (openbox) in a virtual X server, as a person uses it
# while typing in another program:
#  1. A match runs fast; another program (xmessage) is opened and has the keyboard. Banners
#     come and go: the keyboard stays with the other program all the time, the match window
#     never comes in front of it, and the keys typed there (Esc, Space, Plus, M) never reach
#     the match, which goes on and is not closed.
#  2. Back in the match window (clicked, as a person would): Plus and Ctrl+Plus typed twice
#     within a second (Shift and Ctrl let go first) each count twice; one Esc asks for a
#     second and the match goes on; two Esc close it, and the program ends well.
#  3. A first run (nothing remembered) on a 3840 x 2160 screen opens at zoom 2 (1206 x 812),
#     not at zoom 1.
# Usage: window_manager_test.sh PROGRAM [FOLDER FOR THE SCREENSHOTS]
set -euo pipefail
needed_tools="xvfb-run xdotool xprop import openbox xmessage"
# shellcheck source=prologue.sh
source "$(dirname "$0")/prologue.sh"

cat >"$work/inside.sh" <<'INSIDE'
set -euo pipefail
program="$1"; shots="$2"; work="$3"; part="$4"
pid=""; other=""; wm=""
cleanup() {
  for p in $pid $other $wm; do kill "$p" 2>/dev/null || true; done
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; kill -0 "$wm" 2>/dev/null || echo "(openbox has gone: $(cat "$work/openbox.txt"))" >&2; import -window root "$shots/failure-$part.png" 2>/dev/null || true; exit 1; }
shot() { import -window root "$shots/$1.png"; }
# The first visible window named $1, waiting up to 20 s. (xdotool's own --sync gives up on
# an X error when a banner closes while it walks the windows; this asks again.)
find_window() {
  local w
  for _ in $(seq 200); do
    w="$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1 || true)"
    [ -n "$w" ] && { echo "$w"; return 0; }
    sleep 0.1
  done
  return 1
}
# Top to bottom order of the managed windows (openbox keeps the stacking list bottom first).
stacking() { xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/,//g'; }
# The place of window $1 in the stacking list (0 = bottom), -1 when not listed.
place() {
  local i=0 w
  for w in $(stacking); do [ "$((w))" = "$(($1))" ] && { echo "$i"; return; }; i=$((i + 1)); done
  echo -1
}

# Started again if it gives up early (on a busy machine the display may answer late).
for _ in 1 2 3; do
  openbox --sm-disable >"$work/openbox.txt" 2>&1 &
  wm=$!
  for _ in $(seq 100); do
    [[ "$(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null)" == *"window id"* ]] && break
    kill -0 "$wm" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$wm" 2>/dev/null && break
  sleep 1
done
[[ "$(xprop -root _NET_SUPPORTING_WM_CHECK)" == *"window id"* ]] || fail "openbox did not start: $(cat "$work/openbox.txt")"

if [ "$part" = first-zoom ]; then
  "$program" --seed 7 >"$work/out.txt" 2>"$work/err.txt" &
  pid=$!
  wid="$(find_window '^Игра$')" || fail "no match window"
  for _ in $(seq 100); do
    size="$(xdotool getwindowgeometry "$wid" | sed -n 's/.*Geometry: //p')"
    [ "$size" = 1206x812 ] && break
    sleep 0.1
  done
  shot first_run_3840x2160
  [ "$size" = 1206x812 ] || fail "the first run on 3840 x 2160 opened at $size, not 1206x812 (zoom 2)"
  echo "ok: the first run on 3840 x 2160 opens at 1206x812"
  exit 0
fi

# Seed 7 at twice the pace (a minute of play in half a second): banners come every few seconds.
"$program" --seed 7 --speed 2 >"$work/out.txt" 2>"$work/err.txt" &
pid=$!
wid="$(find_window '^Игра$')" || fail "no match window"
sleep 1
# The other program, opened after the match: the window manager gives it the keyboard.
xmessage -geometry 700x200+40+40 "another program: the user types here" &
other=$!
xid="$(find_window '^xmessage$')" || fail "no xmessage window"
# The user clicks into it and types there (a program that took the keyboard back is caught
# in the loop below, not here).
eval "$(xdotool getwindowgeometry --shell "$xid")"
xdotool mousemove $((X + 300)) $((Y + 60)) click 1
for _ in $(seq 50); do [ "$(xdotool getactivewindow 2>/dev/null)" = "$xid" ] && break; sleep 0.1; done
[ "$(xdotool getactivewindow)" = "$xid" ] ||
  fail "the other program did not get the keyboard (window $(xdotool getactivewindow) has it)"
shot away_start

banners=0; was_up=0; keys=(Escape space plus Escape m Escape)
for i in $(seq 120); do  # 12 seconds: the match (45 s at this pace) is far from over
  kill -0 "$pid" 2>/dev/null || fail "the match ended while the user typed elsewhere: $(cat "$work/err.txt")"
  active="$(xdotool getactivewindow 2>/dev/null || echo none)"
  [ "$active" = "$xid" ] || { shot away_focus_lost; fail "the keyboard went to window $active (step $i)"; }
  focus="$(xdotool getwindowfocus 2>/dev/null || echo none)"
  case "$focus" in "$xid") ;; *) [ "$(xdotool getwindowpid "$focus" 2>/dev/null || echo 0)" = "$other" ] ||
      { shot away_focus_lost; fail "the input focus went to window $focus (step $i)"; } ;; esac
  [ "$(place "$wid")" -lt "$(place "$xid")" ] || { shot away_raised; fail "the match window came in front (step $i)"; }
  up=$({ xdotool search --onlyvisible --class kestrava 2>/dev/null || true; } | wc -l)
  if [ "$up" -gt 1 ] && [ "$was_up" -eq 0 ]; then
    banners=$((banners + 1))
    [ "$banners" -le 2 ] && shot "away_banner$banners"
  fi
  was_up=$([ "$up" -gt 1 ] && echo 1 || echo 0)
  # Keys meant for the other program, typed there as a person would.
  [ $((i % 10)) -eq 5 ] && xdotool key --clearmodifiers "${keys[$(((i / 10) % ${#keys[@]}))]}"
  sleep 0.1
done
[ "$banners" -ge 2 ] || fail "only $banners banners came up in 12 seconds; the test saw too little"
kill -0 "$pid" 2>/dev/null || fail "the match was closed"
kill -0 "$other" 2>/dev/null || fail "the other program was closed"
echo "ok: $banners banners came and went, the keyboard stayed with the other program"

# Back to the match, as a person would: a click on its window.
eval "$(xdotool getwindowgeometry --shell "$wid")"
xdotool mousemove $((X + WIDTH / 2)) $((Y + 8)) click 1
for _ in $(seq 50); do [ "$(xdotool getactivewindow)" = "$wid" ] && break; sleep 0.1; done
[ "$(xdotool getactivewindow)" = "$wid" ] || fail "a click did not give the match window the keyboard"
# Keys typed as people type them: Shift (and Ctrl) let go before the key. Plus twice is two
# pace steps (x2 -> x4 -> x8, seen in the screenshot); Ctrl+Plus, Ctrl+Minus, Ctrl+Plus within
# a second leave the window at zoom 2.
size() { xdotool getwindowgeometry "$wid" | sed -n 's/.*Geometry: //p'; }
wait_size() {
  for _ in $(seq 100); do [ "$(size)" = "$1" ] && return 0; sleep 0.1; done
  fail "$2: the window is $(size), not $1"
}
typed_plus() { xdotool keydown "$@" shift keydown equal; xdotool keyup "$@" shift; xdotool keyup equal; }
typed_plus; typed_plus
sleep 0.2
shot plus_typed_twice
xdotool key minus minus  # back to x2: the match must not end before the Esc below
xdotool key ctrl+minus ctrl+minus  # at zoom 1 whatever it was
wait_size 603x406 "at zoom 1"
typed_plus ctrl
wait_size 1206x812 "after Ctrl+Plus"
xdotool key ctrl+minus
wait_size 603x406 "after Ctrl+Minus"
typed_plus ctrl
wait_size 1206x812 "after the second Ctrl+Plus within a second"
xdotool key ctrl+minus
wait_size 603x406 "after Ctrl+Minus"
echo "ok: Plus and Ctrl+Plus typed twice within a second each count twice"

xdotool key Escape
sleep 0.3
shot second_esc
kill -0 "$pid" 2>/dev/null || fail "one Esc ended the match"
sleep 2.5  # the two seconds pass: the next Esc asks again
xdotool key Escape
sleep 0.5
kill -0 "$pid" 2>/dev/null || fail "an Esc more than two seconds after the first ended the match"
xdotool key Escape 2>/dev/null || true  # the window is gone before the key is let go
for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$pid" 2>/dev/null && fail "two Esc did not end the program"
status=0; wait "$pid" || status=$?
pid=""
[ "$status" -eq 0 ] || fail "the program ended with status $status: $(cat "$work/err.txt")"
echo "ok: one Esc asked for a second, two closed the match"
INSIDE

xvfb-run -a -s "-screen 0 1920x1080x24" bash ${KESTRAVA_TRACE_SCRIPT:+-x} "$work/inside.sh" "$program" "$shots" "$work" away
rm -rf "$XDG_CONFIG_HOME"
xvfb-run -a -s "-screen 0 3840x2160x24" bash ${KESTRAVA_TRACE_SCRIPT:+-x} "$work/inside.sh" "$program" "$shots" "$work" first-zoom
echo "ok: screenshots in $shots"
