#!/usr/bin/env bash
# kestrava.exe under wine in a virtual X server (1920 x 1080) with a window manager, used with
# the keyboard and the mouse as a person would (xdotool):
#   check_program.sh LINUX_PROGRAM KESTRAVA_EXE WORKDIR
# - the window opens with the match screen, centred, at --zoom 2; the Russian captions and the
#   pitch are there (screenshots in WORKDIR/shots, to be looked at too);
# - the links are hot under the mouse with the hand pointer (as over the close picture), plain
#   elsewhere with the arrow;
# - at pace 1 the match never runs ahead of the wall clock;
# - Space stands the clock and shows "Пауза"; Left shows "Повтор"; key 1 shows "Штурм";
#   C shows the chances line (its figures when ready) and K the commentary line, each off again;
#   clicking "Замены", a pitch row, a bench row and "Заменить" shows the "Замена" banner;
#   "Статистика" opens the statistics screen and its exit picture closes it; one Esc shows the
#   hint, a second one closes with status 0;
# - nothing is written on the Windows drive but the settings file in the user's folder;
# - with --sound the output is silent until a link's click, which is heard (wine's ALSA output
#   into a file);
# - Plus and Minus show the pace; Ctrl+Plus makes the window larger and the settings file keeps
#   the zoom for the next run; F11 fills the screen and gives the window back; M turns the
#   sound on, also kept;
# - the pitch held at a known tick is, pixel for pixel (each pixel a 2 x 2 block), a frame
#   the Linux program records of the same match;
# - a whole match at --speed 16, paused, looked back at and with both lines on, writes the tick log
#   the Linux program writes headless, byte for byte, and so does --headless;
# - a bad option is told in a message box and ends the program with status 2.
# The program tells what it shows in a screen log (--screen-log), which the checks read
# beside the screenshots.
set -euo pipefail
if [ -z "${KESTRAVA_INSIDE_X:-}" ]; then
  export KESTRAVA_INSIDE_X=1
  exec xvfb-run -a -s "-screen 0 1920x1080x24 -dpi 96" bash "$0" "$@"
fi
linux=$(realpath "$1") exe=$(realpath "$2") work=$(realpath -m "$3")
mkdir -p "$work/shots"
export WINEPREFIX="$work/prefix"
# shellcheck source=wine_desktop.sh
source "$(dirname "$0")/wine_desktop.sh"
shots="$work/shots"
settings="$user_dir/AppData/Roaming/Kestrava/Kestrava.ini"
rm -rf "$(dirname "$settings")"
openbox >/dev/null 2>&1 &
wm=$!
pid=""
trap 'if [ -n "$pid" ]; then kill "$pid" 2>/dev/null; fi; wine_wait; kill $wm 2>/dev/null || true' EXIT
sleep 1
before="$work/before"
touch "$before"
sleep 1

# Starts the program with the given options; sets pid, wid, log.
start() {
  log="$work/screen_$1.log"
  shift
  rm -f "$log"
  "$wine_run" "$exe" --screen-log "$log" "$@" >"$work/out.txt" 2>&1 &
  pid=$!
  if ! wid=$(window '^Игра$'); then
    shot "$shots/no_window.png"
    fail "no match window ($*): $(grep -v ALSA "$work/out.txt" | head -5; xdotool search --onlyvisible --name . getwindowname %@ 2>/dev/null | tr '\n' '|')"
  fi
  xdotool windowactivate --sync "$wid" >/dev/null 2>&1 || true
}
# Esc twice: the hint, then the end, with status 0.
close_with_esc() {
  xdotool key Escape
  seen "$log" "overlay Esc ещё раз — закрыть" || fail "one Esc did not ask for a second"
  kill -0 "$pid" 2>/dev/null || fail "one Esc ended the match"
  [ -n "${1:-}" ] && shot "$shots/$1.png"
  xdotool key Escape
  ended "$pid" || fail "two Escs did not end the program"
  local status=0
  wait "$pid" || status=$?
  pid=""
  [ "$status" = 0 ] || fail "the program ended with status $status: $(cat "$work/out.txt")"
}
# Counts the pixels of colour $2 (r,g,b) inside the rectangle $3 (WxH+X+Y) of picture $1.
pixels_of() {
  convert "$1" -crop "$3" +repage -fill black +opaque "rgb($2)" -fill white -opaque "rgb($2)" \
    -format '%[fx:int(mean*w*h+0.5)]' info:
}
# Clicks at (x, y) of window $1.
click() { xdotool mousemove --window "$1" "$2" "$3" sleep 0.1 click 1; }

