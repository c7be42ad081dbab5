# The start shared by the tests of the desktop program under wine, sourced with the prefix's
# folder as WINEPREFIX: a private prefix (made on first use, by scripts/wine_run) that has a
# font with Cyrillic letters, so the Russian captions are drawn as a Windows user sees them.
# Debian's DejaVu Sans goes into the prefix's Fonts folder and stands in for the font the
# program asks for (Microsoft Sans Serif, which every Windows has and wine does not).
# Also: the tools the tests need, helpers to find windows and take screenshots, and `user_dir`,
# the prefix's folder of the Windows user.
for tool in xvfb-run openbox xdotool import compare convert python3; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (scripts/setup installs it)" >&2; exit 1; }
done
: "${WINEPREFIX:?}"
export WINEPREFIX WINEDEBUG=-all
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
wine_run="$here/../scripts/wine_run"
fonts="$WINEPREFIX/drive_c/windows/Fonts"
if [ ! -f "$fonts/DejaVuSans-Bold.ttf" ]; then
  "$wine_run" cmd /c exit 0 >/dev/null 2>&1 || true  # makes the prefix
  mkdir -p "$fonts"
  cp /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf "$fonts/"
  reg="$(mktemp --suffix=.reg)"
  printf 'REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Wine\\Fonts\\Replacements]\r\n"Microsoft Sans Serif"="DejaVu Sans"\r\n"MS Sans Serif"="DejaVu Sans"\r\n' >"$reg"
  "$wine_run" regedit /S "$reg" >/dev/null 2>&1
  rm -f "$reg"
  timeout 30 wineserver -w 2>/dev/null || timeout 30 /usr/lib/wine/wineserver64 -w 2>/dev/null || true
fi
user_dir="$WINEPREFIX/drive_c/users/$(id -un)"

fail() { echo "FAIL: $*" >&2; exit 1; }
# Waits (at most 30 seconds) until every wine process of the prefix has ended: before the X
# server goes, so none of wine's own is left talking to a display that has gone.
wine_wait() { timeout 30 wineserver -w 2>/dev/null || timeout 30 /usr/lib/wine/wineserver64 -w 2>/dev/null || true; }
# Waits up to $2 seconds (default 60: wine starts slowly on a busy machine) for a visible window
# named $1 (a regular expression); prints its id.
window() {
  local id
  id="$(timeout "${2:-60}" xdotool search --sync --onlyvisible --name "$1" | head -1)" || return 1
  echo "$id"
}
# The window's place and size: "X Y W H".
geometry() {
  xdotool getwindowgeometry --shell "$1" | awk -F= '/^X=/{x=$2} /^Y=/{y=$2} /^WIDTH=/{w=$2} /^HEIGHT=/{h=$2} END{print x, y, w, h}'
}
shot() { import -window root "$1"; }
same() { [ "$(compare -metric AE "$1" "$2" null: 2>&1 || true)" = "0" ]; }
# Waits up to $3 seconds (default 20) for a line matching $2 (grep -E) in the screen log $1.
seen() {
  for _ in $(seq $((${3:-20} * 10))); do grep -Eq -- "$2" "$1" 2>/dev/null && return 0; sleep 0.1; done
  return 1
}
# Waits up to 20 seconds for the process $1 to end; fails if it does not.
ended() {
  for _ in $(seq 200); do kill -0 "$1" 2>/dev/null || return 0; sleep 0.1; done
  return 1
}
