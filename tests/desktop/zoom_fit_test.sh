#!/usr/bin/env bash
# The real program under a window manager (openbox) in virtual X servers of several sizes, some
# with a panel along the top (a window that reserves the strip, as a desktop's panel does):
# --zoom that would make the window larger than the free part of the screen opens at the
# largest zoom that fits and says so in one line on standard error; the window lies inside the
# free part (its header and clock on the screen), and where even zoom 1 is too tall its top
# left corner does. A --zoom that fits is taken as asked, silently.
# Usage: zoom_fit_test.sh PROGRAM [FOLDER FOR THE SCREENSHOTS]
set -euo pipefail
needed_tools="xvfb-run xdotool xprop xwininfo import openbox xmessage"
# shellcheck source=prologue.sh
source "$(dirname "$0")/prologue.sh"

cat >"$work/inside.sh" <<'INSIDE'
set -euo pipefail
program="$1"; shots="$2"; work="$3"; name="$4"; panel="$5"; zoom="$6"; want_size="$7"; want_said="$8"
pid=""; wm=""; bar=""
cleanup() {
  for p in $pid $bar $wm; do kill "$p" 2>/dev/null || true; done
}
trap cleanup EXIT
fail() { echo "FAIL ($name): $*" >&2; import -window root "$shots/failure-$name.png" 2>/dev/null || true; exit 1; }
find_window() {
  local w
  for _ in $(seq 200); do
    w="$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1 || true)"
    [ -n "$w" ] && { echo "$w"; return 0; }
    sleep 0.1
  done
  return 1
}
openbox --sm-disable >"$work/openbox.txt" 2>&1 &
wm=$!
for _ in $(seq 100); do
  [[ "$(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null)" == *"window id"* ]] && break
  sleep 0.1
done
[[ "$(xprop -root _NET_SUPPORTING_WM_CHECK)" == *"window id"* ]] || fail "openbox did not start: $(cat "$work/openbox.txt")"
screen_w="$(xwininfo -root | sed -n 's/.*Width: //p')"; screen_h="$(xwininfo -root | sed -n 's/.*Height: //p')"

if [ "$panel" -gt 0 ]; then
  # A panel: a window along the top that reserves its strip of the screen for itself.
  xmessage -geometry "${screen_w}x${panel}+0+0" panel 2>/dev/null &
  bar=$!
  bid="$(find_window '^xmessage$')" || fail "no panel window"
  xprop -id "$bid" -f _NET_WM_STRUT_PARTIAL 32c -set _NET_WM_STRUT_PARTIAL "0,0,$panel,0,0,0,0,0,0,$((screen_w - 1)),0,0"
  for _ in $(seq 50); do
    [[ "$(xprop -root _NET_WORKAREA)" == *"= 0, $panel,"* ]] && break
    sleep 0.1
  done
fi
# The free part of the screen, as the window manager tells it (x, y, width, height).
IFS=', ' read -r fx fy fw fh _ < <(xprop -root _NET_WORKAREA | sed 's/.*= //')
[ "$fy" = "$panel" ] || fail "the panel did not take its strip: the free part is $fx,$fy ${fw}x$fh"

"$program" --seed 7 --zoom "$zoom" >"$work/out.txt" 2>"$work/err.txt" &
pid=$!
wid="$(find_window '^Игра$')" || fail "no match window"
for _ in $(seq 100); do
  eval "$(xwininfo -id "$wid" | sed -n 's/.*Absolute upper-left X: *\(-*[0-9]*\)/x=\1/p; s/.*Absolute upper-left Y: *\(-*[0-9]*\)/y=\1/p; s/.*Width: \([0-9]*\)/w=\1/p; s/.*Height: \([0-9]*\)/h=\1/p')"
  [ "${w}x$h" = "$want_size" ] && break
  sleep 0.1
done
sleep 0.5
eval "$(xwininfo -id "$wid" | sed -n 's/.*Absolute upper-left X: *\(-*[0-9]*\)/x=\1/p; s/.*Absolute upper-left Y: *\(-*[0-9]*\)/y=\1/p')"
import -window root "$shots/$name.png"
[ "${w}x$h" = "$want_size" ] || fail "--zoom $zoom opened a ${w}x$h window, not $want_size"
# Its top left corner always in the free part, and the whole window where it fits.
[ "$x" -ge "$fx" ] && [ "$y" -ge "$fy" ] || fail "the window's corner $x,$y is outside the free part $fx,$fy ${fw}x$fh"
[ "$((x + w))" -le "$((fx + fw))" ] || fail "the window ($x,$y ${w}x$h) reaches past the free part's right edge"
if [ "$h" -le "$fh" ]; then
  [ "$((y + h))" -le "$((fy + fh))" ] || fail "the window ($x,$y ${w}x$h) reaches past the free part's bottom"
fi
kill -0 "$pid" 2>/dev/null || fail "the program ended: $(cat "$work/err.txt")"
said="$(cat "$work/err.txt")"
if [ -z "$want_said" ]; then
  [ -z "$said" ] || fail "the program said: $said"
else
  [ "$(grep -c . "$work/err.txt")" = 1 ] && [[ "$said" == *"$want_said"* ]] ||
    fail "standard error is not one line saying '$want_said': $said"
fi
echo "ok ($name): --zoom $zoom on ${screen_w}x$screen_h (free $fx,$fy ${fw}x$fh): ${w}x$h at $x,$y${said:+; said: $said}"
INSIDE

# name, screen, panel height, --zoom, the window's size, what standard error says
while read -r name screen panel zoom size said; do
  xvfb-run -a -s "-screen 0 ${screen}x24" bash ${KESTRAVA_TRACE_SCRIPT:+-x} "$work/inside.sh" \
    "$program" "$shots" "$work" "$name" "$panel" "$zoom" "$size" "$said" </dev/null
done <<'CASES'
zoom4-1080p 1920x1080 0 4 1206x812 kestrava: --zoom 4 would make the window 2412 x 1624, larger than the screen (1920 x 1080 free): zoom 2 is used.
zoom4-panel 1920x1080 200 4 1206x812 (1920 x 880 free): zoom 2 is used.
zoom2-panel 1920x1080 200 2 1206x812
zoom2-small 640x400 0 2 603x406 (640 x 400 free): zoom 1 is used.
CASES
echo "ok: screenshots in $shots"