# Design pixels of the match screen (laid out at 120 dpi) at zoom 1, rounded as the program does.
at120() { echo $((($1 * 96 + 60) / 120)); }

# ---- The match screen and its keys, at --zoom 2 ------------------------------------------------
start keys --seed 7 --zoom 2
read -r x y w h < <(geometry "$wid")
[ "$w"x"$h" = 1206x812 ] || fail "the window at --zoom 2 is ${w}x$h, not 1206x812"
[ "$x,$y" = "357,134" ] || fail "the window is at $x,$y, not centred (357,134)"
sleep 3
shot "$shots/match.png"
crop="${w}x$h+$x+$y"
convert "$shots/match.png" -crop "$crop" +repage "$shots/match_window.png"
# The header in blue, the score in yellow, the team captions in white, the pitch's grass.
[ "$(pixels_of "$shots/match_window.png" 0,0,255 "$((2 * 292))x$((2 * 16))+$((2 * 158))+$((2 * 40))")" -gt 300 ] ||
  fail "no blue header on the match screen"
[ "$(pixels_of "$shots/match_window.png" 255,255,0 "120x60+$((2 * 280))+$((2 * 85))")" -gt 100 ] || fail "no yellow score"
[ "$(pixels_of "$shots/match_window.png" 0,123,0 "930x290+230+294")" -gt 100000 ] || fail "no pitch"

# The links: hot under the mouse (bold, underlined, red) with the hand, plain elsewhere.
stat_x=$((2 * $(at120 172) - 40)) stat_y=$((2 * $(at120 402) + 12))
link_x=$((2 * $(at120 153) - 30)) link_y=$((2 * $(at120 422) + 12))
xdotool mousemove --window "$wid" "$stat_x" "$stat_y"
seen "$log" "statisticsLink style bold underlined 255,0,0" || fail "Статистика is not hot under the mouse"
sleep 0.3
hand=$(python3 "$here/cursor_image.py")
shot "$shots/statistics_hot.png"
xdotool mousemove --window "$wid" "$link_x" "$link_y"
seen "$log" "substitutionsLink style bold underlined 255,0,0" || fail "Замены is not hot under the mouse"
seen "$log" "statisticsLink style bold 0,0,255" || fail "Статистика is not plain again"
xdotool mousemove --window "$wid" 30 300
seen "$log" "substitutionsLink style bold 0,0,255" || fail "Замены is not plain over the background"
sleep 0.3
arrow=$(python3 "$here/cursor_image.py")
[ "$hand" != "$arrow" ] || fail "the pointer over a link is the background's ($arrow)"
xdotool mousemove --window "$wid" $((2 * $(at120 684) + 54)) $((2 * $(at120 462) + 35))
sleep 0.3
[ "$(python3 "$here/cursor_image.py")" = "$hand" ] || fail "the pointer over the close picture is not the links' hand"
xdotool mousemove --window "$wid" 30 300

xdotool key space
seen "$log" "pitchView overlay Пауза$" || fail "Space did not show Пауза"
sleep 0.5
shot "$shots/paused1.png"
sleep 1.2
shot "$shots/paused2.png"
same "$shots/paused1.png" "$shots/paused2.png" || fail "the picture changed while paused"
xdotool key space
seen "$log" "pitchView overlay $" || fail "Space again did not take Пауза away"
sleep 1
shot "$shots/running.png"
same "$shots/paused2.png" "$shots/running.png" && fail "the match stood still after the second Space"

xdotool key Left
seen "$log" "replayCaption text Повтор" || fail "Left did not show Повтор"
seen "$log" "replayCaption shown" || fail "the replay caption did not come up"
sleep 0.3
shot "$shots/replay.png"
xdotool key End
seen "$log" "replayCaption hidden" || fail "End did not go back to live"

xdotool key 1
seen "$log" "speedBadge text Штурм" || fail "key 1 did not show Штурм"
sleep 0.2
shot "$shots/storm.png"
xdotool key plus
seen "$log" "speedBadge text x2$" || fail "Plus did not show x2"
xdotool key minus
seen "$log" "speedBadge text x1$" || fail "Minus did not show x1"

# C and K: the chances line (worked out off the window's thread, "считаем…" until the
# figures come) and the commentary's latest line, below the pitch and along the bottom edge;
# C again takes the chances line away.
xdotool key c
seen "$log" "speedBadge text Шансы вкл$" || fail "C did not answer Шансы вкл"
seen "$log" "chancesLine text Шансы: считаем…$" || fail "C did not show the chances line waiting for its figures"
seen "$log" "chancesLine text Шансы на [0-9]+': 1-я [0-9]+% · ничья [0-9]+% · 2-я [0-9]+%" 20 ||
  fail "the chances line got no figures"
xdotool key k
seen "$log" "speedBadge text Комментарий вкл$" || fail "K did not answer Комментарий вкл"
seen "$log" "commentaryLine text +[0-9]+'  " || fail "K did not show the commentary's latest line"
seen "$log" "commentaryLine shown" || fail "the commentary line did not come up"
sleep 0.5
shot "$shots/lines.png"
xdotool key c
seen "$log" "chancesLine hidden" || fail "C again did not take the chances line away"
xdotool key k
seen "$log" "commentaryLine hidden" || fail "K again did not take the commentary line away"

# "Замены" opens only in open play: clicked until the substitution screen comes.
for _ in $(seq 40); do
  click "$wid" "$link_x" "$link_y"
  seen "$log" "substitutionScreen shown" 1 && break
done
grep -q "substitutionScreen shown" "$log" || fail "clicking Замены did not open the substitution screen"
sub=$(window '^Замена игроков$') || fail "no substitution window"
read -r sx sy sw sh < <(geometry "$sub")
[ "$sw"x"$sh" = 560x328 ] || fail "the substitution screen is ${sw}x$sh, not 560x328"
# Each click is given again until the screen says it was taken (a busy machine may lose one
# while the new window comes up).
for _ in $(seq 10); do
  click "$sub" 60 $((16 + 2 + 2 * 26 + 13))  # pitch row 3
  seen "$log" "fieldPlayers selected 3$" 2 && break
done
grep -q "fieldPlayers selected 3$" "$log" || fail "a click on pitch row 3 did not select it"
for _ in $(seq 10); do
  click "$sub" 340 $((16 + 2 + 1 * 26 + 13))  # bench row 2
  seen "$log" "bench selected 2$" 2 && break
done
grep -q "bench selected 2$" "$log" || fail "a click on bench row 2 did not select it"
sleep 0.3
shot "$shots/substitution.png"
for _ in $(seq 10); do
  click "$sub" $((2 * 172 + 30)) $((2 * 104 + 12))  # "Заменить"
  seen "$log" "eventBanner word text Замена$" 2 && break
done
grep -q "eventBanner word text Замена$" "$log" || fail "Заменить did not bring the Замена banner"
seen "$log" "eventBanner shown" || fail "the banner did not come up"
sleep 0.3
shot "$shots/banner.png"
grep -q "substitutionsLink hidden" "$log" || fail "the Замены link stayed during the substitution"
grep -q "fieldPlayers row 3 text Игрок 13$" "$log" || fail "pitch row 3 did not take bench row 2's player"
grep -q "bench row 2 text Игрок 3$" "$log" || fail "bench row 2 did not take pitch row 3's player"

# The statistics screen, and its exit picture.
seen "$log" "eventBanner hidden" || fail "the banner did not go"
for _ in $(seq 20); do
  click "$wid" "$stat_x" "$stat_y"
  seen "$log" "statisticsScreen shown" 1 && break
done
grep -q "statisticsScreen shown" "$log" || fail "clicking Статистика did not open the statistics screen"
stat=$(window '^Статистика$') || fail "no statistics window"
sleep 0.3
shot "$shots/statistics.png"
grep -q "statisticsScreen tacticsTeam2 text Штурм" "$log" || fail "the statistics screen does not show Штурм for the user's team (team 2: both club ids are 0)"
# Given again only after a long wait: the exit picture lies over the match screen's close
# picture, which a late second click would reach.
for _ in $(seq 4); do
  click "$stat" $((2 * 532 + 80)) $((2 * 362 + 50))
  seen "$log" "statisticsScreen hidden" 8 && break
done
grep -q "statisticsScreen hidden" "$log" || fail "the exit picture did not close the statistics screen"
sleep 1  # past the double-click time, so the next keys and clicks are the user's own
xdotool windowactivate --sync "$wid" >/dev/null 2>&1 || true
close_with_esc second_esc
# At pace 1 the match never runs ahead of the wall clock (20 ticks a second from the showing;
# a pause, a banner or a side screen only hold it back): each line's tick against its time.
awk '/ matchScreen shown$/ { start = $2 } start != "" && $1 > ($2 - start) / 50 + 5 {
       print "tick " $1 " at " ($2 - start) " ms: " $0; bad = 1; exit } END { exit bad }' "$log" ||
  fail "the match ran ahead of its pace"

# ---- Ctrl+Plus: a larger window, and the zoom kept for the next run -----------------------------
rm -rf "$(dirname "$settings")"
start zoom --seed 7 --zoom 1
read -r x y w h < <(geometry "$wid")
[ "$w"x"$h" = 603x406 ] || fail "the window at --zoom 1 is ${w}x$h"
xdotool key ctrl+plus
for _ in $(seq 50); do read -r x y w h < <(geometry "$wid"); [ "$w"x"$h" = 1206x812 ] && break; sleep 0.1; done
[ "$w"x"$h" = 1206x812 ] || fail "after Ctrl+Plus the window is ${w}x$h, not 1206x812"
grep -q '^zoom=2' "$settings" || fail "the settings file does not keep zoom 2: $(cat "$settings" 2>&1)"
xdotool key F11
for _ in $(seq 50); do read -r x y w h < <(geometry "$wid"); [ "$w"x"$h" = 1920x1080 ] && break; sleep 0.1; done
[ "$w"x"$h" = 1920x1080 ] || fail "F11 did not fill the screen: ${w}x$h"
sleep 0.3
shot "$shots/full_screen.png"
xdotool key F11
for _ in $(seq 50); do read -r x y w h < <(geometry "$wid"); [ "$w"x"$h" = 1206x812 ] && break; sleep 0.1; done
[ "$w"x"$h" = 1206x812 ] || fail "F11 again did not give the window back: ${w}x$h"
xdotool key m
seen "$log" "speedBadge text Звук вкл$" || fail "M did not turn the sound on"
grep -q '^enabled=true' "$settings" || fail "the settings file does not keep the sound on"
close_with_esc
start zoom_again --seed 7
read -r x y w h < <(geometry "$wid")
[ "$w"x"$h" = 1206x812 ] || fail "the next run opened at ${w}x$h, not at the zoom kept (1206x812)"
close_with_esc

# The program wrote on the Windows drive only its settings file (wine keeps its own books in
# its windows folder and the prefix's registry files).
written=$(cd "$WINEPREFIX/drive_c" && find . -path ./windows -prune -o -newer "$before" -type f -print)
[ "$written" = "./users/$(id -un)/AppData/Roaming/Kestrava/Kestrava.ini" ] ||
  fail "the program wrote more than its settings file: $written"

# ---- Sound through winmm: wine's ALSA output written to a file ------------------------------------
# Silence until the first cue, then a link's click is heard (a sound device that is a file).
audio="$work/audio"
rm -rf "$audio"
mkdir -p "$audio"
printf 'pcm.!default {\n  type file\n  slave.pcm "null"\n  file "%s"\n  format "raw"\n}\n' "$audio/out.raw" >"$audio/.asoundrc"
log="$work/screen_sound.log"
HOME="$audio" "$wine_run" "$exe" --seed 7 --zoom 2 --sound --screen-log "$log" >"$work/out.txt" 2>&1 &
pid=$!
wid=$(window '^Игра$') || fail "no match window with --sound"
xdotool windowactivate --sync "$wid" >/dev/null 2>&1 || true
sleep 1.5
[ -s "$audio/out.raw" ] || fail "--sound opened no audio output"
python3 -c "import sys; sys.exit(any(open(sys.argv[1], 'rb').read()))" "$audio/out.raw" ||
  fail "the sound was not silent before the first cue"
seen "$log" "eventBanner hidden" 10 || fail "the Старт banner did not go"
for _ in $(seq 20); do
  click "$wid" "$stat_x" "$stat_y"
  seen "$log" "statisticsScreen shown" 1 && break
done
xdotool key Escape
sleep 1
close_with_esc
python3 -c "import sys; sys.exit(not any(open(sys.argv[1], 'rb').read()))" "$audio/out.raw" ||
  fail "the click on Статистика was not heard"

# ---- The pitch at a known tick against the Linux program's frames --------------------------------
tick=90
start pixels --seed 7 --zoom 2 --speed 2 --hold-at-tick "$tick"
read -r x y w h < <(geometry "$wid")
seen "$log" "^$tick [0-9]+ matchScreen pitchView held$" 30 || fail "the clock did not stop at tick $tick"
held=""
for k in $(seq 20); do
  sleep 0.3
  shot "$shots/held_$k.png"
  if [ "$k" -gt 1 ] && same "$shots/held_$((k - 1)).png" "$shots/held_$k.png"; then held="$shots/held_$k.png"; break; fi
done
[ -n "$held" ] || fail "the picture did not stand at tick $tick"
cp "$held" "$shots/held.png"
rm -f "$shots"/held_*.png
convert "$shots/held.png" -crop "930x290+$((x + 2 * $(at120 144)))+$((y + 2 * $(at120 184)))" +repage "$work/pitch2.png"
convert "$work/pitch2.png" -sample 50% "$work/pitch1.png"
convert "$work/pitch1.png" -sample 200% "$work/pitch2_again.png"
same "$work/pitch2.png" "$work/pitch2_again.png" || fail "the pitch at zoom 2 is not whole 2 x 2 pixels"
convert "$work/pitch1.png" -depth 8 rgba:"$work/window.raw"
close_with_esc
(cd "$work" && rm -f frame-*.raw recorded.gif &&
  QT_QPA_PLATFORM=offscreen HOME="$work" XDG_CONFIG_HOME="$work" "$linux" --headless --seed 7 --close-at 5 \
    --record recorded.gif >/dev/null &&
  convert recorded.gif -coalesce -depth 8 rgba:frame-%d.raw)
python3 - "$work" <<'PY' || fail "the window's pitch at tick $tick is none of the Linux program's frames"
import glob, sys
work = sys.argv[1]
strip = 24 * 465 * 4  # the caption strip above the pitch in a recorded frame
window = open(f"{work}/window.raw", "rb").read()
frames = [open(f, "rb").read()[strip:] for f in sorted(glob.glob(f"{work}/frame-*.raw"), key=lambda f: int(f.split("-")[-1][:-4]))]
assert len(frames) > 50, "the Linux program recorded the match"
found = [i for i, f in enumerate(frames) if f == window]
print(f"the window's pitch is recorded frame {found[0]} of {len(frames)}" if found else "not found")
sys.exit(0 if found else 1)
PY

# ---- A whole match's tick log against the Linux program's --------------------------------------
QT_QPA_PLATFORM=offscreen HOME="$work" XDG_CONFIG_HOME="$work" "$linux" --headless --seed 7 --trace "$work/linux.trace" >/dev/null
lines=$(wc -l <"$work/linux.trace")
rm -f "$work/window.trace"
start trace --seed 7 --speed 16 --trace "$work/window.trace"
sleep 2
xdotool key space; sleep 0.5; xdotool key space; xdotool key Left; sleep 0.3; xdotool key End
xdotool key c k  # the lines on: the futures are a copy's, the tick log stays the same
seen "$log" "chancesLine text Шансы на " 20 || fail "the chances line got no figures at --speed 16"
for _ in $(seq 600); do [ "$(wc -l <"$work/window.trace")" -ge "$lines" ] && break; sleep 0.1; done
sleep 1  # the walk-off ends, nothing more is logged
xdotool key Escape  # after the walk-off one Esc closes
ended "$pid" || fail "one Esc after the walk-off did not end the program"
status=0
wait "$pid" || status=$?
pid=""
[ "$status" = 0 ] || fail "the program ended with status $status"
cmp "$work/linux.trace" "$work/window.trace" || fail "the window's tick log differs from the Linux program's"

# ---- Headless: the same tick log with no window --------------------------------------------------
QT_QPA_PLATFORM=offscreen HOME="$work" XDG_CONFIG_HOME="$work" "$linux" --headless --seed 41 --trace "$work/linux41.trace" >/dev/null
"$wine_run" "$exe" --headless --seed 41 --trace "$work/window41.trace" || fail "--headless ended with status $?"
cmp "$work/linux41.trace" "$work/window41.trace" || fail "--headless's tick log differs from the Linux program's"

# ---- A bad option: told in a message box, status 2 --------------------------------------------
"$wine_run" "$exe" --zoom 9 >/dev/null 2>&1 &
pid=$!
box=$(window '^Kestrava$') || fail "a bad option showed no message"
xdotool windowactivate --sync "$box" >/dev/null 2>&1 || true
sleep 0.3
shot "$shots/bad_option.png"
xdotool key Return
ended "$pid" || fail "the message box did not end the program"
status=0
wait "$pid" || status=$?
pid=""
[ "$status" = 2 ] || fail "a bad option ended the program with status $status, not 2"

echo "ok: the window's match is the Linux program's ($lines lines of tick log); screenshots in $shots"
